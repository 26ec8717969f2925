// Peak memory of the program during a run of 300 files: starts the built program beside a quick
// script, types the folder into its folder field, clicks Convert, waits for the run to end and
// reads the process's peak working set before closing it.
#include <windows.h>

#include "bench/process_memory.h"
#include "bench/timing.h"
#include "helpers/app_folder.h"
#include "helpers/unique_handle.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

namespace {

using bench::MemoryOf;
using bench::MiB;

constexpr int kImages = 300;
constexpr const char* kCaption = "Image Converter for Velunor (Version 1.01)";

std::string FullPath(const std::string& path) {
    char full[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : path;
}

bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int CountFiles(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    const ZezirUra::UniqueFindHandle search(::FindFirstFileA(pattern.c_str(), &found));
    int count = 0;
    if (search) {
        do {
            count += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
        } while (::FindNextFileA(search.Get(), &found));
    }
    return count;
}

// Whether a process started by the program (a script's cmd.exe or its console) still runs.
bool HasChildProcess(DWORD parentId) {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return false;
    }
    const ZezirUra::UniqueHandle owned(snapshot);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more;
         more = ::Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parentId) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The bench programs and the program are built side by side: <build>/bench and <build>/program.
    const std::string program =
        argc > 1 ? std::string(argv[1])
                 : FullPath(ZezirUra::AppFolder() + "\\..\\program\\ImageConvertTarv.exe");
    if (!IsFile(program)) {
        std::printf("Memory: skipped, there is no program at %s yet\n", program.c_str());
        return 0;
    }

    const testsupport::TempFolder scratch;
    const std::string app = scratch.MakeFolder("app");
    const std::string images = scratch.MakeFolder("maps");
    const std::string copy = app + "\\ImageConvertTarv.exe";
    // The script writes an empty target, so that the targets in the output folder count the
    // finished script runs.
    if (!::CopyFileA(program.c_str(), copy.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot set up %s\n", app.c_str());
        return 1;
    }
    testsupport::WriteText(app + "\\image_to_tif.bat", "@type nul > \"%~2\"\r\n");
    for (int i = 0; i < kImages; ++i) {
        testsupport::WriteText(images + "\\sheet " + std::to_string(1000 + i) + ".png", "x");
    }

    testsupport::RunningProgram running(copy, app);
    HWND window = nullptr;
    if (running.Started()) {
        testsupport::WaitUntil(
            [&] {
                return (window = testsupport::FindTopLevel(running.Id(), "", kCaption)) != nullptr;
            },
            60000);
    }
    const HWND field = window ? testsupport::FindChild(window, "Edit") : nullptr;
    const HWND convert = window ? testsupport::FindChild(window, "Button", "Convert") : nullptr;
    if (!field || !convert) {
        std::fprintf(stderr, "Memory: no window \"%s\" with a folder field and a Convert button\n",
                     kCaption);
        return 1;
    }
    const SIZE_T idlePeak = MemoryOf(running.Process()).PeakWorkingSetSize;

    ::SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(images.c_str()));
    const bench::Stopwatch watch;
    // Posted, not sent: the click returns only when the run has ended.
    ::PostMessageA(convert, BM_CLICK, 0, 0);
    const std::string targets = images + "\\tarv_converted\\*.tif";
    const bool converted =
        testsupport::WaitUntil([&] { return CountFiles(targets) == kImages; }, 600000);
    // The last target is written just before its script ends; the run is over when no script
    // process is left and the button reads Convert again (it reads otherwise while a run lasts).
    const bool ended = converted && testsupport::WaitUntil(
                                        [&] {
                                            return !HasChildProcess(running.Id()) &&
                                                   testsupport::WindowText(convert) == "Convert";
                                        },
                                        30000);
    const double seconds = watch.Seconds();
    const PROCESS_MEMORY_COUNTERS after = MemoryOf(running.Process());

    ::PostMessageA(window, WM_CLOSE, 0, 0);
    const bool closed = running.WaitForExit(30000);
    if (!ended) {
        std::fprintf(stderr, "Memory: the run did not end (%d of %d targets written)\n",
                     CountFiles(targets), kImages);
        return 1;
    }
    std::printf("Memory: %d files converted in %.1f s\n", kImages, seconds);
    std::printf("  peak working set before the run %.1f MiB, after it %.1f MiB\n", MiB(idlePeak),
                MiB(after.PeakWorkingSetSize));
    std::printf("  working set at the end %.1f MiB, peak private bytes %.1f MiB\n",
                MiB(after.WorkingSetSize), MiB(after.PeakPagefileUsage));
    std::printf("Memory: peak working set during a %d-file run %.1f MiB%s\n", kImages,
                MiB(after.PeakWorkingSetSize), closed ? "" : " (the program did not close)");
    return 0;
}
