#pragma once
// A push button with a caption; its click raises OnClick.
#include "components/win_control.h"

namespace Components {

class TBitBtn : public TWinControl {
  public:
    explicit TBitBtn(TComponent* AOwner);

    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    virtual void Click();

  protected:
    ~TBitBtn() override = default;

    TWindowParams WindowParams() const override;
    void Dispatch(TMessage& Message) override;

  private:
    TNotifyEvent FOnClick;
};

} // namespace Components
