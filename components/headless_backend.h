#pragma once
// A backend without windows: fixed text metrics, a folder chooser that a test scripts, and a
// record of the messages and the quit request, so that the controls' logic runs natively.
#include "components/backend.h"

#include <functional>
#include <set>
#include <vector>

namespace Components {

class THeadlessBackend : public TBackend {
  public:
    // Every character is this wide; a line is the font's character height plus this leading.
    static constexpr int kCharWidth = 6;
    static constexpr int kLeading = 2;

    std::unique_ptr<TWindowPeer> CreatePeer(TControl& Control) override;
    TTextExtent MeasureText(TWindowPeer* Window, const TFont& Font, std::string_view Text,
                            std::optional<int> WrapWidth) override;
    bool DirectoryExists(const std::string& Path) override;
    std::string CurrentDriveRoot() override { return DriveRoot; }
    std::optional<std::string> BrowseForFolder(TWindowPeer* Owner,
                                               const std::string& StartFolder) override;
    void ShowErrorMessage(const std::string& Title, const std::string& Message) override;
    // Records the box and gives the next scripted answer, or the first button's when none is left.
    TModalResult ShowMessageBox(const std::string& Title, const std::string& Message,
                                TMsgDlgType Type, TMsgDlgButtons Buttons) override;
    std::string DefaultTitle() override { return "Headless"; }
    void ShowTaskbarProgress(TWindowPeer*, std::optional<TTaskbarProgress> Progress) override {
        TaskbarProgress = Progress;
    }
    void RunMessageLoop() override {}
    void PostQuit() override { QuitPosted = true; }

    std::set<std::string> ExistingFolders;
    std::string DriveRoot = "C:\\";
    // Answers the chooser: given the start folder, the chosen folder or none for Cancel.
    std::function<std::optional<std::string>(const std::string& StartFolder)> Chooser;
    std::vector<std::string> ChooserStarts;
    std::vector<std::string> ErrorMessages;
    std::vector<std::string> MessageBoxes;
    std::vector<TModalResult> MessageBoxAnswers;
    bool QuitPosted = false;
    // What the taskbar button would show now.
    std::optional<TTaskbarProgress> TaskbarProgress;
};

} // namespace Components
