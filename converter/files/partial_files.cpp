#include "converter/files/partial_files.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>
#include <thread>

#include "converter/files/utf8_files.h"

#ifdef _WIN32
#include <windows.h>

#include "helpers/system_error_text.h"
#include "helpers/unique_handle.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace converter {
namespace {

namespace fs = std::filesystem;

// Another conversion's replace, or a virus scanner's look at a new file, holds a target for a
// moment: a replace that finds it held is tried again for this long.
constexpr auto kReplacePatience = std::chrono::milliseconds(2000);
constexpr auto kReplacePause = std::chrono::milliseconds(50);
// Tags tried before creating gives up: each one is new, so only a folder full of partial files
// would ever need a second.
constexpr int kCreateTries = 16;

std::uint32_t RandomTag() {
    static std::mt19937 generator = [] {
        std::random_device device;
        const auto now =
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return std::mt19937(device() ^ now);
    }();
    return static_cast<std::uint32_t>(generator());
}

#ifdef _WIN32

std::uint32_t ThisProcess() {
    return GetCurrentProcessId();
}

std::uint64_t TicksOf(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Whether the process that named the partial file at PATH may still be running. Windows gives a
// process number to a new process soon after the old one ended (Wine's restarted server the same
// numbers at once), so a running process that started after the file was made is another one.
bool ProcessRunning(std::uint32_t process, const std::string& path) {
    const ZezirUra::UniqueHandle handle(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
    if (!handle) {
        // A process of another user is running all the same; a process that is gone is no
        // parameter any more.
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD exitCode = 0;
    if (GetExitCodeProcess(handle.Get(), &exitCode) && exitCode != STILL_ACTIVE) {
        return false;
    }
    FILETIME started{}, exited{}, kernel{}, user{};
    WIN32_FILE_ATTRIBUTE_DATA file{};
    if (!GetProcessTimes(handle.Get(), &started, &exited, &kernel, &user) ||
        !GetFileAttributesExW(PathOf(path).c_str(), GetFileExInfoStandard, &file)) {
        return true;
    }
    return TicksOf(started) <= TicksOf(file.ftCreationTime);
}

WriteFailureFacts FactsOf(WriteStep step, DWORD code) {
    return {step, CauseOfWindowsError(code), false, ZezirUra::SystemErrorText(code)};
}

// Whether another process has the file open without letting it be deleted (which a replace does).
bool HeldElsewhere(const std::string& path) {
    const ZezirUra::UniqueFileHandle probe(CreateFileW(
        PathOf(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !probe && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The names in the folder that may be partial files, the system filtering them.
template <typename Each> void EachPartialName(const std::string& folder, Each each) {
    WIN32_FIND_DATAW found;
    const ZezirUra::UniqueFindHandle search(
        FindFirstFileW((PathOf(folder) / L"*.~converting*").c_str(), &found));
    if (!search) {
        return;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            each(TextOf(fs::path(found.cFileName)));
        }
    } while (FindNextFileW(search.Get(), &found));
}

// Removes a partial file unless a process holds it: the claim and GDAL's own handle share
// reading and writing but not deleting, so a live conversion's file cannot be deleted.
void RemoveUnheld(const std::string& path) {
    DeleteFileW(PathOf(path).c_str());
}

#else

std::uint32_t ThisProcess() {
    return static_cast<std::uint32_t>(getpid());
}

bool ProcessRunning(std::uint32_t process, const std::string& /*path*/) {
    return kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

WriteFailureFacts FactsOf(WriteStep step, int code) {
    return {step, CauseOfErrno(code), false, std::strerror(code)};
}

template <typename Each> void EachPartialName(const std::string& folder, Each each) {
    std::error_code error;
    for (fs::directory_iterator entry(PathOf(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = TextOf(entry->path().filename());
        if (name.find(".~converting") != std::string::npos) {
            each(name);
        }
    }
}

// A live conversion holds a lock on its partial file for its whole life.
void RemoveUnheld(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return;
    }
    if (flock(file, LOCK_EX | LOCK_NB) == 0) {
        unlink(path.c_str());
    }
    close(file);
}

#endif

// Whether a running conversion of another process writes a partial file of the same target.
bool AnotherConversionWriting(const TargetFiles& files) {
    const std::string folder = FolderOf(files.target);
    const std::string stem = TextOf(PathOf(files.worldFile).stem()) + ".~converting";
    bool writing = false;
    EachPartialName(folder, [&](const std::string& name) {
        const auto partial = ParsePartialName(name);
        writing =
            writing || (partial && name.starts_with(stem) && partial->process &&
                        *partial->process != ThisProcess() &&
                        ProcessRunning(*partial->process, TextOf(PathOf(folder) / PathOf(name))));
    });
    return writing;
}

} // namespace

PartialFileClaim::PartialFileClaim(const std::string& target) {
    for (int attempt = 0; attempt < kCreateTries && !claimed_; ++attempt) {
        files_ = TargetFilesFor(target, ThisProcess(), RandomTag());
#ifdef _WIN32
        // Shared for reading and writing, so that GDAL's library opens it too; never for
        // deleting, so that no other conversion's cleanup removes it while it is written.
        HANDLE file = CreateFileW(PathOf(files_.partial).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            hold_ = file;
            claimed_ = true;
        } else if (const DWORD code = GetLastError(); code != ERROR_FILE_EXISTS) {
            failure_ = FactsOf(WriteStep::Create, code);
            return;
        }
#else
        const int file = open(files_.partial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file >= 0) {
            flock(file, LOCK_EX);
            hold_ = file;
            claimed_ = true;
        } else if (const int code = errno; code != EEXIST) {
            failure_ = FactsOf(WriteStep::Create, code);
            return;
        }
#endif
    }
    if (!claimed_) {
        failure_ = {WriteStep::Create, SystemCause::Other, false,
                    "every name tried for its partial file exists"};
    }
}

void PartialFileClaim::Release() {
#ifdef _WIN32
    if (hold_ != nullptr) {
        CloseHandle(hold_);
        hold_ = nullptr;
    }
#else
    if (hold_ >= 0) {
        close(hold_);
        hold_ = -1;
    }
#endif
}

PartialFileClaim::~PartialFileClaim() {
    Release();
    if (claimed_) {
        std::error_code error;
        fs::remove(PathOf(files_.partial), error);
        fs::remove(PathOf(files_.partialWorldFile), error);
    }
}

std::optional<WriteFailureFacts> PartialFileClaim::PutIntoPlace(bool worldFileWanted) {
    // The rename needs the file let go of; until it is renamed, the process that named it is
    // running, which keeps every other conversion's cleanup off it.
    Release();
    const auto move = [](const std::string& from,
                         const std::string& to) -> std::optional<WriteFailureFacts> {
        const auto giveUp = std::chrono::steady_clock::now() + kReplacePatience;
        for (;;) {
#ifdef _WIN32
            // A rename that replaces the earlier file, and reaches the disk before we report
            // success.
            if (MoveFileExW(PathOf(from).c_str(), PathOf(to).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                return std::nullopt;
            }
            const DWORD code = GetLastError();
            WriteFailureFacts facts = FactsOf(WriteStep::Replace, code);
            // Windows says "access denied" of a target that another program holds open as well
            // as of a read-only one.
            if (code == ERROR_ACCESS_DENIED && HeldElsewhere(to)) {
                facts.cause = SystemCause::Locked;
            }
            const bool held = facts.cause == SystemCause::Locked;
#else
            if (rename(from.c_str(), to.c_str()) == 0) {
                return std::nullopt;
            }
            WriteFailureFacts facts = FactsOf(WriteStep::Replace, errno);
            const bool held = facts.cause == SystemCause::Locked;
#endif
            if (!held || std::chrono::steady_clock::now() >= giveUp) {
                return facts;
            }
            std::this_thread::sleep_for(kReplacePause);
        }
    };
    if (auto failure = move(files_.partial, files_.target)) {
        failure->anotherConversionWriting = AnotherConversionWriting(files_);
        return failure;
    }
    if (!worldFileWanted) {
        return std::nullopt;
    }
    // A world file left from an earlier conversion would misplace a target that has none.
    std::error_code error;
    fs::remove(PathOf(files_.worldFile), error);
    if (fs::exists(PathOf(files_.partialWorldFile), error)) {
        if (auto failure = move(files_.partialWorldFile, files_.worldFile)) {
            failure->systemWords = "its world file: " + failure->systemWords;
            return failure;
        }
    }
    return std::nullopt;
}

void RemoveLeftPartialFiles(const std::string& folder) {
    EachPartialName(folder, [&folder](const std::string& name) {
        const auto partial = ParsePartialName(name);
        const std::string path = TextOf(PathOf(folder) / PathOf(name));
        if (!partial || (partial->process && ProcessRunning(*partial->process, path))) {
            return;
        }
        RemoveUnheld(path);
    });
}

std::optional<std::uint64_t> FreeBytes(const std::string& folder) {
#ifdef _WIN32
    ULARGE_INTEGER free{};
    if (!GetDiskFreeSpaceExW(PathOf(folder).c_str(), &free, nullptr, nullptr)) {
        return std::nullopt;
    }
    return free.QuadPart;
#else
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0) {
        return std::nullopt;
    }
    return std::uint64_t{disk.f_bavail} * disk.f_frsize;
#endif
}

} // namespace converter
