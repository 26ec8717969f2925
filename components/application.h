#pragma once
// The application object: owns the backend and the forms, runs the message loop, and is the
// top-level handler for errors that escape an event handler.
#include "components/backend.h"
#include "components/component.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Components {

class TForm;

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
  public:
    // Create it without an owner (MakeUnowned); one may exist at a time.
    TApplication(TComponent* AOwner, std::unique_ptr<TBackend> Backend);

    TBackend& Backend() const { return *FBackend; }
    TForm* MainForm() const { return FMainForm; }
    std::string Title() const { return FBackend->DefaultTitle(); }
    void SetOnException(TExceptionEvent Value) { FOnException = std::move(Value); }

    // Creates a form that the application owns, with whatever else its constructor takes; the
    // first one is the main form.
    template <typename T, typename... TArgs> T* CreateForm(TArgs&&... Args) {
        T* form = new T(this, std::forward<TArgs>(Args)...);
        if (FMainForm == nullptr) {
            FMainForm = form;
        }
        form->DoCreate();
        return form;
    }
    // Shows the main form and runs the message loop until the program ends.
    void Run();
    void Terminate();
    // Shows the error's message in a message box (or gives it to OnException); the program goes on.
    void HandleException(const std::exception& E);
    // A message box titled with the application's title.
    TModalResult MessageBox(const std::string& Message, TMsgDlgType Type, TMsgDlgButtons Buttons);

  protected:
    ~TApplication() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

  private:
    std::unique_ptr<TBackend> FBackend;
    TForm* FMainForm = nullptr;
    TExceptionEvent FOnException;
};

// The one application object; raises an error when there is none.
TApplication& Application();
TBackend& CurrentBackend();

// For a catch block at a platform callback: hands the error being handled to the application,
// so that no exception crosses the callback.
void HandleCallbackException() noexcept;

} // namespace Components
