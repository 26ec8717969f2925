#pragma once
// The program started from outside and driven as a user would: its windows found by caption and
// class, their text read. Callbacks are plain functions, since the 32-bit build's Win32 callbacks
// are stdcall and a lambda does not convert to them.
#include <windows.h>

#include "helpers/unique_handle.h"

#include <string>

namespace bench {

// Polls until the condition holds or the limit passes; Wine can be slow to start a program.
template <typename Condition> bool WaitUntil(Condition condition, DWORD limitMs) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    while (!condition()) {
        if (::GetTickCount64() > end) {
            return false;
        }
        ::Sleep(50);
    }
    return true;
}

inline std::string WindowText(HWND window) {
    const auto length = ::SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const auto copied =
        ::SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

struct WindowSearch {
    DWORD processId = 0;   // top-level windows: the owning process
    std::string className; // children: the class, compared regardless of case
    std::string text;      // the caption or the text
    HWND found = nullptr;
};

inline BOOL CALLBACK MatchTopLevel(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && ::IsWindowVisible(window) &&
        WindowText(window) == search.text) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

inline BOOL CALLBACK MatchChild(HWND child, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    char name[256] = {};
    ::GetClassNameA(child, name, sizeof name);
    if (::lstrcmpiA(name, search.className.c_str()) == 0 &&
        (search.text.empty() || WindowText(child) == search.text)) {
        search.found = child;
        return FALSE;
    }
    return TRUE;
}

// The process's visible top-level window with this caption.
inline HWND FindTopLevel(DWORD processId, const std::string& caption) {
    WindowSearch search{processId, {}, caption};
    ::EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first descendant of this class, with this text unless the text is empty.
inline HWND FindChild(HWND parent, const std::string& className, const std::string& text = {}) {
    WindowSearch search{0, className, text};
    ::EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A program started in a folder of its own; ended by force if it is still running at the end.
class DrivenProgram {
  public:
    DrivenProgram(const std::string& program, const std::string& currentDirectory) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + program + "\"";
        PROCESS_INFORMATION info{};
        if (::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, currentDirectory.c_str(), &startup, &info)) {
            process_ = ZezirUra::UniqueHandle(info.hProcess);
            thread_ = ZezirUra::UniqueHandle(info.hThread);
            id_ = info.dwProcessId;
        }
    }
    ~DrivenProgram() {
        if (process_ && !WaitForExit(0)) {
            ::TerminateProcess(process_.Get(), 99);
            WaitForExit(5000);
        }
    }
    DrivenProgram(const DrivenProgram&) = delete;
    DrivenProgram& operator=(const DrivenProgram&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    DWORD Id() const { return id_; }
    HANDLE Process() const { return process_.Get(); }
    bool WaitForExit(DWORD limitMs) const {
        return ::WaitForSingleObject(process_.Get(), limitMs) == WAIT_OBJECT_0;
    }

  private:
    ZezirUra::UniqueHandle process_;
    ZezirUra::UniqueHandle thread_;
    DWORD id_ = 0;
};

} // namespace bench
