#pragma once
// What the controls need from the platform: windows, text measurement, the folder chooser,
// message boxes and the message loop. The Win32 backend gives real ones; a backend without
// windows lets the controls' logic run natively.
#include "components/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Components {

class TControl;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TRect&) const = default;
};

struct TTextExtent {
    int Width = 0;
    int Height = 0;
};

// A font as the controls describe it; the backend turns it into a real one.
struct TFont {
    std::string Name = "MS Sans Serif";
    // Character height in pixels (the cell height less its internal leading).
    int CharHeight = 11;
    bool operator==(const TFont&) const = default;
};

enum class TWindowKind { Form, Label, Button, Edit, ProgressBar, ListBox };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// What kind of native window a control wants, and the styles that can change later.
struct TWindowParams {
    TWindowKind Kind = TWindowKind::Label;
    std::string ClassName;                // forms only: the window class a test can find
    TAlignment Alignment = taLeftJustify; // labels only
    bool WordWrap = false;                // labels only
    bool TabStop = false;
    // Children only: a form is shown by Show.
    bool Visible = true;
    // Forms only: the window this one stays above and shares a taskbar button with; none for a
    // window of its own.
    TWindowHandle OwnerWindow = nullptr;
};

// How far a long task has come, as the taskbar button shows it.
struct TTaskbarProgress {
    int Done = 0;
    int Total = 0;
    bool operator==(const TTaskbarProgress&) const = default;
};

// A message box: its icon and its buttons, and the button the user pressed.
enum class TMsgDlgType { mtWarning, mtError, mtConfirmation };
enum class TMsgDlgButtons { mbOK, mbRetryCancel, mbYesNo };
enum class TModalResult { mrOk, mrCancel, mrRetry, mrYes, mrNo };

// Places, sizes and fonts are in design units of 96 dots per inch, positions in the parent's
// client coordinates (a form's outer place on the screen is in real pixels); a backend that
// scales for the monitor does it here, and nowhere else.
class TBackend {
  public:
    virtual ~TBackend() = default;

    // The control's window, inside its parent's (none: a top-level window); none where there
    // are no real windows. Messages may reach the control before this returns.
    virtual TWindowHandle CreateWindowFor(TControl& Control, const TWindowParams& Params,
                                          TWindowHandle Parent, const TRect& Bounds,
                                          const std::string& Text) = 0;
    // Destroys the window without telling its control.
    virtual void DestroyWindow(TWindowHandle Window) = 0;
    // Moves the window; the window itself then sends WM_MOVE and WM_SIZE to its control.
    virtual void SetBounds(TWindowHandle Window, const TRect& Bounds) = 0;
    virtual TTextExtent ClientSize(TWindowHandle Window) = 0;
    virtual void SetText(TWindowHandle Window, const std::string& Text) = 0;
    virtual std::string Text(TWindowHandle Window) = 0;
    virtual void SetFont(TWindowHandle Window, const TFont& Font) = 0;
    // A label's justification and wrapping, changed once its window exists.
    virtual void SetLabelStyle(TWindowHandle Window, const TWindowParams& Params) = 0;
    virtual void SetEditRightMargin(TWindowHandle Window, int Units) = 0;
    virtual void SetVisible(TWindowHandle Window, bool Visible) = 0;
    // A progress bar's range and position.
    virtual void SetProgress(TWindowHandle Window, int Min, int Max, int Position) = 0;
    // A list box's entries, all replaced at once, and scrollable sideways to the widest.
    virtual void SetListItems(TWindowHandle Window, const std::vector<std::string>& Items) = 0;
    virtual void SetFocus(TWindowHandle Window) = 0;
    // The window that has the keyboard's focus; none where there are no windows.
    virtual TWindowHandle FocusedWindow() = 0;
    // Puts the window after all its siblings: the order of tab stops.
    virtual void MoveToEndOfTabOrder(TWindowHandle Window) = 0;
    // The window's own handling of a message it sent.
    virtual void DefaultHandler(TMessage& Message) = 0;

    // The size of the text in the font as it is drawn in the given window (none: on the
    // screen); with a wrap width, lines break between words to fit it.
    virtual TTextExtent MeasureText(TWindowHandle Window, const TFont& Font, std::string_view Text,
                                    std::optional<int> WrapWidth) = 0;
    virtual bool DirectoryExists(const std::string& Path) = 0;
    virtual std::string CurrentDriveRoot() = 0;
    // The shell's folder chooser, modal to the owner's window; none when cancelled.
    virtual std::optional<std::string> BrowseForFolder(TWindowHandle Owner,
                                                       const std::string& StartFolder) = 0;
    // Whether files and folders dragged from the shell may be dropped on the top-level window;
    // a drop on it, or on any control in it, then comes to its control as CM_FILESDROPPED.
    virtual void AcceptDroppedFiles(TWindowHandle Window, bool Accept) = 0;
    // A modal message box over the active window.
    virtual TModalResult ShowMessageBox(const std::string& Title, const std::string& Message,
                                        TMsgDlgType Type, TMsgDlgButtons Buttons) = 0;
    // Puts the text on the clipboard; false when the clipboard could not be had.
    virtual bool CopyToClipboard(TWindowHandle Owner, const std::string& Text) = 0;
    // Opens the folder in the shell's file browser; false when it is no folder or did not open.
    virtual bool OpenFolder(TWindowHandle Owner, const std::string& Folder) = 0;
    // The font the system's message boxes write in, which has the letters of most scripts.
    virtual TFont MessageFont() = 0;
    // The program's name, which titles its message boxes.
    virtual std::string DefaultTitle() = 0;
    // The progress a top-level window shows on its taskbar button; none clears it. Where the
    // platform has no such thing, nothing happens.
    virtual void ShowTaskbarProgress(TWindowHandle Window,
                                     std::optional<TTaskbarProgress> Progress) = 0;
    virtual void RunMessageLoop() = 0;
    virtual void PostQuit() = 0;
    // Puts a message in the window's queue, for its control to handle in the message loop; safe
    // to call from any thread. A window gone by then never sees it.
    virtual void PostToWindow(TWindowHandle Window, unsigned Msg, std::uintptr_t WParam) = 0;
    // While a top-level window gives a reason, the end of the session waits and shows it; none
    // lets the session end again.
    virtual void BlockSessionEnd(TWindowHandle Window, std::optional<std::string> Reason) = 0;
    // Milliseconds on a clock that only goes forward, and the longest time between the two
    // clicks of a double-click.
    virtual std::uint64_t TickCount() = 0;
    virtual unsigned DoubleClickTime() = 0;
};

} // namespace Components
