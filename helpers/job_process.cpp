#include "helpers/job_process.h"

#include "helpers/console_process.h"
#include "helpers/wide_text.h"

#include <cwctype>

namespace ZezirUra {
namespace {

// The name of a NAME=value entry; entries such as "=C:=C:\x" keep their leading '='.
std::wstring NameOf(std::wstring_view entry) {
    std::wstring name(entry.substr(0, entry.find(L'=', 1)));
    for (wchar_t& c : name) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    return name;
}

UniqueHandle MakeJob() {
    UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                       sizeof limits)) {
            job.Reset(nullptr);
        }
    }
    return job;
}

} // namespace

SignalNotice::SignalNotice(HANDLE object, std::function<void()> notice)
    : notice_(std::move(notice)) {
    if (!::RegisterWaitForSingleObject(&wait_, object, Signalled, this, INFINITE,
                                       WT_EXECUTEONLYONCE)) {
        wait_ = nullptr;
    }
}

SignalNotice::~SignalNotice() {
    if (wait_ != nullptr) {
        ::UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
    }
}

void CALLBACK SignalNotice::Signalled(void* context, BOOLEAN) {
    try {
        static_cast<SignalNotice*>(context)->notice_();
    } catch (...) {
        // A thread-pool thread has no one to tell; the notice is lost, never the program.
    }
}

JobProcess::JobProcess(UniqueHandle job, UniqueHandle process)
    : job_(std::move(job)), process_(std::move(process)) {}

JobProcess::~JobProcess() {
    // The notice goes before the handle it waits on.
    notice_.reset();
}

bool JobProcess::Ended() const {
    return ::WaitForSingleObject(process_.Get(), 0) != WAIT_TIMEOUT;
}

void JobProcess::Wait() const {
    ::WaitForSingleObject(process_.Get(), INFINITE);
}

std::uint32_t JobProcess::ExitCode() const {
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

bool JobProcess::EndNow() {
    if (Ended()) {
        return false;
    }
    constexpr UINT kEndedCode = 1;
    if (job_) {
        ::TerminateJobObject(job_.Get(), kEndedCode);
    } else {
        ::TerminateProcess(process_.Get(), kEndedCode);
    }
    // Termination is asynchronous: the process and its files are released once it is gone.
    constexpr DWORD kLongestEnd = 10000;
    ::WaitForSingleObject(process_.Get(), kLongestEnd);
    return true;
}

void JobProcess::NotifyWhenEnded(std::function<void()> notice) {
    notice_.reset();
    notice_ = std::make_unique<SignalNotice>(process_.Get(), std::move(notice));
}

std::wstring EnvironmentWith(const std::vector<std::string>& variables) {
    std::vector<std::wstring> added;
    for (const std::string& variable : variables) {
        added.push_back(WideText(variable));
    }
    std::wstring block;
    if (wchar_t* current = ::GetEnvironmentStringsW()) {
        for (const wchar_t* entry = current; *entry != L'\0';) {
            const std::wstring_view text(entry);
            bool replaced = false;
            for (const std::wstring& variable : added) {
                replaced = replaced || NameOf(variable) == NameOf(text);
            }
            if (!replaced) {
                block.append(text).push_back(L'\0');
            }
            entry += text.size() + 1;
        }
        ::FreeEnvironmentStringsW(current);
    }
    for (const std::wstring& variable : added) {
        // A variable the program does not want a child to inherit goes with no value.
        if (!variable.empty() && variable.back() != L'=') {
            block.append(variable).push_back(L'\0');
        }
    }
    block.push_back(L'\0');
    return block;
}

JobStart StartInJob(const std::string& applicationPath, const std::string& commandLine,
                    std::uint16_t showMode, const std::vector<std::string>& variables) {
    std::wstring environment = EnvironmentWith(variables);
    // Suspended until it is in its job, so that nothing it starts escapes.
    ConsoleProcess started =
        StartConsoleProcess(applicationPath, commandLine, showMode, CREATE_SUSPENDED, &environment);
    JobStart start;
    if (!started.process) {
        start.error = started.error;
        return start;
    }
    UniqueHandle job = MakeJob();
    // Where the system allows no job (an old Windows inside a job of its own), the process still
    // runs; ending it then ends the process alone.
    if (job && !::AssignProcessToJobObject(job.Get(), started.process.Get())) {
        job.Reset(nullptr);
    }
    ::ResumeThread(started.thread.Get());
    start.process = std::make_unique<JobProcess>(std::move(job), std::move(started.process));
    return start;
}

} // namespace ZezirUra
