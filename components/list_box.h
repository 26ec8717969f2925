#pragma once
// A list of text entries the user scrolls, selects from and copies with Ctrl+C. The entries are
// handed over all at once and stay here; the window asks for those it shows, so a list of ten
// thousand opens as fast as one of ten.
#include "components/win_control.h"

#include <string>
#include <vector>

namespace Components {

class TListBox : public TWinControl {
  public:
    explicit TListBox(TComponent* AOwner);

    const std::vector<std::string>& Items() const { return FItems; }
    void SetItems(std::vector<std::string> Value);
    // Raised when the user presses Ctrl+C in the list.
    void SetOnCopyKey(TNotifyEvent Value) { FOnCopyKey = std::move(Value); }

    void CreateHandle() override;

  protected:
    ~TListBox() override = default;

    TWindowParams WindowParams() const override;
    void Dispatch(TMessage& Message) override;
    // The widest entry is measured again in the new font.
    void FontChanged() override;

  private:
    void ShowItems();

    std::vector<std::string> FItems;
    TNotifyEvent FOnCopyKey;
};

} // namespace Components
