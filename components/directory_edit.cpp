#include "components/directory_edit.h"

#include "components/application.h"
#include "components/folder_choice.h"

namespace Components {

TDirectoryEdit::TDirectoryEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    FButton = new TBitBtn(nullptr);
    FButton->SetTabStop(false);
    FButton->SetCaption("...");
    FButton->SetOnClick([this](TObject*) { DoClick(); });
    FButton->SetParent(this);
    PlaceButton();
}

void TDirectoryEdit::DoClick() {
    TBackend& backend = CurrentBackend();
    const std::string start = ChooserStartFolder(
        Text(), FLastChosen,
        [&backend](const std::string& path) { return backend.DirectoryExists(path); },
        backend.CurrentDriveRoot());
    const std::optional<std::string> chosen = backend.BrowseForFolder(Peer(), start);
    if (!chosen) {
        return;
    }
    FLastChosen = FolderFieldText(*chosen);
    SetText(FLastChosen);
    SetFocus();
}

void TDirectoryEdit::Dispatch(TMessage& Message) {
    const bool altDown = Message.Msg == WM_SYSKEYDOWN && Message.WParam == VK_DOWN &&
                         (Message.LParam & kAltHeldBit) != 0;
    if (altDown) {
        DoClick();
        Message.Result = 0;
        return;
    }
    TCustomEdit::Dispatch(Message);
}

void TDirectoryEdit::WMSize(TMessage& Message) {
    TCustomEdit::WMSize(Message);
    PlaceButton();
}

void TDirectoryEdit::FontChanged() {
    TCustomEdit::FontChanged();
    PlaceButton();
}

void TDirectoryEdit::CreateHandle() {
    TCustomEdit::CreateHandle();
    PlaceButton();
}

// A square button filling the right end of the text area; the text stops short of it.
void TDirectoryEdit::PlaceButton() {
    if (FButton == nullptr) {
        return;
    }
    const TTextExtent client = ClientSize();
    const int side = client.Height;
    FButton->SetBounds(client.Width - side, 0, side, client.Height);
    if (HandleAllocated()) {
        Peer()->SetEditRightMargin(side);
    }
}

} // namespace Components
