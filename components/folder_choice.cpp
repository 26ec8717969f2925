#include "components/folder_choice.h"

namespace Components {

std::string ChooserStartFolder(const std::string& FieldText, const std::string& LastChosen,
                               const std::function<bool(const std::string&)>& DirectoryExists,
                               const std::string& CurrentDriveRoot) {
    if (!FieldText.empty() && DirectoryExists(FieldText)) {
        return FieldText;
    }
    if (FieldText.empty() && !LastChosen.empty()) {
        return LastChosen;
    }
    return CurrentDriveRoot;
}

std::string FolderFieldText(const std::string& ChosenPath) {
    const bool driveRoot = ChosenPath.size() == 3 && ChosenPath[1] == ':' && ChosenPath[2] == '\\';
    if (driveRoot || ChosenPath.size() <= 1 || ChosenPath.back() != '\\') {
        return ChosenPath;
    }
    return ChosenPath.substr(0, ChosenPath.size() - 1);
}

} // namespace Components
