/*
 * Keeps components in a tree where the owner frees what it owns, and lets unrelated components
 * link up to hear of each other's end. Both kinds of link are stored on both sides, so each change
 * here updates the two ends together.
 */
#include "components/component.h"

#include <algorithm>

namespace Components {

namespace {
// An item not in the list leaves it unchanged, so callers need not check first.
void Erase(std::vector<TComponent*>& list, TComponent* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr) {
        AOwner->InsertComponent(this);
    }
}

TComponent::~TComponent() {
    Destroying();
    // Partners first, while this component's owner still lists it.
    const std::vector<TComponent*> partners = std::move(FFreeNotifies);
    // The walk below uses the moved-out list, because a partner's Notification can call
    // RemoveFreeNotification, which erases from this member.
    FFreeNotifies.clear();
    for (TComponent* partner : partners) {
        Erase(partner->FFreeNotifies, this);
        partner->Notification(this, opRemove);
    }
    // The last created goes first; each is taken off the list before it is freed.
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        FComponents.pop_back();
        // With no owner set, the child's destructor skips RemoveComponent and does not call back
        // into this half-destroyed object.
        instance->FOwner = nullptr;
        instance->Free();
    }
    if (FOwner != nullptr) {
        FOwner->RemoveComponent(this);
    }
}

void TComponent::Free() {
    // Marks the whole tree before any derived destructor runs; the destructor's own call then
    // returns at once.
    Destroying();
    delete this;
}

void TComponent::Destroying() {
    if (FDestroying) {
        return;
    }
    FDestroying = true;
    for (TComponent* component : FComponents) {
        component->Destroying();
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent == this) {
        return;
    }
    // A repeated request adds nothing, so each side holds the other once.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        AComponent->FFreeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (AComponent != nullptr) {
        Erase(FFreeNotifies, AComponent);
        Erase(AComponent->FFreeNotifies, this);
    }
}

// The owner passes every removal on to all it owns, so siblings forget one another.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent != nullptr) {
        RemoveFreeNotification(AComponent);
    }
    // Walks a copy, since an override may change the owned list.
    const std::vector<TComponent*> owned = FComponents;
    for (TComponent* component : owned) {
        component->Notification(AComponent, Operation);
    }
}

void TComponent::InsertComponent(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    // When called from the constructor, AComponent's derived part does not exist yet, so overrides
    // may use it only as a TComponent.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    // Off the list first, so the broadcast no longer reaches the component being removed.
    Erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
    Notification(AComponent, opRemove);
}

} // namespace Components
