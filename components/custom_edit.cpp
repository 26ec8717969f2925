#include "components/custom_edit.h"

namespace Components {

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

TWindowSpec TCustomEdit::WindowSpec() const {
    TWindowSpec spec;
    spec.Kind = TWindowKind::Edit;
    spec.TabStop = TabStop();
    return spec;
}

std::string TCustomEdit::GetText() const {
    return HandleAllocated() ? Peer()->Text() : TWinControl::GetText();
}

} // namespace Components
