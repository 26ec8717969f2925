/*
 * Turns a chosen colour correction into an object that converts 8-bit pixels to sRGB, or into
 * nothing when the pixels are to stay as they are. A source profile, embedded or built from
 * primaries and a curve, is paired with an sRGB target. For grey and RGB, a floating-point trial
 * on probe colours first decides whether a transform would change anything. All handles live in
 * one Little CMS context, which passes with the finished transform to the returned object; the
 * profiles are closed on return.
 */
#include "converter/colour/srgb_transform.h"

#include <array>
#include <vector>

#include "converter/colour/lcms_handles.h"

namespace converter {
namespace {

// Little CMS reports what it cannot read to this context's handler; an unreadable profile is
// simply not used, so its words go nowhere.
void IgnoreLcmsMessage(cmsContext, cmsUInt32Number, const char*) {}

// sRGB's curve as IEC 61966-2-1 gives it: a power of 2.4 with a straight part near black.
UniqueToneCurve SrgbCurve(cmsContext context) {
    // In the order Little CMS's type 4 wants: exponent, scale, offset, slope of the straight part,
    // and the sample where the power takes over. A sample of 0.5 gives ((0.5 + 0.055) /
    // 1.055)^2.4, about 0.214; one of 0.02 gives 0.02 / 12.92.
    const std::array<cmsFloat64Number, 5> parameters{2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92,
                                                     0.04045};
    return UniqueToneCurve(cmsBuildParametricToneCurve(context, 4, parameters.data()));
}

UniqueToneCurve DecodingCurve(cmsContext context, const ColourCorrection& correction) {
    if (correction.decodingGamma) {
        return UniqueToneCurve(cmsBuildGamma(context, *correction.decodingGamma));
    }
    return SrgbCurve(context);
}

cmsCIExyY Xyy(const Chromaticity& chromaticity) {
    // A chromaticity carries no luminance, so Y is set to 1.
    return {chromaticity.x, chromaticity.y, 1.0};
}

UniqueLcmsProfile CalibratedProfile(cmsContext context, const ColourCorrection& correction) {
    // Owned here and freed on return: Little CMS puts copies of the curve into the profile it
    // builds.
    const UniqueToneCurve curve = DecodingCurve(context, correction);
    if (!curve) {
        return nullptr;
    }
    if (correction.pixels == ProfileSpace::Grey) {
        return UniqueLcmsProfile(cmsCreateGrayProfileTHR(context, cmsD50_xyY(), curve.get()));
    }
    const cmsCIExyY white = Xyy(correction.primaries[3]);
    const cmsCIExyYTRIPLE primaries{Xyy(correction.primaries[0]), Xyy(correction.primaries[1]),
                                    Xyy(correction.primaries[2])};
    // One curve serves all three channels; the array only borrows it, so it is freed once.
    std::array<cmsToneCurve*, 3> curves{curve.get(), curve.get(), curve.get()};
    return UniqueLcmsProfile(cmsCreateRGBProfileTHR(context, &white, &primaries, curves.data()));
}

UniqueLcmsProfile SourceProfile(cmsContext context, const ColourCorrection& correction) {
    if (correction.kind == ColourCorrection::Kind::Calibrated) {
        return CalibratedProfile(context, correction);
    }
    UniqueLcmsProfile profile(
        cmsOpenProfileFromMemTHR(context, correction.iccProfile.data(),
                                 static_cast<cmsUInt32Number>(correction.iccProfile.size())));
    // The space must match the sample layout chosen later in SrgbTransform; palette entries count
    // as RGB.
    const cmsColorSpaceSignature expected = correction.pixels == ProfileSpace::Grey ? cmsSigGrayData
                                            : correction.pixels == ProfileSpace::Cmyk
                                                ? cmsSigCmykData
                                                : cmsSigRgbData;
    if (!profile || cmsGetColorSpace(profile.get()) != expected) {
        return nullptr;
    }
    return profile;
}

// sRGB, or for grey its curve alone: viewers show a grey profile's neutral tones as R = G = B.
UniqueLcmsProfile TargetProfile(cmsContext context, const ColourCorrection& correction) {
    if (correction.pixels == ProfileSpace::Grey) {
        const UniqueToneCurve curve = SrgbCurve(context);
        return curve
                   ? UniqueLcmsProfile(cmsCreateGrayProfileTHR(context, cmsD50_xyY(), curve.get()))
                   : nullptr;
    }
    return UniqueLcmsProfile(cmsCreate_sRGBProfileTHR(context));
}

// Whether the profile's colours, taken as they are meant (colorimetrically), are sRGB's.
bool IsSrgbAlready(cmsContext context, cmsHPROFILE source, cmsHPROFILE target, bool grey) {
    // Floats keep differences smaller than an 8-bit level, which rounding would hide from
    // KeepsColours.
    const cmsUInt32Number format = grey ? TYPE_GRAY_FLT : TYPE_RGB_FLT;
    const UniqueLcmsTransform exact(cmsCreateTransformTHR(
        context, source, format, target, format, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
    // A failed trial proves nothing, so the caller goes on to build the real transform.
    if (!exact) {
        return false;
    }
    const std::vector<float> probes = ProbeColours(grey ? 1 : 3);
    std::vector<float> transformed(probes.size());
    // The count is of colours, not samples: RGB probes are 15360 floats, hence 5120 colours.
    cmsDoTransform(exact.get(), probes.data(), transformed.data(),
                   static_cast<cmsUInt32Number>(probes.size() / (grey ? 1 : 3)));
    return KeepsColours(probes, transformed);
}

class LcmsTransform : public ColourTransform {
  public:
    LcmsTransform(UniqueLcmsContext context, UniqueLcmsTransform transform, int inputSamples,
                  int outputSamples)
        : context_(std::move(context)), transform_(std::move(transform)),
          inputSamples_(inputSamples), outputSamples_(outputSamples) {}

    int InputSamples() const override { return inputSamples_; }
    int OutputSamples() const override { return outputSamples_; }

    // Both spans must hold the given number of pixels, at InputSamples and OutputSamples bytes
    // each; nothing here checks it.
    void Apply(std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
               std::size_t pixels) const override {
        // In parts that Little CMS's 32-bit count holds.
        constexpr std::size_t kPart = std::size_t{1} << 24;
        // 40,000,000 pixels go as two parts of 16,777,216 and one of 6,445,568; zero pixels make
        // no call.
        for (std::size_t done = 0; done < pixels; done += kPart) {
            const std::size_t count = std::min(kPart, pixels - done);
            // Offsets differ for inks: the second part starts at four times kPart in the input but
            // three times in the output.
            cmsDoTransform(transform_.get(), in.data() + done * InputSamples(),
                           out.data() + done * OutputSamples(),
                           static_cast<cmsUInt32Number>(count));
        }
    }

  private:
    // Before the transform, which goes first.
    UniqueLcmsContext context_;
    UniqueLcmsTransform transform_;
    int inputSamples_;
    int outputSamples_;
};

} // namespace

std::unique_ptr<ColourTransform> SrgbTransform(const ColourCorrection& correction) {
    if (correction.kind == ColourCorrection::Kind::None) {
        return nullptr;
    }
    // Declared before the profiles, so that an early return closes them first and deletes the
    // context last.
    UniqueLcmsContext context(cmsCreateContext(nullptr, nullptr));
    if (!context) {
        return nullptr;
    }
    cmsSetLogErrorHandlerTHR(context.get(), IgnoreLcmsMessage);
    const UniqueLcmsProfile source = SourceProfile(context.get(), correction);
    const UniqueLcmsProfile target = TargetProfile(context.get(), correction);
    if (!source || !target) {
        return nullptr;
    }
    const bool grey = correction.pixels == ProfileSpace::Grey;
    const bool inks = correction.pixels == ProfileSpace::Cmyk;
    // Inks skip the trial: four samples have to become three whatever the profile says.
    if (!inks && IsSrgbAlready(context.get(), source.get(), target.get(), grey)) {
        return nullptr;
    }
    const cmsUInt32Number input = grey ? TYPE_GRAY_8 : inks ? TYPE_CMYK_8 : TYPE_RGB_8;
    const cmsUInt32Number output = grey ? TYPE_GRAY_8 : TYPE_RGB_8;
    UniqueLcmsTransform transform(cmsCreateTransformTHR(context.get(), source.get(), input,
                                                        target.get(), output, INTENT_PERCEPTUAL,
                                                        cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (!transform) {
        return nullptr;
    }
    // These counts must agree with the input and output formats above, since Apply steps through
    // the buffers by them.
    return std::make_unique<LcmsTransform>(std::move(context), std::move(transform),
                                           grey   ? 1
                                           : inks ? 4
                                                  : 3,
                                           grey ? 1 : 3);
}

} // namespace converter
