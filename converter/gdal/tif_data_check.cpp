#include "converter/gdal/tif_data_check.h"

#include "converter/decisions/conversion_failure.h"
#include "converter/formats/tiff_data_places.h"
#include "converter/gdal/vsi_reader.h"

namespace converter {

void CheckTifData(const std::string& source, std::size_t directory) {
    VsiReader file(source);
    const auto places = ReadTiffDataPlaces(file.Reader(), directory, file.Size());
    if (places && TiffDataMissing(*places)) {
        throw ConversionFailure{"its image data is damaged or cut short (its header names more "
                                "image data than the file holds)",
                                {}};
    }
}

} // namespace converter
