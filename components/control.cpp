#include "components/control.h"

#include "components/application.h"
#include "components/win_control.h"

namespace Components {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    if (FParent != nullptr) {
        FParent->RemoveControl(this);
    }
    TControl::DestroyHandle();
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) {
        return;
    }
    if (AParent == this) {
        throw Exception("A control cannot be its own parent.");
    }
    if (FParent != nullptr) {
        FParent->RemoveControl(this);
    }
    if (AParent != nullptr) {
        AParent->InsertControl(this);
        if (AParent->HandleAllocated()) {
            CreateHandle();
            AParent->ApplyTabOrder();
        }
        Perform(CM_PARENTFONTCHANGED);
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const bool moved = ALeft != FLeft || ATop != FTop;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    if (!moved && !sized) {
        return;
    }
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FPeer != nullptr) {
        // The window answers with WM_MOVE and WM_SIZE of its own.
        FPeer->SetBounds(BoundsRect());
        return;
    }
    if (moved) {
        Perform(WM_MOVE);
    }
    if (sized) {
        Perform(WM_SIZE);
    }
}

void TControl::UpdateBoundsFromWindow(const TRect& Bounds) {
    FLeft = Bounds.Left;
    FTop = Bounds.Top;
    FWidth = Bounds.Width;
    FHeight = Bounds.Height;
}

TTextExtent TControl::ClientSize() const {
    return FPeer != nullptr ? FPeer->ClientSize() : TTextExtent{FWidth, FHeight};
}

void TControl::SetVisible(bool Value) {
    FVisible = Value;
    if (FPeer != nullptr) {
        FPeer->SetVisible(Value);
    }
}

std::string TControl::GetText() const {
    return FText;
}

void TControl::SetText(const std::string& Value) {
    if (Value == GetText()) {
        return;
    }
    FText = Value;
    if (FPeer != nullptr) {
        FPeer->SetText(Value);
    }
    Perform(CM_TEXTCHANGED);
}

const TFont& TControl::Font() const {
    return FParentFont && FParent != nullptr ? FParent->Font() : FFont;
}

void TControl::SetFont(const TFont& Value) {
    if (!FParentFont && FFont == Value) {
        return;
    }
    FParentFont = false;
    FFont = Value;
    FontChanged();
}

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) {
        return;
    }
    FParentFont = Value;
    FontChanged();
}

void TControl::FontChanged() {
    if (FPeer != nullptr) {
        FPeer->SetFont(Font());
    }
}

std::intptr_t TControl::Perform(unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam) {
    TMessage message{Msg, WParam, LParam, 0, false};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message) {
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOVE:
        WMMove(Message);
        break;
    case WM_SIZE:
        WMSize(Message);
        break;
    case CM_TEXTCHANGED:
        CMTextChanged(Message);
        break;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        break;
    case CM_SCALECHANGED:
        CMScaleChanged(Message);
        break;
    default:
        DefaultHandler(Message);
        break;
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    if (Message.FromWindow && FPeer != nullptr) {
        FPeer->DefaultHandler(Message);
    }
}

void TControl::WMMove(TMessage& Message) {
    DefaultHandler(Message);
}
void TControl::WMSize(TMessage& Message) {
    DefaultHandler(Message);
}
void TControl::CMTextChanged(TMessage& Message) {
    DefaultHandler(Message);
}

void TControl::CMParentFontChanged(TMessage& Message) {
    DefaultHandler(Message);
    if (FParentFont) {
        FontChanged();
    }
}

void TControl::CMScaleChanged(TMessage&) {
    // A form's new place is the system's to choose; a child keeps its own.
    if (FPeer != nullptr && FParent != nullptr) {
        FPeer->SetBounds(BoundsRect());
    }
    FontChanged();
}

void TControl::CreateHandle() {
    if (FPeer != nullptr) {
        return;
    }
    TWindowParams params = WindowParams();
    params.Visible = FVisible;
    TWindowPeer* parentPeer = FParent != nullptr ? FParent->Peer() : nullptr;
    const bool topLevel = params.Kind == TWindowKind::Form && FParent == nullptr;
    if (parentPeer == nullptr && !topLevel) {
        return;
    }
    // The peer is in place before its window exists: the window's first messages need it.
    FPeer = CurrentBackend().CreatePeer(*this);
    if (FPeer == nullptr) {
        return;
    }
    try {
        FPeer->CreateWindowFor(params, parentPeer, BoundsRect(), FText);
        FPeer->SetFont(Font());
    } catch (...) {
        FPeer.reset();
        throw;
    }
}

void TControl::DestroyHandle() {
    if (FPeer == nullptr) {
        return;
    }
    FText = GetText();
    FPeer.reset();
}

void TControl::UpdateWindowStyle() {
    if (FPeer != nullptr) {
        FPeer->SetStyle(WindowParams());
    }
}

} // namespace Components
