#include "conversion/win32_conversion_platform.h"

#include "conversion/script_reason.h"
#include "conversion/target_naming.h"

#include "helpers/app_folder.h"
#include "helpers/folder_claim.h"
#include "helpers/job_process.h"
#include "helpers/path_parts.h"
#include "helpers/reason_file.h"
#include "helpers/reason_variable.h"
#include "helpers/stop_signal.h"
#include "helpers/stop_variable.h"
#include "helpers/system_error_text.h"
#include "helpers/unique_handle.h"
#include "helpers/wide_text.h"

#include <windows.h>

namespace conversion {
namespace {

using ZezirUra::Utf8Text;
using ZezirUra::WideText;

std::optional<DWORD> AttributesOf(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WideText(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return attributes;
}

std::uint64_t Ticks(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Start failures that a second try would meet again.
bool IsLastingStartError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return true;
    default:
        return false;
    }
}

class Win32RunningScript final : public RunningScript {
  public:
    Win32RunningScript(std::unique_ptr<ZezirUra::JobProcess> process,
                       std::unique_ptr<ZezirUra::ReasonFile> reason,
                       std::optional<ZezirUra::StopSignal> stop)
        : process_(std::move(process)), reason_(std::move(reason)), stop_(std::move(stop)) {}
    bool Ended() override { return process_->Ended(); }
    void Wait() override { process_->Wait(); }
    std::uint32_t ExitCode() override { return process_->ExitCode(); }
    bool EndNow() override { return process_->EndNow(); }
    void NotifyWhenEnded(std::function<void()> notice) override {
        process_->NotifyWhenEnded(std::move(notice));
    }
    std::string LeftReason() override { return reason_->Read(kMostReasonBytesRead); }
    void AskToStop() override {
        if (stop_) {
            stop_->Raise();
        }
    }

