/*
 * A button press arrives as a CN_COMMAND message, which Dispatch turns into Click and so into the
 * handler, if one is set.
 */
#include "components/bit_btn.h"

namespace Components {

TBitBtn::TBitBtn(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

TWindowParams TBitBtn::WindowParams() const {
    TWindowParams params;
    params.Kind = TWindowKind::Button;
    params.TabStop = TabStop();
    return params;
}

void TBitBtn::Click() {
    if (FOnClick) {
        FOnClick(this);
    }
}

void TBitBtn::Dispatch(TMessage& Message) {
    // The parent hands the button's own notification back to it.
    if (Message.Msg == CN_COMMAND && ((Message.WParam >> 16) & 0xFFFF) == BN_CLICKED) {
        Click();
        // A click ends here; other messages go on to TWinControl.
        return;
    }
    TWinControl::Dispatch(Message);
}

} // namespace Components
