#pragma once
// Where the folder chooser starts, and how the chosen folder is written into the field.
#include <functional>
#include <string>

namespace Components {

// The field's folder when it exists; with an empty field, the folder last chosen (if any);
// otherwise the root of the current drive.
std::string ChooserStartFolder(const std::string& FieldText, const std::string& LastChosen,
                               const std::function<bool(const std::string&)>& DirectoryExists,
                               const std::string& CurrentDriveRoot);

// A drive root keeps its backslash (C:\); any other folder has none.
std::string FolderFieldText(const std::string& ChosenPath);

} // namespace Components
