#pragma once
// Pieces of a file read by GDAL's library as one file, without copying them: a description of the
// pieces in GDAL's memory files, opened through /vsisparse/. Removed when this goes.
#include "converter/formats/jpeg_header_gaps.h"

#include <string>
#include <vector>

namespace converter {

class SplicedFile {
  public:
    SplicedFile(const std::string& source, const std::vector<BytePiece>& pieces);
    ~SplicedFile();
    SplicedFile(const SplicedFile&) = delete;
    SplicedFile& operator=(const SplicedFile&) = delete;

    // The name to open it by.
    const std::string& Name() const { return name_; }

  private:
    std::string description_;
    std::string name_;
};

} // namespace converter
