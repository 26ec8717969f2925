#pragma once
// A backend without windows, for tests: fixed text metrics, a folder chooser that a test
// scripts, and a record of the message boxes and the quit request, so that the controls' logic
// runs natively.
#include "components/backend.h"

#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace Components {

class THeadlessBackend : public TBackend {
  public:
    // Every character is this wide; a line is the font's character height plus this leading.
    static constexpr int kCharWidth = 6;
    static constexpr int kLeading = 2;

    // No window is ever made, so none of the window calls is ever reached.
    TWindowHandle CreateWindowFor(TControl&, const TWindowParams&, TWindowHandle, const TRect&,
                                  const std::string&) override {
        return nullptr;
    }
    void DestroyWindow(TWindowHandle) override {}
    void SetBounds(TWindowHandle, const TRect&) override {}
    TTextExtent ClientSize(TWindowHandle) override { return {}; }
    void SetText(TWindowHandle, const std::string&) override {}
    std::string Text(TWindowHandle) override { return {}; }
    void SetFont(TWindowHandle, const TFont&) override {}
    void SetLabelStyle(TWindowHandle, const TWindowParams&) override {}
    void SetEditRightMargin(TWindowHandle, int) override {}
    void SetVisible(TWindowHandle, bool) override {}
    void SetProgress(TWindowHandle, int, int, int) override {}
    void SetListItems(TWindowHandle, const std::vector<std::string>&) override {}
    void SetFocus(TWindowHandle) override {}
    TWindowHandle FocusedWindow() override { return nullptr; }
    void MoveToEndOfTabOrder(TWindowHandle) override {}
    void DefaultHandler(TMessage&) override {}

    TTextExtent MeasureText(TWindowHandle Window, const TFont& Font, std::string_view Text,
                            std::optional<int> WrapWidth) override;
    bool DirectoryExists(const std::string& Path) override;
    std::string CurrentDriveRoot() override { return DriveRoot; }
    std::optional<std::string> BrowseForFolder(TWindowHandle Owner,
                                               const std::string& StartFolder) override;
    void AcceptDroppedFiles(TWindowHandle, bool Accept) override { AcceptsDroppedFiles = Accept; }
    // Records the box and gives the next scripted answer, or the first button's when none is left.
    TModalResult ShowMessageBox(const std::string& Title, const std::string& Message,
                                TMsgDlgType Type, TMsgDlgButtons Buttons) override;
    bool CopyToClipboard(TWindowHandle, const std::string& Text) override {
        Clipboard = Text;
        return ClipboardAvailable;
    }
    bool OpenFolder(TWindowHandle, const std::string& Folder) override {
        OpenedFolders.push_back(Folder);
        return true;
    }
    TFont MessageFont() override { return {"Message Font", 12}; }
    std::string DefaultTitle() override { return "Headless"; }
    void ShowTaskbarProgress(TWindowHandle, std::optional<TTaskbarProgress> Progress) override {
        TaskbarProgress = Progress;
    }
    void RunMessageLoop() override {}
    void PostQuit() override { QuitPosted = true; }
    // Keeps the message until a test delivers it, as the message loop would.
    void PostToWindow(TWindowHandle Window, unsigned Msg, std::uintptr_t WParam) override;
    void BlockSessionEnd(TWindowHandle, std::optional<std::string> Reason) override {
        SessionEndBlock = std::move(Reason);
    }
    std::uint64_t TickCount() override { return Ticks; }
    unsigned DoubleClickTime() override { return kDoubleClickTime; }

    // Hands each posted message to the control, those posted meanwhile included, as the message
    // loop of a window with no other messages would; the number of messages handed over.
    int DeliverPosted(TControl& Control);

    std::set<std::string> ExistingFolders;
    std::string DriveRoot = "C:\\";
    // Answers the chooser: given the start folder, the chosen folder or none for Cancel.
    std::function<std::optional<std::string>(const std::string& StartFolder)> Chooser;
    std::vector<std::string> ChooserStarts;
    std::vector<std::string> MessageBoxes;
    std::vector<TModalResult> MessageBoxAnswers;
    // Runs while a box is open, as the messages that a real box's own loop handles would.
    std::function<void(const std::string& Message)> WhileBoxOpen;
    bool QuitPosted = false;
    std::string Clipboard;
    bool ClipboardAvailable = true;
    std::vector<std::string> OpenedFolders;
    bool AcceptsDroppedFiles = false;
    // What the taskbar button would show now.
    std::optional<TTaskbarProgress> TaskbarProgress;
    // Why the end of the session should wait now; none when it need not.
    std::optional<std::string> SessionEndBlock;
    static constexpr unsigned kDoubleClickTime = 500;
    // The clock, which goes forward only when a test moves it.
    std::uint64_t Ticks = 1'000'000;

  private:
    // Scripts may end on other threads; their notices come here.
    std::mutex postedLock_;
    std::vector<TMessage> posted_;
};

} // namespace Components
