#include "components/form.h"

#include "components/application.h"

#include <algorithm>

namespace Components {

TForm::TForm(TComponent* AOwner, std::string WindowClassName)
    : TWinControl(AOwner), FWindowClassName(std::move(WindowClassName)) {
    SetFont(TFont{});
    SetBounds(0, 0, 320, 240);
    TControl::SetVisible(false);
    CreateHandle();
}

TWindowParams TForm::WindowParams() const {
    TWindowParams params;
    params.Kind = TWindowKind::Form;
    params.ClassName = FWindowClassName;
    // A form that another form owns stays above it, as a dialog does.
    if (const auto* owner = dynamic_cast<const TForm*>(Owner())) {
        params.OwnerWindow = owner->Handle();
    }
    return params;
}

void TForm::DoCreate() {
    if (FCreated) {
        return;
    }
    FCreated = true;
    if (FOnCreate) {
        FOnCreate(this);
    }
}

void TForm::SetOnDropFiles(TDropFilesEvent Value) {
    FOnDropFiles = std::move(Value);
    CurrentBackend().AcceptDroppedFiles(Handle(), static_cast<bool>(FOnDropFiles));
}

void TForm::Show() {
    DoCreate();
    TControl::SetVisible(true);
    if (TWinControl* first = FirstTabStop()) {
        first->SetFocus();
    }
}

void TForm::Hide() {
    TControl::SetVisible(false);
}

void TForm::SetVisible(bool Value) {
    if (Value) {
        Show();
    } else {
        Hide();
    }
}

void TForm::SetTaskbarProgress(int Done, int Total) {
    if (Total <= 0) {
        ClearTaskbarProgress();
        return;
    }
    CurrentBackend().ShowTaskbarProgress(Handle(),
                                         TTaskbarProgress{std::clamp(Done, 0, Total), Total});
}

void TForm::ClearTaskbarProgress() {
    CurrentBackend().ShowTaskbarProgress(Handle(), std::nullopt);
}

void TForm::Close() {
    TCloseAction action = caHide;
    if (FOnClose) {
        FOnClose(this, action);
    }
    if (action == caNone) {
        return;
    }
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    Hide();
}

void TForm::Dispatch(TMessage& Message) {
    // The window is not destroyed on a close request: Close decides.
    if (Message.Msg == WM_CLOSE) {
        Close();
        Message.Result = 0;
        return;
    }
    if (Message.Msg == CM_FILESDROPPED) {
        if (FOnDropFiles) {
            FOnDropFiles(this, *reinterpret_cast<const std::vector<std::string>*>(Message.LParam));
        }
        Message.Result = 0;
        return;
    }
    TWinControl::Dispatch(Message);
}

TWinControl* TForm::FirstTabStop() const {
    TWinControl* first = nullptr;
    for (TControl* control : Controls()) {
        auto* windowed = dynamic_cast<TWinControl*>(control);
        if (windowed != nullptr && windowed->TabStop() &&
            (first == nullptr || windowed->TabOrder() < first->TabOrder())) {
            first = windowed;
        }
    }
    return first;
}

} // namespace Components
