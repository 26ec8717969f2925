#pragma once
// Owners of Little CMS's handles. A transform needs no profile once made, but is to go before the
// context it was made in: declare the context first.
#include <lcms2.h>

#include <memory>
#include <type_traits>

namespace converter {

struct LcmsContextCloser {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};
struct LcmsProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
struct LcmsTransformCloser {
    void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
};
struct LcmsCurveCloser {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};

using UniqueLcmsContext = std::unique_ptr<std::remove_pointer_t<cmsContext>, LcmsContextCloser>;
using UniqueLcmsProfile = std::unique_ptr<std::remove_pointer_t<cmsHPROFILE>, LcmsProfileCloser>;
using UniqueLcmsTransform =
    std::unique_ptr<std::remove_pointer_t<cmsHTRANSFORM>, LcmsTransformCloser>;
using UniqueToneCurve = std::unique_ptr<cmsToneCurve, LcmsCurveCloser>;

} // namespace converter
