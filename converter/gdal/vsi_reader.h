#pragma once
// A file read through GDAL's file layer (which takes UTF-8 names on every system), for the few
// header fields the converter reads itself.
#include "converter/formats/byte_reader.h"

#include <cpl_vsi.h>

#include <string>

namespace converter {

class VsiReader {
  public:
    explicit VsiReader(const std::string& path) : file_(VSIFOpenL(path.c_str(), "rb")) {}
    ~VsiReader() {
        if (file_ != nullptr) {
            VSIFCloseL(file_);
        }
    }
    VsiReader(const VsiReader&) = delete;
    VsiReader& operator=(const VsiReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    std::uint64_t Size() {
        return file_ != nullptr && VSIFSeekL(file_, 0, SEEK_END) == 0 ? VSIFTellL(file_) : 0;
    }
    // Valid while this reader lives.
    ReadAt Reader() {
        return [this](std::uint64_t offset, std::span<std::uint8_t> into) {
            return file_ != nullptr && VSIFSeekL(file_, offset, SEEK_SET) == 0 &&
                   VSIFReadL(into.data(), 1, into.size(), file_) == into.size();
        };
    }

  private:
    VSILFILE* file_;
};

} // namespace converter
