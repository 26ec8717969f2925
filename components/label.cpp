#include "components/label.h"

#include "components/application.h"
#include "components/win_control.h"

#include <optional>

namespace Components {

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {}

TWindowParams TLabel::WindowParams() const {
    TWindowParams params;
    params.Kind = TWindowKind::Label;
    params.Alignment = FAlignment;
    params.WordWrap = FWordWrap;
    return params;
}

void TLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize) {
        return;
    }
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) {
        return;
    }
    FWordWrap = Value;
    UpdateWindowStyle();
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) {
        return;
    }
    FAlignment = Value;
    UpdateWindowStyle();
}

void TLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl != nullptr) {
        RemoveFreeNotification(FFocusControl);
    }
    FFocusControl = Value;
    FreeNotification(Value);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) {
        FFocusControl = nullptr;
    }
}

void TLabel::CMTextChanged(TMessage& Message) {
    TControl::CMTextChanged(Message);
    AdjustBounds();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::UpdateWindowStyle() {
    if (HandleAllocated()) {
        CurrentBackend().SetLabelStyle(Handle(), WindowParams());
    }
}

// A right-justified label keeps its right edge when its size follows the caption.
void TLabel::AdjustBounds() {
    if (!FAutoSize) {
        return;
    }
    // An empty caption still takes the height of one line.
    const std::string text = Caption().empty() ? std::string(" ") : Caption();
    // Measured as the window shows it, which its parent's window decides until it has its own.
    const TWindowHandle where = HandleAllocated()     ? Handle()
                                : Parent() != nullptr ? Parent()->Handle()
                                                      : nullptr;
    const TTextExtent extent = CurrentBackend().MeasureText(
        where, Font(), text, FWordWrap ? std::optional<int>(Width()) : std::nullopt);
    int left = Left();
    if (FAlignment == taRightJustify) {
        left += Width() - extent.Width;
    }
    SetBounds(left, Top(), extent.Width, extent.Height);
}

} // namespace Components
