#pragma once
// The backend of real windows: Win32 controls, text measured with the real font, the shell's
// folder chooser, message boxes and the message loop.
#include "components/backend.h"
#include "components/win32/taskbar_progress.h"

namespace Components::Win32 {

class TWin32Backend : public TBackend {
  public:
    TWin32Backend();

    std::unique_ptr<TWindowPeer> CreatePeer(TControl& Control) override;
    TTextExtent MeasureText(TWindowPeer* Window, const TFont& Font, std::string_view Text,
                            std::optional<int> WrapWidth) override;
    bool DirectoryExists(const std::string& Path) override;
    std::string CurrentDriveRoot() override;
    std::optional<std::string> BrowseForFolder(TWindowPeer* Owner,
                                               const std::string& StartFolder) override;
    void ShowErrorMessage(const std::string& Title, const std::string& Message) override;
    TModalResult ShowMessageBox(const std::string& Title, const std::string& Message,
                                TMsgDlgType Type, TMsgDlgButtons Buttons) override;
    std::string DefaultTitle() override;
    void ShowTaskbarProgress(TWindowPeer* Window,
                             std::optional<TTaskbarProgress> Progress) override;
    void RunMessageLoop() override;
    void PostQuit() override;

  private:
    TaskbarProgress taskbar_;
};

} // namespace Components::Win32
