#pragma once
// A file of this program's own making, one per script run, in which the script may leave the
// reason of its failure. It is made anew and empty, under a name no other file had, so whatever
// it holds afterwards was written during that run; its owner removes it.
#include <cstddef>
#include <string>

namespace ZezirUra {

class ReasonFile {
  public:
    // Made in the user's temporary folder; one that could not be made has an empty path.
    ReasonFile();
    ~ReasonFile();
    ReasonFile(const ReasonFile&) = delete;
    ReasonFile& operator=(const ReasonFile&) = delete;

    // Its full path in UTF-8.
    const std::string& Path() const { return path_; }
    // At most `most` bytes of what it holds.
    std::string Read(std::size_t most) const;

  private:
    std::wstring widePath_;
    std::string path_;
};

} // namespace ZezirUra
