#pragma once
// A label that reports every change of its caption, so that whoever places it can follow.
#include "components/label.h"

namespace Ui {

class TchangeLabel : public Components::TLabel {
  public:
    explicit TchangeLabel(Components::TComponent* AOwner);

    const Components::TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(Components::TNotifyEvent Value) { FOnChange = std::move(Value); }

  protected:
    ~TchangeLabel() override = default;
    void CMTextChanged(Components::TMessage& Message) override;

  private:
    Components::TNotifyEvent FOnChange;
};

} // namespace Ui
