/*
 * Keeps a parent's child controls in two lists, one of all children and one of the windowed ones
 * in tab order, and carries window creation, destruction, scale and font changes down to them.
 * InsertControl and RemoveControl keep both lists and the child's parent pointer in step. Tab
 * order can be set before windows exist, as CreateHandle applies it at its end.
 */
#include "components/win_control.h"

#include "components/application.h"

#include <algorithm>

namespace Components {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    while (!FControls.empty()) {
        // The loop ends only because freeing a child takes it out of FControls.
        FControls.back()->Free();
    }
}

void TWinControl::InsertControl(TControl* AControl) {
    FControls.push_back(AControl);
    AControl->FParent = this;
    if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) {
        FTabList.push_back(windowed);
    }
}

void TWinControl::RemoveControl(TControl* AControl) {
    AControl->DestroyHandle();
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), AControl), FTabList.end());
    AControl->FParent = nullptr;
}

int TWinControl::TabOrder() const {
    if (Parent() == nullptr) {
        return -1;
    }
    const auto& list = Parent()->FTabList;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (Parent() == nullptr) {
        return;
    }
    auto& list = Parent()->FTabList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The range is that of the list without this control: with A, B, C, moving A to 5 clamps to 2
    // and gives B, C, A.
    const int place = std::clamp(Value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + place, this);
    Parent()->ApplyTabOrder();
}

void TWinControl::ApplyTabOrder() {
    if (!HandleAllocated()) {
        return;
    }
    // Sending each window to the end in turn leaves them in list order.
    for (TWinControl* control : FTabList) {
        if (control->HandleAllocated()) {
            CurrentBackend().MoveToEndOfTabOrder(control->Handle());
        }
    }
}

void TWinControl::SetFocus() {
    if (HandleAllocated()) {
        CurrentBackend().SetFocus(Handle());
    }
}

void TWinControl::CreateHandle() {
    TControl::CreateHandle();
    if (!HandleAllocated()) {
        return;
    }
    for (TControl* control : FControls) {
        control->CreateHandle();
    }
    // Comes after the children's creation, since children without a handle are skipped.
    ApplyTabOrder();
}

void TWinControl::DestroyHandle() {
    // Children first, so that no window of ours is destroyed behind its owner's back.
    for (TControl* control : FControls) {
        control->DestroyHandle();
    }
    TControl::DestroyHandle();
}

void TWinControl::CMScaleChanged(TMessage& Message) {
    TControl::CMScaleChanged(Message);
    for (TControl* control : FControls) {
        control->Perform(CM_SCALECHANGED);
    }
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* control : FControls) {
        control->Perform(CM_PARENTFONTCHANGED);
    }
}

} // namespace Components
