#pragma once
// The root of every component and the event kinds the controls raise.
#include <functional>
#include <stdexcept>

namespace Components {

class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An event that only names its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The error the controls raise; the application's top-level handler shows its message.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace Components
