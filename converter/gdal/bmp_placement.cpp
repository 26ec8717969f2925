#include "converter/gdal/bmp_placement.h"

#include <cpl_minixml.h>
#include <ogr_srs_api.h>

namespace converter {
namespace {

// The coordinate system that GDAL's side file beside an image (name.bmp.aux.xml) keeps, read
// here for the BMPs GDAL's library does not open: a world file has no room for one.
UniqueSpatialReference SideFileSpatialReference(const std::string& source) {
    const UniqueXml root(CPLParseXMLFile((source + ".aux.xml").c_str()));
    const char* text = root ? CPLGetXMLValue(root.Get(), "=PAMDataset.SRS", nullptr) : nullptr;
    if (text == nullptr) {
        return UniqueSpatialReference();
    }
    UniqueSpatialReference srs(OSRNewSpatialReference(nullptr));
    if (OSRSetFromUserInput(srs.Get(), text) != OGRERR_NONE) {
        return UniqueSpatialReference();
    }
    return srs;
}

} // namespace

void BmpPlacement::ApplyTo(GDALDatasetH target) const {
    if (placed) {
        // GDAL's library takes the numbers unconst.
        std::array<double, 6> numbers = transform;
        GDALSetGeoTransform(target, numbers.data());
    }
    if (srs) {
        GDALSetSpatialRef(target, srs.Get());
    }
}

BmpPlacement PlacementOf(const std::string& source, bool withCoordinateSystem) {
    BmpPlacement placement;
    placement.placed = GDALReadWorldFile(source.c_str(), nullptr, placement.transform.data()) ||
                       GDALReadWorldFile(source.c_str(), "wld", placement.transform.data());
    if (placement.placed && withCoordinateSystem) {
        placement.srs = SideFileSpatialReference(source);
    }
    return placement;
}

} // namespace converter
