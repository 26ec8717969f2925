#pragma once
// The converter's side of being asked to stop: the event the program names in TARV_STOP_EVENT,
// opened only to wait on. Where the variable is not set, or names no event, no stop is ever
// asked. Built for Linux (the converter's native tests) the variable names a file instead, whose
// being there is the ask.
#include "helpers/environment_value.h"
#include "helpers/stop_variable.h"

#include <string>

#ifdef _WIN32
#include "helpers/unique_handle.h"

#include <windows.h>
#else
#include <filesystem>
#endif

namespace ZezirUra {

class StopRequest {
  public:
#ifdef _WIN32
    StopRequest() {
        const std::wstring name = EnvironmentValue(kStopEventVariable).wstring();
        if (!name.empty()) {
            event_.Reset(::OpenEventW(SYNCHRONIZE, FALSE, name.c_str()));
        }
    }
    bool Asked() const {
        return event_ && ::WaitForSingleObject(event_.Get(), 0) == WAIT_OBJECT_0;
    }

  private:
    UniqueHandle event_;
#else
    StopRequest() : path_(EnvironmentValue(kStopEventVariable)) {}
    bool Asked() const {
        std::error_code error;
        return !path_.empty() && std::filesystem::exists(path_, error);
    }

  private:
    std::filesystem::path path_;
#endif
};

} // namespace ZezirUra