  private:
    std::unique_ptr<ZezirUra::JobProcess> process_;
    // Removed with the script run, read or not.
    std::unique_ptr<ZezirUra::ReasonFile> reason_;
    // Lives as long as the script run, so its name never comes to mean another run's.
    std::optional<ZezirUra::StopSignal> stop_;
};

std::string ParentFolder(const std::string& folder) {
    return ZezirUra::TrimTrailingBackslash(ZezirUra::FolderPart(folder));
}

} // namespace

SystemError DescribeSystemError(std::uint32_t code) {
    return {code, ZezirUra::SystemErrorText(code)};
}

Win32ConversionPlatform::Win32ConversionPlatform(std::string programFolder)
    : programFolder_(std::move(programFolder)) {}

Win32ConversionPlatform::Win32ConversionPlatform()
    : Win32ConversionPlatform(ZezirUra::AppFolder()) {}

bool Win32ConversionPlatform::FolderExists(const std::string& folder) {
    const auto attributes = AttributesOf(folder);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32ConversionPlatform::FileExists(const std::string& path) {
    const auto attributes = AttributesOf(path);
    return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void Win32ConversionPlatform::ListFolder(const std::string& pattern, const EntryVisitor& visit) {
    WIN32_FIND_DATAW found;
    const ZezirUra::UniqueFindHandle search(::FindFirstFileW(WideText(pattern).c_str(), &found));
    if (!search) {
        return;
    }
    do {
        visit(Utf8Text(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (::FindNextFileW(search.Get(), &found));
}

std::optional<SystemError> Win32ConversionPlatform::CreateFolder(const std::string& folder) {
    const std::wstring wideFolder = WideText(folder);
    if (::CreateDirectoryW(wideFolder.c_str(), nullptr)) {
        return std::nullopt;
    }
    DWORD error = ::GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) {
        const std::string parent = ParentFolder(folder);
        if (!parent.empty() && parent != folder) {
            if (auto parentFailure = CreateFolder(parent)) {
                return parentFailure;
            }
            if (::CreateDirectoryW(wideFolder.c_str(), nullptr)) {
                return std::nullopt;
            }
            error = ::GetLastError();
        }
    }
    if (error == ERROR_ALREADY_EXISTS && FolderExists(folder)) {
        return std::nullopt;
    }
    return DescribeSystemError(error);
}

std::string Win32ConversionPlatform::ProgramFolder() {
    return programFolder_;
}

std::string Win32ConversionPlatform::PathVariable() {
    const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring path(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(L"PATH", path.data(), size);
    path.resize(length < size ? length : 0);
    return Utf8Text(path);
}

std::string Win32ConversionPlatform::CommandInterpreter() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    return Utf8Text(std::wstring_view(folder, length < MAX_PATH ? length : 0)) + "\\cmd.exe";
}

ScriptStart Win32ConversionPlatform::StartScript(const std::string& program,
                                                 const std::string& commandLine) {
    // A reason file this program did not make for this run (one named in its own environment)
    // is never handed on: where none could be made, the script is told of none.
    auto reason = std::make_unique<ZezirUra::ReasonFile>();
    const std::string reasonVariable =
        std::string(ZezirUra::kReasonFileVariable) + "=" + reason->Path();
    // Likewise an event: without one of its own the script is told of none (an empty value
    // removes one named in this program's environment), and Stop lets it finish its image.
    std::optional<ZezirUra::StopSignal> stop = ZezirUra::StopSignal::Make(stopSignals_);
    const std::string stopVariable =
        std::string(ZezirUra::kStopEventVariable) + "=" + (stop ? stop->Name() : std::string());
    ZezirUra::JobStart start =
        ZezirUra::StartInJob(program, commandLine, SW_SHOWNORMAL,
                             {"IMAGE_TO_TIF_WATCHED=1", reasonVariable, stopVariable});
    ScriptStart script;
    if (start.process) {
        script.script = std::make_unique<Win32RunningScript>(std::move(start.process),
                                                             std::move(reason), std::move(stop));
    } else {
        script.error = DescribeSystemError(start.error);
        script.lasting = IsLastingStartError(start.error);
    }
    return script;
}

namespace {

class Win32FolderClaim final : public FolderClaim {
  public:
    explicit Win32FolderClaim(ZezirUra::UniqueFileHandle file) : file_(std::move(file)) {}

  private:
    ZezirUra::UniqueFileHandle file_;
};

} // namespace

FolderClaimStart Win32ConversionPlatform::ClaimFolder(const std::string& folder) {
    ZezirUra::FolderClaimStart start = ZezirUra::ClaimFolder(folder, std::string(kClaimFileName));
    FolderClaimStart claim;
    if (start.file) {
        claim.claim = std::make_unique<Win32FolderClaim>(std::move(start.file));
    } else {
        claim.heldElsewhere = start.heldElsewhere;
        claim.error = DescribeSystemError(start.error);
    }
    return claim;
}

std::optional<FileStamp> Win32ConversionPlatform::StampOf(const std::string& path) {
    const std::wstring widePath = WideText(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    stamp.created = Ticks(data.ftCreationTime);
    stamp.lastWritten = Ticks(data.ftLastWriteTime);
    // Opened for its attributes only, which no sharing mode refuses: a script writing the file
    // meanwhile is neither kept waiting nor refused. Where even that fails, the times and size
    // above still tell most writes.
    const ZezirUra::UniqueFileHandle file(
        ::CreateFileW(widePath.c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, 0, nullptr));
    if (!file) {
        return stamp;
    }
    BY_HANDLE_FILE_INFORMATION identity;
    if (::GetFileInformationByHandle(file.Get(), &identity)) {
        stamp.volume = identity.dwVolumeSerialNumber;
        stamp.fileIndex = (std::uint64_t{identity.nFileIndexHigh} << 32) | identity.nFileIndexLow;
    }
    FILE_BASIC_INFO basic;
    if (::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) {
        stamp.changed = static_cast<std::uint64_t>(basic.ChangeTime.QuadPart);
    }
    return stamp;
}

void Win32ConversionPlatform::RemoveFile(const std::string& path) {
    ::DeleteFileW(WideText(path).c_str());
}

} // namespace conversion
