#pragma once
// Components with an owner: the owner frees what it owns, and every component that asked for it
// hears when another one goes away, so that no one keeps a pointer to a freed component.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Components {

class TComponent;
// The sender of an event.
using TObject = TComponent;
// An event that only names its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The error the controls raise; the application's top-level handler shows its message.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum TOperation { opInsert, opRemove };

class TComponent {
  public:
    explicit TComponent(TComponent* AOwner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // The only way to end a component: marks it and everything it owns as being destroyed
    // before any destructor runs, so that code in the destructors can tell.
    void Free();

    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    bool IsDestroying() const { return FDestroying; }

    // Both components hear of each other's end through Notification, whoever owns them.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

  protected:
    virtual ~TComponent();
    virtual void Notification(TComponent* AComponent, TOperation Operation);

  private:
    void Destroying();
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    bool FDestroying = false;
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
