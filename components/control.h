#pragma once
// A control: a component with a parent, a place, a text and a font. It has a native window
// while its parent has one; without it, the control dispatches the moves and sizes itself. The
// place is kept here only: the window is put where the control says.
#include "components/backend.h"
#include "components/component.h"
#include "helpers/unique_handle.h"

#include <string>

namespace Components {

class TWinControl;

// Destroys a window through the application's backend (application.cpp).
void DestroyWindowHandle(TWindowHandle Window);
using TUniqueWindow = ZezirUra::UniqueAny<TWindowHandle, DestroyWindowHandle>;

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner);

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {FLeft, FTop, FWidth, FHeight}; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The size inside the window's border.
    TTextExtent ClientSize() const;

    // A hidden control keeps its place and size; showing it puts it back there.
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);

    // Caption and Text are one value, as for every control of this kind.
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    std::string Text() const { return GetText(); }
    void SetText(const std::string& Value);

    // The parent's font until a font of its own is set.
    const TFont& Font() const;
    void SetFont(const TFont& Value);

    // Every message goes through here, from the window or from the layer itself.
    virtual void WndProc(TMessage& Message);
    std::intptr_t Perform(unsigned Msg, std::uintptr_t WParam = 0, std::intptr_t LParam = 0);

    TWindowHandle Handle() const { return FHandle.Get(); }
    bool HandleAllocated() const { return static_cast<bool>(FHandle); }
    // A top-level window moved or sized by the user or the system: its place is taken as it is.
    void UpdateBoundsFromWindow(const TRect& Bounds);
    // The window is going without us (its parent's went, or the system ended it): the handle is
    // forgotten, and the text the window holds is kept for a window made later.
    void WindowDestroyed() noexcept;

    virtual void CreateHandle();
    virtual void DestroyHandle();

  protected:
    ~TControl() override;

    virtual TWindowParams WindowParams() const = 0;
    virtual std::string GetText() const;

    // Handlers: a derived class calls its base first, then adds its own work.
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);
    virtual void WMMove(TMessage& Message);
    virtual void WMSize(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    // The window now shows at another scale: places and fonts are applied anew.
    virtual void CMScaleChanged(TMessage& Message);
    // The font in use changed, by its own setting or its parent's.
    virtual void FontChanged();

  private:
    friend class TWinControl;

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    std::string FText;
    std::optional<TFont> FFont;
    bool FVisible = true;
    TUniqueWindow FHandle;
};

} // namespace Components
