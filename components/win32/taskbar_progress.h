#pragma once
// The progress shown on a window's taskbar button, through the shell's taskbar list. The list
// is made on first use; where the system has none, showing progress does nothing.
#include <windows.h>

#include "components/backend.h"
#include "components/win32/owners.h"

#include <optional>
#include <shobjidl.h>

namespace Components::Win32 {

class TaskbarProgress {
  public:
    TaskbarProgress() = default;
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    void Show(HWND window, std::optional<TTaskbarProgress> progress);

  private:
    bool tried_ = false;
    // COM stays initialised for as long as the list lives; the list goes first.
    std::optional<ComScope> com_;
    UniqueComPtr<ITaskbarList3> list_;
};

} // namespace Components::Win32
