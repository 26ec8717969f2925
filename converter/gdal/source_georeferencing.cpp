#include "converter/gdal/source_georeferencing.h"

#include <ogr_srs_api.h>

#include <array>
#include <vector>

namespace converter {

void CopyGeoreferencing(GDALDatasetH source, const PixelWindow& window, GDALDatasetH target,
                        bool withCoordinateSystem) {
    std::array<double, 6> transform{};
    if (GDALGetGeoTransform(source, transform.data()) == CE_None) {
        transform = WindowTransform(transform, window);
        GDALSetGeoTransform(target, transform.data());
        if (withCoordinateSystem) {
            if (OGRSpatialReferenceH srs = GDALGetSpatialRef(source)) {
                GDALSetSpatialRef(target, srs);
            }
        }
        return;
    }
    const int count = GDALGetGCPCount(source);
    if (withCoordinateSystem && count > 0) {
        std::vector<GDAL_GCP> points(GDALGetGCPs(source), GDALGetGCPs(source) + count);
        for (GDAL_GCP& point : points) {
            point.dfGCPPixel -= window.x;
            point.dfGCPLine -= window.y;
        }
        GDALSetGCPs2(target, count, points.data(), GDALGetGCPSpatialRef(source));
    }
}

} // namespace converter
