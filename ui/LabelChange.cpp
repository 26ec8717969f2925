#include "ui/LabelChange.h"

namespace Ui {

TchangeLabel::TchangeLabel(Components::TComponent* AOwner) : Components::TLabel(AOwner) {}

// The label has taken its new size before anyone hears of the change.
void TchangeLabel::CMTextChanged(Components::TMessage& Message) {
    Components::TLabel::CMTextChanged(Message);
    if (FOnChange) {
        FOnChange(this);
    }
}

} // namespace Ui
