#pragma once
// A text label. With AutoSize on its size follows the caption, measured in the label's font;
// with WordWrap on, the caption breaks between words to fit the current width.
#include "components/control.h"

namespace Components {

class TWinControl;

class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* AOwner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The control the label stands for.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);

  protected:
    ~TLabel() override = default;

    TWindowParams WindowParams() const override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CMTextChanged(TMessage& Message) override;
    void FontChanged() override;
    void AdjustBounds();

  private:
    void UpdateWindowStyle();

    bool FAutoSize = true;
    bool FWordWrap = false;
    TAlignment FAlignment = taLeftJustify;
    TWinControl* FFocusControl = nullptr;
};

} // namespace Components
