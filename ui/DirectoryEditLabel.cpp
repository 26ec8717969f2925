#include "ui/DirectoryEditLabel.h"

#include "components/win_control.h"

namespace Ui {

using namespace Components;

namespace {
// Captions this short are never wrapped, even when they reach past the parent's left edge.
constexpr std::size_t kLongestUnwrappedCaption = 10;
// The left edge a wrapped label keeps from its parent's.
constexpr int kWrapMargin = 2;
} // namespace

TDirectoryEditLabel::TDirectoryEditLabel(TComponent* AOwner) : TDirectoryEdit(AOwner) {
    // The label belongs to the field's owner, as the field does.
    FLabel = new TchangeLabel(AOwner);
    FLabel->SetCaption("  ");
    FLabel->SetAutoSize(true);
    FLabel->SetAlignment(taRightJustify);
    FLabel->SetFocusControl(this);
    FLabel->SetOnChange([this](TObject* Sender) { LabelChanged(Sender); });
    // Hear of the label's end whoever frees it, owner or not.
    FLabel->FreeNotification(this);
    FLabelAlignment = laLeft;
    FGap = 6;
}

TDirectoryEditLabel::~TDirectoryEditLabel() {
    // A label with a parent is freed by its parent or owner; only a loose one is ours to free.
    if (FLabel != nullptr && FLabel->Parent() == nullptr) {
        TchangeLabel* label = FLabel;
        FLabel = nullptr;
        label->Free();
    }
}

void TDirectoryEditLabel::SetParent(TWinControl* AParent) {
    const bool ownerDestroying = Owner() != nullptr && Owner()->IsDestroying();
    if (!ownerDestroying && FLabel != nullptr) {
        // The label goes first, so that it stands before the field among the parent's controls.
        FLabel->SetParent(AParent);
    }
    TDirectoryEdit::SetParent(AParent);
    PlaceLabel();
}

void TDirectoryEditLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TDirectoryEdit::Notification(AComponent, Operation);
    if (AComponent == FLabel && Operation == opRemove) {
        FLabel = nullptr;
    }
}

std::string TDirectoryEditLabel::ReadLabelCaption() const {
    return FLabel != nullptr ? FLabel->Caption() : std::string();
}

void TDirectoryEditLabel::WriteLabelCaption(const std::string& Value) {
    if (FLabel == nullptr || Value == FLabel->Caption()) {
        return;
    }
    FLabel->SetCaption(Value);
    PlaceLabel();
}

void TDirectoryEditLabel::WriteLabelAlignment(TLabelAlignment Value) {
    if (Value == FLabelAlignment) {
        return;
    }
    FLabelAlignment = Value;
    if (FLabel != nullptr) {
        FLabel->SetAlignment(Value == laLeft ? taRightJustify : taLeftJustify);
    }
    PlaceLabel();
}

void TDirectoryEditLabel::WriteGap(std::int32_t Value) {
    if (Value < 0) {
        throw Exception("Displayment must be positive.");
    }
    if (Value == FGap) {
        return;
    }
    FGap = Value;
    PlaceLabel();
}

void TDirectoryEditLabel::PlaceLabel() {
    if (FLabel == nullptr) {
        return;
    }
    switch (FLabelAlignment) {
    case laLeft: {
        // One line first: the label takes the size of its caption.
        FLabel->SetWordWrap(false);
        FLabel->SetAutoSize(false);
        FLabel->SetAutoSize(true);
        const auto centre = [this] {
            FLabel->SetTop((Height() - FLabel->Height()) / 2 + Top());
            FLabel->SetLeft(Left() - FGap - FLabel->Width());
        };
        centre();
        if (FLabel->Left() < kWrapMargin && FLabel->Caption().size() > kLongestUnwrappedCaption) {
            // Wrap into the room between the margin and the gap, then centre again.
            FLabel->SetAutoSize(false);
            FLabel->SetWordWrap(true);
            FLabel->SetWidth(FLabel->Width() + FLabel->Left() - kWrapMargin);
            FLabel->SetAutoSize(true);
            centre();
        }
        break;
    }
    case laTop:
        FLabel->SetWordWrap(false);
        FLabel->SetAutoSize(false);
        FLabel->SetAutoSize(true);
        FLabel->SetTop(Top() - FGap - FLabel->Height());
        FLabel->SetLeft(Left());
        break;
    default:
        // Any other value leaves the label where it is.
        break;
    }
}

void TDirectoryEditLabel::WMMove(TMessage& Message) {
    TDirectoryEdit::WMMove(Message);
    PlaceLabel();
}

void TDirectoryEditLabel::WMSize(TMessage& Message) {
    TDirectoryEdit::WMSize(Message);
    PlaceLabel();
}

void TDirectoryEditLabel::CMParentFontChanged(TMessage& Message) {
    TDirectoryEdit::CMParentFontChanged(Message);
    PlaceLabel();
}

void TDirectoryEditLabel::LabelChanged(TObject*) {
    PlaceLabel();
}

} // namespace Ui
