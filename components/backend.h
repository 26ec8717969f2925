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

enum class TWindowKind { Form, Label, Button, Edit };
enum class TTextAlign { Left, Right, Center };

// What kind of native window a control wants, and the styles that can change later.
struct TWindowParams {
    TWindowKind Kind = TWindowKind::Label;
    std::string ClassName; // forms only: the window class a test can find
    TTextAlign Align = TTextAlign::Left;
    bool WordWrap = false;
    bool TabStop = false;
};

// One native window. Positions are in the parent's client coordinates (for a form: the screen)
// at 96 dots per inch; a backend that scales for the monitor does it here, and nowhere else.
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
    // The size of the text in the font; with a wrap width, lines break between words to fit it.
    virtual TTextExtent MeasureText(const TFont& Font, std::string_view Text,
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
    virtual void RunMessageLoop() = 0;
    virtual void PostQuit() = 0;
};

} // namespace Components
