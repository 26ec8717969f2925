#pragma once
// What the controls need from the platform: windows, text measurement, the folder chooser,
// message boxes and the message loop. The Win32 backend gives real ones; the headless backend
// gives none, so the controls' logic runs and is tested natively.
#include "components/font.h"
#include "components/messages.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

enum class TWindowKind { Form, Label, Button, Edit, ProgressBar };
enum class TTextAlign { Left, Right, Center };

// What kind of native window a control wants, and the styles that can change later.
struct TWindowParams {
    TWindowKind Kind = TWindowKind::Label;
    std::string ClassName; // forms only: the window class a test can find
    TTextAlign Align = TTextAlign::Left;
    bool WordWrap = false;
    bool TabStop = false;
    // Children only: a form is shown by Show.
    bool Visible = true;
};

// How far a long task has come, as the taskbar button shows it.
struct TTaskbarProgress {
    int Done = 0;
    int Total = 0;
    bool operator==(const TTaskbarProgress&) const = default;
};

// One native window. Places, sizes and fonts are in design units of 96 dots per inch, positions
// in the parent's client coordinates (a form's outer place on the screen is in real pixels); a
// backend that scales for the monitor does it here, and nowhere else.
class TWindowPeer {
  public:
    virtual ~TWindowPeer() = default;
    // Creates the window; messages may reach the control before this returns.
    virtual void CreateWindowFor(const TWindowParams& Params, TWindowPeer* Parent,
                                 const TRect& Bounds, const std::string& Text) = 0;
    // Moves the window; the window itself then sends WM_MOVE and WM_SIZE to the control.
    virtual void SetBounds(const TRect& Bounds) = 0;
    virtual TRect Bounds() const = 0;
    virtual TTextExtent ClientSize() const = 0;
    virtual void SetText(const std::string& Text) = 0;
    virtual std::string Text() const = 0;
    virtual void SetFont(const TFont& Font) = 0;
    virtual void SetStyle(const TWindowParams& Params) = 0;
    virtual void SetEditRightMargin(int Pixels) = 0;
    virtual void SetVisible(bool Visible) = 0;
    // A progress bar's range and position.
    virtual void SetProgress(int Min, int Max, int Position) = 0;
    virtual void SetFocus() = 0;
    // Puts the window after all its siblings: the order of tab stops.
    virtual void MoveToEndOfTabOrder() = 0;
    // The window's own handling of a message it sent.
    virtual void DefaultHandler(TMessage& Message) = 0;
};

// A message box: its icon and its buttons, and the button the user pressed.
enum class TMsgDlgType { mtInformation, mtWarning, mtError, mtConfirmation };
enum class TMsgDlgButtons { mbOK, mbRetryCancel, mbYesNo };
enum class TModalResult { mrOk, mrCancel, mrRetry, mrYes, mrNo };

class TBackend {
  public:
    virtual ~TBackend() = default;
    // Null when there are no real windows.
    virtual std::unique_ptr<TWindowPeer> CreatePeer(TControl& Control) = 0;
    // The size of the text in the font as it is drawn in the given window (null: on the screen);
    // with a wrap width, lines break between words to fit it.
    virtual TTextExtent MeasureText(TWindowPeer* Window, const TFont& Font, std::string_view Text,
                                    std::optional<int> WrapWidth) = 0;
    virtual bool DirectoryExists(const std::string& Path) = 0;
    virtual std::string CurrentDriveRoot() = 0;
    // The shell's folder chooser, modal to the owner's window; empty when cancelled.
    virtual std::optional<std::string> BrowseForFolder(TWindowPeer* Owner,
                                                       const std::string& StartFolder) = 0;
    virtual void ShowErrorMessage(const std::string& Title, const std::string& Message) = 0;
    // A modal message box over the active window.
    virtual TModalResult ShowMessageBox(const std::string& Title, const std::string& Message,
                                        TMsgDlgType Type, TMsgDlgButtons Buttons) = 0;
    virtual std::string DefaultTitle() = 0;
    // The progress a top-level window shows on its taskbar button; none clears it. Where the
    // platform has no such thing, nothing happens.
    virtual void ShowTaskbarProgress(TWindowPeer* Window,
                                     std::optional<TTaskbarProgress> Progress) = 0;
    virtual void RunMessageLoop() = 0;
    virtual void PostQuit() = 0;
};

} // namespace Components
