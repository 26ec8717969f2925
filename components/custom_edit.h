#pragma once
// A one-line text field; its text is what the window holds, typed, pasted or set.
#include "components/win_control.h"

namespace Components {

class TCustomEdit : public TWinControl {
  public:
    explicit TCustomEdit(TComponent* AOwner);

  protected:
    ~TCustomEdit() override = default;

    TWindowParams WindowParams() const override;
    std::string GetText() const override;
};

} // namespace Components
