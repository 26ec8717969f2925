#include "helpers/wait_pumping_messages.h"

#include <optional>

namespace ZezirUra {

void WaitPumpingMessages(HANDLE process) {
    std::optional<WPARAM> quit;
    for (;;) {
        const DWORD woke =
            ::MsgWaitForMultipleObjectsEx(1, &process, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke != WAIT_OBJECT_0 + 1) {
            break; // the process ended (or the handle is unusable: nothing more to wait for)
        }
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = message.wParam;
                continue;
            }
            if (!::IsDialogMessageA(::GetAncestor(message.hwnd, GA_ROOT), &message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageA(&message);
            }
        }
    }
    if (quit) {
        ::PostQuitMessage(static_cast<int>(*quit));
    }
}

} // namespace ZezirUra
