#pragma once
// A top-level window with a resizable border, system menu, minimise and maximise buttons, in
// the button-face colour. Left, Top, Width and Height are its outer place on the screen.
#include "components/win_control.h"

#include <functional>
#include <string>
#include <vector>

namespace Components {

enum TCloseAction { caNone, caHide };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// The full paths of what was dropped, in the order of the drop.
using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<std::string>& Paths)>;

class TForm : public TWinControl {
  public:
    // The window class name lets another program find the window.
    explicit TForm(TComponent* AOwner, std::string WindowClassName = "TForm");

    void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
    void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
    // With a handler, files and folders dragged from the shell may be dropped on the form or on
    // any control in it; without one, none may. The form looks the same either way.
    void SetOnDropFiles(TDropFilesEvent Value);

    // Raises OnCreate, once; Show does it when no one did before.
    void DoCreate();
    void Show();
    void Hide();
    // Shows or hides the form, as Show and Hide do.
    void SetVisible(bool Value) override;
    // Asks OnClose; unless it answers caNone, the main form ends the program and others hide.
    void Close();

    // The progress of a long task on the form's taskbar button: Done of Total, kept within
    // 0..Total; a Total of zero or less shows none. Where there is no taskbar, nothing happens.
    void SetTaskbarProgress(int Done, int Total);
    void ClearTaskbarProgress();

  protected:
    ~TForm() override = default;

    TWindowParams WindowParams() const override;
    void Dispatch(TMessage& Message) override;

  private:
    TWinControl* FirstTabStop() const;

    std::string FWindowClassName;
    TNotifyEvent FOnCreate;
    TCloseEvent FOnClose;
    TDropFilesEvent FOnDropFiles;
    bool FCreated = false;
};

} // namespace Components
