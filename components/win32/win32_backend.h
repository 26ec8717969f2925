#pragma once
// The backend of real windows: Win32 controls, text measured with the real font, the shell's
// folder chooser, message boxes and the message loop. A control's window is the control's own:
// the window finds its control, and the backend keeps no object per window.
#include "components/backend.h"
#include "components/win32/owners.h"
#include "components/win32/taskbar_progress.h"

#include <commctrl.h>

#include <map>
#include <string>
#include <utility>

namespace Components {
class TListBox;
}

namespace Components::Win32 {

inline HWND ToHwnd(TWindowHandle window) {
    return reinterpret_cast<HWND>(window);
}
inline TWindowHandle ToHandle(HWND window) {
    return reinterpret_cast<TWindowHandle>(window);
}

class TWin32Backend : public TBackend {
  public:
    TWin32Backend();

    TWindowHandle CreateWindowFor(TControl& Control, const TWindowParams& Params,
                                  TWindowHandle Parent, const TRect& Bounds,
                                  const std::string& Text) override;
    void DestroyWindow(TWindowHandle Window) override;
    void SetBounds(TWindowHandle Window, const TRect& Bounds) override;
    TTextExtent ClientSize(TWindowHandle Window) override;
    void SetText(TWindowHandle Window, const std::string& Text) override;
    std::string Text(TWindowHandle Window) override;
    void SetFont(TWindowHandle Window, const TFont& Font) override;
    void SetLabelStyle(TWindowHandle Window, const TWindowParams& Params) override;
    void SetEditRightMargin(TWindowHandle Window, int Units) override;
    void SetVisible(TWindowHandle Window, bool Visible) override;
    void SetProgress(TWindowHandle Window, int Min, int Max, int Position) override;
    void SetListItems(TWindowHandle Window, const std::vector<std::string>& Items) override;
    void SetFocus(TWindowHandle Window) override;
    TWindowHandle FocusedWindow() override;
    void MoveToEndOfTabOrder(TWindowHandle Window) override;
    void DefaultHandler(TMessage& Message) override;

    TTextExtent MeasureText(TWindowHandle Window, const TFont& Font, std::string_view Text,
                            std::optional<int> WrapWidth) override;
    bool DirectoryExists(const std::string& Path) override;
    std::string CurrentDriveRoot() override;
    std::optional<std::string> BrowseForFolder(TWindowHandle Owner,
                                               const std::string& StartFolder) override;
    void AcceptDroppedFiles(TWindowHandle Window, bool Accept) override;
    TModalResult ShowMessageBox(const std::string& Title, const std::string& Message,
                                TMsgDlgType Type, TMsgDlgButtons Buttons) override;
    bool CopyToClipboard(TWindowHandle Owner, const std::string& Text) override;
    bool OpenFolder(TWindowHandle Owner, const std::string& Folder) override;
    TFont MessageFont() override;
    std::string DefaultTitle() override;
    void ShowTaskbarProgress(TWindowHandle Window,
                             std::optional<TTaskbarProgress> Progress) override;
    void RunMessageLoop() override;
    void PostQuit() override;
    void PostToWindow(TWindowHandle Window, unsigned Msg, std::uintptr_t WParam) override;
    void BlockSessionEnd(TWindowHandle Window, std::optional<std::string> Reason) override;
    std::uint64_t TickCount() override;
    unsigned DoubleClickTime() override;

    // The text of a row that the list view of a TListBox asks for; the answer stays valid until
    // the next request.
    void GiveListItemText(const TListBox& List, NMLVDISPINFOW& Request);

    // The font at the given density, made once and kept while the backend lives: windows only
    // borrow it, and every window is gone before the backend.
    HFONT FontAt(const TFont& Font, UINT Dpi);

  private:
    TaskbarProgress taskbar_;
    std::map<std::pair<std::string, int>, UniqueFont> fonts_;
    std::wstring listItemText_;
};

} // namespace Components::Win32
