#include "components/progress_bar.h"

#include "components/application.h"

#include <algorithm>

namespace Components {

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 150, 17);
}

TWindowParams TProgressBar::WindowParams() const {
    TWindowParams params;
    params.Kind = TWindowKind::ProgressBar;
    return params;
}

void TProgressBar::SetMin(int Value) {
    Apply(Value, std::max(Value, FMax), FPosition);
}

void TProgressBar::SetMax(int Value) {
    Apply(std::min(FMin, Value), Value, FPosition);
}

void TProgressBar::SetPosition(int Value) {
    Apply(FMin, FMax, Value);
}

void TProgressBar::Apply(int AMin, int AMax, int APosition) {
    FMin = AMin;
    FMax = AMax;
    FPosition = std::clamp(APosition, AMin, AMax);
    if (HandleAllocated()) {
        CurrentBackend().SetProgress(Handle(), FMin, FMax, FPosition);
    }
}

void TProgressBar::CreateHandle() {
    TWinControl::CreateHandle();
    if (HandleAllocated()) {
        CurrentBackend().SetProgress(Handle(), FMin, FMax, FPosition);
    }
}

} // namespace Components
