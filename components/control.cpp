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
    if (HandleAllocated()) {
        // The window answers with WM_MOVE and WM_SIZE of its own.
        CurrentBackend().SetBounds(Handle(), BoundsRect());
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
    return HandleAllocated() ? CurrentBackend().ClientSize(Handle()) : TTextExtent{FWidth, FHeight};
}

void TControl::SetVisible(bool Value) {
    FVisible = Value;
    if (HandleAllocated()) {
        CurrentBackend().SetVisible(Handle(), Value);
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
    if (HandleAllocated()) {
        CurrentBackend().SetText(Handle(), Value);
    }
    Perform(CM_TEXTCHANGED);
}

const TFont& TControl::Font() const {
    static const TFont kDefaultFont;
    return FFont ? *FFont : FParent != nullptr ? FParent->Font() : kDefaultFont;
}

void TControl::SetFont(const TFont& Value) {
    if (FFont == Value) {
        return;
    }
    FFont = Value;
    FontChanged();
}

void TControl::FontChanged() {
    if (HandleAllocated()) {
        CurrentBackend().SetFont(Handle(), Font());
    }
}

std::intptr_t TControl::Perform(unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam) {
    TMessage message{Msg, WParam, LParam, 0, nullptr};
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
    if (Message.Window != nullptr) {
        CurrentBackend().DefaultHandler(Message);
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
    if (!FFont) {
        FontChanged();
    }
}

void TControl::CMScaleChanged(TMessage&) {
    // A form's new place is the system's to choose; a child keeps its own.
    if (HandleAllocated() && FParent != nullptr) {
        CurrentBackend().SetBounds(Handle(), BoundsRect());
    }
    FontChanged();
}

void TControl::WindowDestroyed() noexcept {
    try {
        FText = GetText();
    } catch (...) {
        // Without memory for the text, the text set last stays; the window is forgotten anyway.
    }
    FHandle.Release();
}

void TControl::CreateHandle() {
    if (HandleAllocated()) {
        return;
    }
    TWindowParams params = WindowParams();
    params.Visible = FVisible;
    const TWindowHandle parent = FParent != nullptr ? FParent->Handle() : nullptr;
    const bool topLevel = params.Kind == TWindowKind::Form && FParent == nullptr;
    if (parent == nullptr && !topLevel) {
        return;
    }
    FHandle.Reset(CurrentBackend().CreateWindowFor(*this, params, parent, BoundsRect(), FText));
    if (HandleAllocated()) {
        CurrentBackend().SetFont(Handle(), Font());
    }
}

void TControl::DestroyHandle() {
    if (HandleAllocated()) {
        FText = GetText();
        FHandle.Reset();
    }
}

} // namespace Components
