#include "helpers/console_process.h"

#include "helpers/wide_text.h"

namespace ZezirUra {

ConsoleProcess StartConsoleProcess(const std::string& applicationPath,
                                   const std::string& commandLine, std::uint16_t showMode,
                                   DWORD extraFlags, std::wstring* environment) {
    // The call may write into the command line, so it gets a copy of its own, in UTF-16: any
    // character of a file name arrives as it is, whatever the system's code page.
    std::wstring buffer = WideText(commandLine);
    const std::wstring application = WideText(applicationPath);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showMode;
    PROCESS_INFORMATION info{};
    DWORD flags = CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS | extraFlags;
    if (environment != nullptr) {
        flags |= CREATE_UNICODE_ENVIRONMENT;
    }
    ConsoleProcess started;
    if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), buffer.data(),
                          nullptr, nullptr, FALSE, flags,
                          environment != nullptr ? environment->data() : nullptr, nullptr, &startup,
                          &info)) {
        started.error = ::GetLastError();
        return started;
    }
    started.process.Reset(info.hProcess);
    started.thread.Reset(info.hThread);
    return started;
}

} // namespace ZezirUra
