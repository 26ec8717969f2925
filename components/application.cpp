#include "components/application.h"

#include "components/form.h"

namespace Components {

namespace {
// The application object, while one exists.
TApplication* gApplication = nullptr;
} // namespace

TApplication::TApplication(TComponent* AOwner, std::unique_ptr<TBackend> Backend)
    : TComponent(AOwner), FBackend(std::move(Backend)) {
    if (gApplication != nullptr) {
        throw Exception("An application object exists already.");
    }
    gApplication = this;
}

TApplication::~TApplication() {
    // Forms go while the backend they were made with is still here.
    while (!Components().empty()) {
        Components().back()->Free();
    }
    gApplication = nullptr;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm) {
        FMainForm = nullptr;
    }
}

void TApplication::Run() {
    if (FMainForm != nullptr) {
        FMainForm->Show();
    }
    FBackend->RunMessageLoop();
}

void TApplication::Terminate() {
    FBackend->PostQuit();
}

void TApplication::HandleException(const std::exception& E) {
    if (FOnException) {
        FOnException(this, E);
        return;
    }
    MessageBox(E.what(), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
}

TModalResult TApplication::MessageBox(const std::string& Message, TMsgDlgType Type,
                                      TMsgDlgButtons Buttons) {
    return FBackend->ShowMessageBox(Title(), Message, Type, Buttons);
}

void DestroyWindowHandle(TWindowHandle Window) {
    // Never throws, as it runs in destructors; every window is gone before its application.
    if (gApplication != nullptr) {
        gApplication->Backend().DestroyWindow(Window);
    }
}

TApplication& Application() {
    if (gApplication == nullptr) {
        throw Exception("There is no application object.");
    }
    return *gApplication;
}

TBackend& CurrentBackend() {
    return Application().Backend();
}

void HandleCallbackException() noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& error) {
            Application().HandleException(error);
        } catch (...) {
            Application().HandleException(Exception("An unknown error occurred."));
        }
    } catch (...) {
        // The handler itself failed: nothing is left to report it with, and the program goes on.
    }
}

} // namespace Components
