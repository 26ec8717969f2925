#pragma once
// The settings file: ImageConvertTarv.ini beside the program, section "System", key
// "Image File Path", which remembers the image folder between starts.
#include <cstddef>
#include <string>

namespace conversion {

// More scripts at once than this would only fight over the processors and the disk.
inline constexpr std::size_t kMostConversionsAtOnce = 16;

class SettingsFile {
  public:
    // The file beside the running program, whatever the current directory.
    SettingsFile();
    explicit SettingsFile(std::string path);

    const std::string& Path() const { return path_; }
    // The stored folder text, whole however long; the default only when the key is absent
    // (a key with an empty value gives an empty text).
    std::string ReadImageFolder(const std::string& defaultValue) const;
    // Stores the folder text without its enclosing spaces and quotes; false when the file could
    // not be written.
    bool WriteImageFolder(const std::string& folderText) const;
    // "Conversions At Once": how many scripts run at a time, 1 (one after another) when the key
    // is absent or not a number, and at most kMostConversionsAtOnce.
    std::size_t ReadConversionsAtOnce() const;

  private:
    std::string path_;
};

} // namespace conversion
