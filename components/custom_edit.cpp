#include "components/custom_edit.h"

namespace Components {

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

TWindowParams TCustomEdit::WindowParams() const {
    TWindowParams params;
    params.Kind = TWindowKind::Edit;
    params.TabStop = TabStop();
    return params;
}

std::string TCustomEdit::GetText() const {
    return HandleAllocated() ? Peer()->Text() : TWinControl::GetText();
}

} // namespace Components
