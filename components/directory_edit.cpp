#include "components/directory_edit.h"

#include "components/application.h"
#include "helpers/path_parts.h"

namespace Components {

std::string ChooserStartFolder(const std::string& FieldText, const std::string& LastChosen,
                               const std::function<bool(const std::string&)>& DirectoryExists,
                               const std::string& CurrentDriveRoot) {
    if (!FieldText.empty() && DirectoryExists(FieldText)) {
        return FieldText;
    }
    if (FieldText.empty() && !LastChosen.empty()) {
        return LastChosen;
    }
    return CurrentDriveRoot;
}

std::string FolderFieldText(const std::string& ChosenPath) {
    const bool driveRoot = ChosenPath.size() == 3 && ChosenPath[1] == ':' && ChosenPath[2] == '\\';
    return driveRoot ? ChosenPath : ZezirUra::TrimTrailingBackslash(ChosenPath);
}

std::optional<std::string>
DroppedFolderText(const std::vector<std::string>& Paths,
                  const std::function<bool(const std::string&)>& DirectoryExists) {
    if (Paths.empty()) {
        return std::nullopt;
    }
    const std::string& first = Paths.front();
    const std::string folder = DirectoryExists(first) ? first : ZezirUra::FolderPart(first);
    if (folder.empty()) {
        return std::nullopt;
    }
    return FolderFieldText(folder);
}

TDirectoryEdit::TDirectoryEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
    FButton = new TBitBtn(nullptr);
    FButton->SetTabStop(false);
    FButton->SetCaption("...");
    FButton->SetOnClick([this](TObject*) { DoClick(); });
    FButton->SetParent(this);
    PlaceButton();
}

TWindowParams TDirectoryEdit::WindowParams() const {
    TWindowParams params;
    params.Kind = TWindowKind::Edit;
    params.TabStop = TabStop();
    return params;
}

std::string TDirectoryEdit::GetText() const {
    return HandleAllocated() ? CurrentBackend().Text(Handle()) : TWinControl::GetText();
}

void TDirectoryEdit::DoClick() {
    TBackend& backend = CurrentBackend();
    const std::string start = ChooserStartFolder(
        Text(), FLastChosen,
        [&backend](const std::string& path) { return backend.DirectoryExists(path); },
        backend.CurrentDriveRoot());
    const std::optional<std::string> chosen = backend.BrowseForFolder(Handle(), start);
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
    TWinControl::Dispatch(Message);
}

void TDirectoryEdit::WMSize(TMessage& Message) {
    TWinControl::WMSize(Message);
    PlaceButton();
}

void TDirectoryEdit::FontChanged() {
    TWinControl::FontChanged();
    PlaceButton();
}

void TDirectoryEdit::CreateHandle() {
    TWinControl::CreateHandle();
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
        CurrentBackend().SetEditRightMargin(Handle(), side);
    }
}

} // namespace Components
