#pragma once
// Components with an owner: the owner frees what it owns, and every component that asked for it
// hears when another one goes away, so that no one keeps a pointer to a freed component.
#include "components/object.h"

#include <memory>
#include <vector>

namespace Components {

enum TOperation { opInsert, opRemove };

using TComponentState = unsigned;
inline constexpr TComponentState csDesigning = 1u << 0;
inline constexpr TComponentState csDestroying = 1u << 1;

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* AOwner);

    // The only way to end a component: marks it and everything it owns as being destroyed
    // before any destructor runs, so that code in the destructors can tell.
    void Free();

    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    TComponentState ComponentState() const { return FComponentState; }
    bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
    bool IsDestroying() const { return (FComponentState & csDestroying) != 0; }
    // A form designer marks its components; components created later with this owner inherit it.
    void SetDesigning(bool Value);

    // Both components hear of each other's end through Notification, whoever owns them.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

  protected:
    ~TComponent() override;
    virtual void Notification(TComponent* AComponent, TOperation Operation);

  private:
    void Destroying();
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState = 0;
};

// Holds a component that has no owner; frees it the proper way.
struct TComponentFree {
    void operator()(TComponent* Component) const { Component->Free(); }
};
template <typename T> using Owned = std::unique_ptr<T, TComponentFree>;

// For components created without an owner.
template <typename T, typename... Args> Owned<T> MakeUnowned(Args&&... args) {
    return Owned<T>(new T(nullptr, std::forward<Args>(args)...));
}

} // namespace Components
