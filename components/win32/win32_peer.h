#pragma once
// A real window for one control. Our own window class (forms) and the built-in controls
// (subclassed) share one path: the message goes to the control's WndProc, and what the control
// leaves to the window goes to the window's own procedure. A child's WM_COMMAND is handed back
// to the child as CN_COMMAND.
#include "components/backend.h"
#include "components/win32/gdi_owners.h"

namespace Components::Win32 {

UniqueFont MakeFont(const TFont& font);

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
    void SetEditRightMargin(int pixels) override;
    void SetVisible(bool visible) override;
    void SetFocus() override;
    void MoveToEndOfTabOrder() override;
    void DefaultHandler(TMessage& message) override;

    HWND Handle() const { return window_.get(); }
    static TWin32Peer* FromWindow(HWND window);

  private:
    static LRESULT CALLBACK FormProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    LRESULT Receive(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam);
    void Detach();

    TControl& control_;
    UniqueWindow window_;
    UniqueFont font_;
    bool subclassed_ = false;
};

} // namespace Components::Win32
