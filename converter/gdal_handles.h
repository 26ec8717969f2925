#pragma once
// Owners of GDAL's handles, closed however a conversion ends.
#include <gdal.h>

#include "helpers/unique_handle.h"

namespace converter {

inline void CloseDataset(GDALDatasetH dataset) {
    GDALClose(dataset);
}

using UniqueDataset = ZezirUra::UniqueAny<GDALDatasetH, CloseDataset>;

} // namespace converter
