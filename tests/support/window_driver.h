#pragma once
// Drives the program from another process as a user would: finds its windows, reads and types
// text, clicks buttons, and takes screenshots. Waits are bounded, never timed assertions.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Polls a condition until it holds or the (generous) limit passes; Wine can be slow to start.
template <typename Condition> bool WaitUntil(Condition condition, DWORD limitMs = 30000) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    while (!condition()) {
        if (::GetTickCount64() > end) {
            return false;
        }
        ::Sleep(50);
    }
    return true;
}

// The text is read whole even while the program changes it: a length asked first could belong
// to the text before, and cut the new one short.
inline std::string WindowText(HWND window) {
    for (std::size_t size = 256;; size *= 2) {
        std::string text(size, '\0');
        const auto copied = static_cast<std::size_t>(
            ::SendMessageA(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(text.data())));
        if (copied + 1 < size) {
            text.resize(copied);
            return text;
        }
    }
}

inline std::string ClassOf(HWND window) {
    char name[256] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

struct WindowSearch {
    DWORD processId = 0;
    std::vector<HWND> found;
};

// Enumeration callbacks are stdcall on 32-bit Windows, which a lambda can't be.
inline BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId) {
        search.found.push_back(window);
    }
    return TRUE;
}

inline BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
    reinterpret_cast<WindowSearch*>(context)->found.push_back(window);
    return TRUE;
}

// The top-level windows of a process, visible or not.
inline std::vector<HWND> TopLevelWindows(DWORD processId) {
    WindowSearch search{processId, {}};
    ::EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND FindTopLevel(DWORD processId, const std::string& className,
                         const std::string& caption) {
    for (HWND window : TopLevelWindows(processId)) {
        if (::IsWindowVisible(window) && (className.empty() || ClassOf(window) == className) &&
            (caption.empty() || WindowText(window) == caption)) {
            return window;
        }
    }
    return nullptr;
}

inline std::vector<HWND> Children(HWND parent) {
    WindowSearch search;
    ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND FindChild(HWND parent, const std::string& className,
                      const std::optional<std::string>& text = std::nullopt) {
    for (HWND child : Children(parent)) {
        if (_stricmp(ClassOf(child).c_str(), className.c_str()) == 0 &&
            (!text || WindowText(child) == *text)) {
            return child;
        }
    }
    return nullptr;
}

// A child's place in its parent's client area.
inline RECT PlaceInParent(HWND child) {
    RECT place;
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Whether anything but the colour shows in the window's place on the screen.
inline bool ShowsOtherThan(HWND window, COLORREF colour) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const HDC screen = ::GetDC(nullptr);
    bool other = false;
    for (int y = rect.top; y < rect.bottom && !other; ++y) {
        for (int x = rect.left; x < rect.right && !other; ++x) {
            other = ::GetPixel(screen, x, y) != colour;
        }
    }
    ::ReleaseDC(nullptr, screen);
    return other;
}

// Copies what the screen shows of the window into a 24-bit BMP file.
inline bool SaveScreenshot(HWND window, const std::string& path) {
    RECT rect;
    ::GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42; // "BM"
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + imageSize;
    bool written = false;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        written = std::fwrite(&header, sizeof header, 1, file) == 1 &&
                  std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, file) == 1 &&
                  std::fwrite(bits, imageSize, 1, file) == 1;
        std::fclose(file);
    }
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return written;
}

// A program started for a test; it is ended if the test leaves it running.
class RunningProgram {
  public:
    RunningProgram(const std::string& program, const std::string& currentDirectory) {
        // Wine on a machine busy with other tests now and then fails to start a process that
        // starts on the next try; a program that cannot start fails both.
        for (int attempt = 0; attempt < 2 && !Started(); ++attempt) {
            STARTUPINFOA startup{};
            startup.cb = sizeof startup;
            std::string commandLine = "\"" + program + "\"";
            if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                  nullptr, currentDirectory.c_str(), &startup, &info_)) {
                info_ = {};
                std::fprintf(stderr, "could not start %s: error %lu\n", program.c_str(),
                             ::GetLastError());
                ::Sleep(1000);
            }
        }
    }
    ~RunningProgram() {
        if (info_.hProcess != nullptr) {
            if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
                ::TerminateProcess(info_.hProcess, 99);
                ::WaitForSingleObject(info_.hProcess, 5000);
            }
            ::CloseHandle(info_.hProcess);
            ::CloseHandle(info_.hThread);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return info_.hProcess != nullptr; }
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Process() const { return info_.hProcess; }
    bool WaitForExit(DWORD limitMs = 30000) const {
        return ::WaitForSingleObject(info_.hProcess, limitMs) == WAIT_OBJECT_0;
    }

  private:
    PROCESS_INFORMATION info_{};
};

} // namespace testsupport
