#pragma once
// A real window for one control. Our own window class (forms) and the built-in controls
// (subclassed) share one path: the message goes to the control's WndProc, and what the control
// leaves to the window goes to the window's own procedure. A child's WM_COMMAND is handed back
// to the child as CN_COMMAND.
#include "components/backend.h"
#include "components/win32/gdi_owners.h"

namespace Components::Win32 {

// The font at the given density: its character height is in design units.
UniqueFont MakeFont(const TFont& font, UINT dpi);

class TWin32Peer final : public TWindowPeer {
  public:
    explicit TWin32Peer(TControl& control) : control_(control) {}
    ~TWin32Peer() override;

    void CreateWindowFor(const TWindowParams& params, TWindowPeer* parent, const TRect& bounds,
                         const std::string& text) override;
    void SetBounds(const TRect& bounds) override;
    TRect Bounds() const override;
    TTextExtent ClientSize() const override;
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void SetFont(const TFont& font) override;
    void SetStyle(const TWindowParams& params) override;
    void SetEditRightMargin(int units) override;
    void SetVisible(bool visible) override;
    void SetProgress(int min, int max, int position) override;
    void SetFocus() override;
    void MoveToEndOfTabOrder() override;
    void DefaultHandler(TMessage& message) override;

    HWND Handle() const { return window_.get(); }
    static TWin32Peer* FromWindow(HWND window);
    // The density this window is shown at: its form's.
    UINT Dpi() const;

  private:
    static LRESULT CALLBACK FormProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    LRESULT Receive(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam);
    void Detach();
    bool TopLevel() const;
    LRESULT DpiChanged(WPARAM wParam, LPARAM lParam);

    TControl& control_;
    UniqueWindow window_;
    UniqueFont font_;
    bool subclassed_ = false;
    // A form's density, from the system at first and then from each change it announces.
    UINT dpi_ = 0;
    // The last place set, in both units: a window that stands where it was put reports the
    // place it was given, without a round trip through pixels.
    TRect placeUnits_{};
    RECT placePixels_{};
};

} // namespace Components::Win32
