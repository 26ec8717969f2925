#pragma once
// Which bands of a source become the target's samples, and as what colours.
#include "converter/decisions/source_description.h"

#include <vector>

namespace converter {

enum class ColourModel { Grey, Palette, Rgb, CmykToRgb };

struct BandChoice {
    ColourModel model = ColourModel::Grey;
    // Band numbers of the source, from 1; four inks for CmykToRgb.
    std::vector<int> bands;
    // Samples per pixel of the target.
    int TargetSamples() const {
        return model == ColourModel::Rgb || model == ColourModel::CmykToRgb ? 3 : 1;
    }
};

// A palette image keeps its palette (GDAL shows the frames of an animated GIF as bands of one
// palette each: the first band is the first frame). Inks become RGB. Alpha is dropped by keeping
// the colour bands only: RGB of RGBA, the grey of grey and alpha.
BandChoice ChooseBands(const SourceDescription& source);

} // namespace converter
