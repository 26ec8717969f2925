#include "components/list_dialog.h"

#include "components/application.h"

#include <algorithm>

namespace Components {

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kHeadingHeight = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

} // namespace

TListDialogLayout ArrangeListDialog(TTextExtent Client, int ExtraWidth) {
    // Below a workable size the controls keep theirs and the window cuts them off.
    const int width =
        std::max(Client.Width, 2 * kMargin + 2 * kButtonWidth + ExtraWidth + 2 * kGap);
    const int height =
        std::max(Client.Height, 2 * kMargin + kHeadingHeight + kButtonHeight + 2 * kGap);
    TListDialogLayout layout;
    layout.Heading = {kMargin, kMargin, width - 2 * kMargin, kHeadingHeight};
    const int listTop = kMargin + kHeadingHeight + kGap;
    const int buttonTop = height - kMargin - kButtonHeight;
    layout.List = {kMargin, listTop, width - 2 * kMargin, buttonTop - kGap - listTop};
    layout.Copy = {kMargin, buttonTop, kButtonWidth, kButtonHeight};
    layout.Extra = {kMargin + kButtonWidth + kGap, buttonTop, ExtraWidth, kButtonHeight};
    layout.Close = {width - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight};
    return layout;
}

std::string ListText(const std::vector<std::string>& Lines) {
    std::size_t size = 0;
    for (const std::string& line : Lines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const std::string& line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

TListDialog::TListDialog(TComponent* AOwner) : TForm(AOwner, "TListDialog") {
    SetBounds(0, 0, 640, 420);
    // Its lines are names of any script, as a message box would show them.
    SetFont(CurrentBackend().MessageFont());

    lHeading = new TLabel(this);
    lHeading->SetParent(this);
    lHeading->SetAutoSize(false);

    lbLines = new TListBox(this);
    lbLines->SetParent(this);
    lbLines->SetTabOrder(0);
    lbLines->SetOnCopyKey([this](TObject*) { CopyAll(); });

    bCopy = new TBitBtn(this);
    bCopy->SetParent(this);
    bCopy->SetCaption("Copy");
    bCopy->SetTabOrder(1);
    bCopy->SetOnClick([this](TObject*) { CopyAll(); });

    bExtra = new TBitBtn(this);
    bExtra->SetParent(this);
    bExtra->SetTabOrder(2);
    bExtra->SetVisible(false);

    bClose = new TBitBtn(this);
    bClose->SetParent(this);
    bClose->SetCaption("OK");
    bClose->SetTabOrder(3);
    bClose->SetOnClick([this](TObject*) { Close(); });

    Arrange();
}

void TListDialog::SetLines(const std::string& Heading, std::vector<std::string> Lines) {
    SetCaption(Heading);
    lHeading->SetCaption(Heading);
    lbLines->SetItems(std::move(Lines));
}

void TListDialog::SetExtraButton(const std::string& Caption, TNotifyEvent OnClick) {
    bExtra->SetCaption(Caption);
    bExtra->SetOnClick(std::move(OnClick));
    bExtra->SetVisible(!Caption.empty());
    Arrange();
}

void TListDialog::CopyAll() {
    if (!CurrentBackend().CopyToClipboard(Handle(), ListText(lbLines->Items()))) {
        Application().MessageBox("The list could not be copied: another program holds the "
                                 "clipboard. Try again.",
                                 TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    }
}

void TListDialog::Dispatch(TMessage& Message) {
    // Enter and Esc reach the window as the commands OK and Cancel. Enter on a button presses
    // that button, as in a dialog.
    if (Message.Msg == WM_COMMAND && Message.LParam == 0 &&
        ((Message.WParam & 0xFFFF) == IDOK || (Message.WParam & 0xFFFF) == IDCANCEL)) {
        const TWindowHandle focused = CurrentBackend().FocusedWindow();
        if ((Message.WParam & 0xFFFF) == IDOK && focused != nullptr) {
            for (TBitBtn* button : {bCopy, bExtra}) {
                if (button->HandleAllocated() && button->Handle() == focused) {
                    button->Click();
                    Message.Result = 0;
                    return;
                }
            }
        }
        Close();
        Message.Result = 0;
        return;
    }
    TForm::Dispatch(Message);
}

void TListDialog::WMSize(TMessage& Message) {
    TForm::WMSize(Message);
    Arrange();
}

void TListDialog::Arrange() {
    // Called from the constructor too, before every control exists.
    if (lHeading == nullptr || lbLines == nullptr || bCopy == nullptr || bExtra == nullptr ||
        bClose == nullptr) {
        return;
    }
    const int extraWidth =
        bExtra->Visible() ? CurrentBackend()
                                    .MeasureText(Handle(), Font(), bExtra->Caption(), std::nullopt)
                                    .Width +
                                24
                          : 0;
    const TListDialogLayout layout = ArrangeListDialog(ClientSize(), std::max(extraWidth, 75));
    const auto place = [](TControl* control, const TRect& r) {
        control->SetBounds(r.Left, r.Top, r.Width, r.Height);
    };
    place(lHeading, layout.Heading);
    place(lbLines, layout.List);
    place(bCopy, layout.Copy);
    place(bExtra, layout.Extra);
    place(bClose, layout.Close);
}

} // namespace Components
