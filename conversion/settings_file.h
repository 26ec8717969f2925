#pragma once
// The settings file: ImageConvertTarv.ini beside the program, section "System", key
// "Image File Path", which remembers the image folder between starts, and key
// "Conversions At Once".
#include "conversion/settings_store.h"

#include <string>

namespace conversion {

class SettingsFile final : public SettingsStore {
  public:
    // The file beside the running program, whatever the current directory.
    SettingsFile();
    explicit SettingsFile(std::string path);

    std::string Path() const override { return path_; }
    std::string ReadImageFolder(const std::string& defaultValue) const override;
    bool WriteImageFolder(const std::string& folderText) const override;
    std::size_t ReadConversionsAtOnce() const override;

  private:
    std::string path_;
};

} // namespace conversion
