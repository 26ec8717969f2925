/*
 * Shows or clears the progress on a window's taskbar button, through one shell object that serves
 * the calls for all windows.
 */
#include "components/win32/taskbar_progress.h"

namespace Components::Win32 {

void TaskbarProgress::Show(HWND window, std::optional<TTaskbarProgress> progress) {
    if (!tried_) {
        // Set before the attempt, so that a failed one is not repeated and later calls return at
        // the check below.
        tried_ = true;
        com_.emplace();
        ITaskbarList3* list = nullptr;
        if (SUCCEEDED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_ITaskbarList3, reinterpret_cast<void**>(&list)))) {
            list_.Reset(list);
            // The list may be used only after HrInit succeeds; otherwise it is dropped and counts
            // as absent.
            if (FAILED(list_->HrInit())) {
                list_.Reset();
            }
        }
    }
    if (!list_ || window == nullptr) {
        return;
    }
    // Failures are not reported: the taskbar only repeats what the window itself shows.
    if (progress) {
        list_->SetProgressState(window, TBPF_NORMAL);
        list_->SetProgressValue(window, static_cast<ULONGLONG>(progress->Done),
                                static_cast<ULONGLONG>(progress->Total));
    } else {
        list_->SetProgressState(window, TBPF_NOPROGRESS);
    }
}

} // namespace Components::Win32
