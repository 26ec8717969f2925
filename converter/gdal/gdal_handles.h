/*
 * Ties each library handle to the call that frees it, so that a ConversionFailure thrown midway
 * still releases it.
 */
#pragma once
// Owners of GDAL's handles, closed however a conversion ends.
#include <cpl_minixml.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include "helpers/unique_handle.h"

namespace converter {

// Returns nothing, whichever return type the GDAL at hand gives GDALClose.
inline void CloseDataset(GDALDatasetH dataset) {
    GDALClose(dataset);
}

using UniqueDataset = ZezirUra::UniqueAny<GDALDatasetH, CloseDataset>;
using UniqueColorTable = ZezirUra::UniqueAny<GDALColorTableH, GDALDestroyColorTable>;
using UniqueSpatialReference =
    ZezirUra::UniqueAny<OGRSpatialReferenceH, OSRDestroySpatialReference>;
using UniqueXml = ZezirUra::UniqueAny<CPLXMLNode*, CPLDestroyXMLNode>;

} // namespace converter
