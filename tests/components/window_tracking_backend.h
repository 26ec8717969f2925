#pragma once
// A backend without real windows that still hands out windows and keeps them as the system would:
// each has a parent, destroying one destroys its children, a window destroyed with its parent
// (or by the system) tells its control, as WM_NCDESTROY does, and a window destroyed through
// DestroyWindow does not. Every call is checked against the windows alive, so a test sees any
// call that reaches a window after its end.
#include "tests/components/headless_backend.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Components {

class TWindowTrackingBackend : public THeadlessBackend {
  public:
    struct Window {
        TControl* Control = nullptr;
        TWindowHandle Parent = nullptr;
        bool Alive = true;
        std::string Text;
        TRect Bounds;
    };

    TWindowHandle CreateWindowFor(TControl& Control, const TWindowParams&, TWindowHandle Parent,
                                  const TRect& Bounds, const std::string& Text) override {
        if (Parent != nullptr) {
            Use(Parent, "CreateWindowFor (parent)");
        }
        const auto handle = reinterpret_cast<TWindowHandle>(++last_);
        Windows[handle] = Window{&Control, Parent, true, Text, Bounds};
        return handle;
    }
    void DestroyWindow(TWindowHandle Handle) override {
        Use(Handle, "DestroyWindow");
        // The control asked for it: it hears nothing of its own window's end, only its children's.
        Destroy(Handle, false);
    }
    // The system destroys the window on its own, as at the end of a session.
    void DestroyBehindTheControlsBack(TWindowHandle Handle) { Destroy(Handle, true); }

    void SetBounds(TWindowHandle Handle, const TRect& Bounds) override {
        Use(Handle, "SetBounds").Bounds = Bounds;
    }
    TTextExtent ClientSize(TWindowHandle Handle) override {
        const TRect& bounds = Use(Handle, "ClientSize").Bounds;
        return {bounds.Width, bounds.Height};
    }
    void SetText(TWindowHandle Handle, const std::string& Text) override {
        Use(Handle, "SetText").Text = Text;
    }
    std::string Text(TWindowHandle Handle) override { return Use(Handle, "Text").Text; }
    void SetFont(TWindowHandle Handle, const TFont&) override { Use(Handle, "SetFont"); }
    void SetLabelStyle(TWindowHandle Handle, const TWindowParams&) override {
        Use(Handle, "SetLabelStyle");
    }
    void SetEditRightMargin(TWindowHandle Handle, int) override {
        Use(Handle, "SetEditRightMargin");
    }
    void SetVisible(TWindowHandle Handle, bool) override { Use(Handle, "SetVisible"); }
    void SetProgress(TWindowHandle Handle, int, int, int) override { Use(Handle, "SetProgress"); }
    void SetListItems(TWindowHandle Handle, const std::vector<std::string>&) override {
        Use(Handle, "SetListItems");
    }
    void SetFocus(TWindowHandle Handle) override { Use(Handle, "SetFocus"); }
    void MoveToEndOfTabOrder(TWindowHandle Handle) override { Use(Handle, "MoveToEndOfTabOrder"); }
    void DefaultHandler(TMessage& Message) override { Use(Message.Window, "DefaultHandler"); }
    TTextExtent MeasureText(TWindowHandle Handle, const TFont& Font, std::string_view Text,
                            std::optional<int> WrapWidth) override {
        if (Handle != nullptr) {
            Use(Handle, "MeasureText");
        }
        return THeadlessBackend::MeasureText(Handle, Font, Text, WrapWidth);
    }
    void AcceptDroppedFiles(TWindowHandle Handle, bool Accept) override {
        Use(Handle, "AcceptDroppedFiles");
        THeadlessBackend::AcceptDroppedFiles(Handle, Accept);
    }
    void ShowTaskbarProgress(TWindowHandle Handle,
                             std::optional<TTaskbarProgress> Progress) override {
        Use(Handle, "ShowTaskbarProgress");
        THeadlessBackend::ShowTaskbarProgress(Handle, Progress);
    }
    void BlockSessionEnd(TWindowHandle Handle, std::optional<std::string> Reason) override {
        Use(Handle, "BlockSessionEnd");
        THeadlessBackend::BlockSessionEnd(Handle, std::move(Reason));
    }

    std::size_t AliveCount() const {
        std::size_t alive = 0;
        for (const auto& [handle, window] : Windows) {
            alive += window.Alive ? 1 : 0;
        }
        return alive;
    }

    std::map<TWindowHandle, Window> Windows;
    // Each call that reached a window that was gone, or never was: the call's name.
    std::vector<std::string> CallsOnDeadWindows;

  private:
    Window& Use(TWindowHandle Handle, const char* call) {
        static Window gone;
        const auto found = Windows.find(Handle);
        if (found == Windows.end() || !found->second.Alive) {
            CallsOnDeadWindows.push_back(call);
            gone = Window{};
            gone.Alive = false;
            return gone;
        }
        return found->second;
    }

    // Children go first, as the system sends WM_NCDESTROY to them before their parent.
    void Destroy(TWindowHandle Handle, bool tellControl) {
        for (auto& [child, window] : Windows) {
            if (window.Alive && window.Parent == Handle) {
                Destroy(child, true);
            }
        }
        Window& window = Windows.at(Handle);
        if (tellControl) {
            window.Control->WindowDestroyed();
        }
        window.Alive = false;
    }

    std::uintptr_t last_ = 0x1000;
};

} // namespace Components
