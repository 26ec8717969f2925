#pragma once
// A resizable window that shows a heading and a list of lines, however many, with the buttons
// "Copy" (the whole list to the clipboard, as Ctrl+C in the list does), an optional one of the
// caller's, and "OK". Esc and Enter close it as they close a message box; Tab reaches every
// control. Closing hides it, so its owner can show it again with other lines.
#include "components/bit_btn.h"
#include "components/form.h"
#include "components/label.h"
#include "components/list_box.h"

#include <string>
#include <vector>

namespace Components {

// Where the controls stand in a client area of the given size, in design units.
struct TListDialogLayout {
    TRect Heading;
    TRect List;
    TRect Copy;
    TRect Extra;
    TRect Close;
};
TListDialogLayout ArrangeListDialog(TTextExtent Client, int ExtraWidth);

// The lines as the clipboard gets them: each closed by a line break.
std::string ListText(const std::vector<std::string>& Lines);

class TListDialog : public TForm {
  public:
    // A window of its own; with a form as its owner it stays above that form.
    explicit TListDialog(TComponent* AOwner);

    TLabel* lHeading = nullptr;
    TListBox* lbLines = nullptr;
    TBitBtn* bCopy = nullptr;
    TBitBtn* bExtra = nullptr;
    TBitBtn* bClose = nullptr;

    void SetLines(const std::string& Heading, std::vector<std::string> Lines);
    // The caller's button, shown with a caption and hidden without one.
    void SetExtraButton(const std::string& Caption, TNotifyEvent OnClick);
    // Puts the whole list on the clipboard; tells the user when the clipboard is not to be had.
    void CopyAll();

  protected:
    ~TListDialog() override = default;

    void Dispatch(TMessage& Message) override;
    void WMSize(TMessage& Message) override;

  private:
    void Arrange();
};

} // namespace Components
