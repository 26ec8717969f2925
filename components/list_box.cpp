#include "components/list_box.h"

#include "components/application.h"

namespace Components {

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 200, 100);
}

TWindowParams TListBox::WindowParams() const {
    TWindowParams params;
    params.Kind = TWindowKind::ListBox;
    params.TabStop = TabStop();
    return params;
}

void TListBox::SetItems(std::vector<std::string> Value) {
    FItems = std::move(Value);
    ShowItems();
}

void TListBox::CreateHandle() {
    TWinControl::CreateHandle();
    ShowItems();
}

void TListBox::FontChanged() {
    TWinControl::FontChanged();
    ShowItems();
}

void TListBox::ShowItems() {
    if (HandleAllocated()) {
        CurrentBackend().SetListItems(Handle(), FItems);
    }
}

void TListBox::Dispatch(TMessage& Message) {
    // Ctrl+C arrives as the character it types; the list itself would only search for it.
    if (Message.Msg == WM_CHAR && Message.WParam == kCtrlC) {
        if (FOnCopyKey) {
            FOnCopyKey(this);
        }
        Message.Result = 0;
        return;
    }
    TWinControl::Dispatch(Message);
}

} // namespace Components
