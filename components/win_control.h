#pragma once
// A control that holds other controls and takes part in the tab order.
#include "components/control.h"

#include <vector>

namespace Components {

class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);

    const std::vector<TControl*>& Controls() const { return FControls; }

    // The place among the parent's windowed controls that the Tab key follows.
    int TabOrder() const;
    void SetTabOrder(int Value);
    bool TabStop() const { return FTabStop; }
    // Set before the window is made.
    void SetTabStop(bool Value) { FTabStop = Value; }
    void SetFocus();

    void CreateHandle() override;
    void DestroyHandle() override;

  protected:
    // Frees the child controls, whoever owns them.
    ~TWinControl() override;

    void FontChanged() override;
    void CMScaleChanged(TMessage& Message) override;

  private:
    friend class TControl;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    void ApplyTabOrder();

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
};

} // namespace Components
