#include "helpers/stop_signal.h"

#include "helpers/wide_text.h"

#include <windows.h>

namespace ZezirUra {

StopSignal::StopSignal(UniqueHandle event, std::string name)
    : event_(std::move(event)), name_(std::move(name)) {}

std::optional<StopSignal> StopSignal::Make(std::uint64_t& serial) {
    // A few tries: an event of the same name made by someone else is never taken over, as
    // whoever holds it could then stop our conversions or keep them from stopping.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = "Local\\tarv_stop_" + std::to_string(::GetCurrentProcessId()) + "_" +
                           std::to_string(serial++);
        UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, WideText(name).c_str()));
        if (!event) {
            return std::nullopt;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            return StopSignal(std::move(event), std::move(name));
        }
    }
    return std::nullopt;
}

void StopSignal::Raise() const {
    ::SetEvent(event_.Get());
}

} // namespace ZezirUra
