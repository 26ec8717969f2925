#pragma once
// Where the program keeps what it remembers between starts: the image folder, and how many
// conversions run at once. The settings file beside the program is the real one; a store kept
// in memory lets the main window be tried without a file.
#include "conversion/conversions_at_once.h"

#include <cstddef>
#include <string>

namespace conversion {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // Where the settings live, as a message to the user names it.
    virtual std::string Path() const = 0;
    // The stored folder text, whole however long; the default only when none is stored (an
    // empty stored text stays empty).
    virtual std::string ReadImageFolder(const std::string& defaultValue) const = 0;
    // Stores the folder text without its enclosing spaces and quotes, exactly; false when it
    // could not be, or when it is too long to be remembered (Rememberable): what was stored
    // before then stays as it was.
    virtual bool WriteImageFolder(const std::string& folderText) const = 0;
    // How many scripts run at a time, by the rule of ConversionsAtOnceFrom.
    virtual std::size_t ReadConversionsAtOnce() const = 0;
};

} // namespace conversion
