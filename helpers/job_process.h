#pragma once
// A process started in a job object of its own. Ending the job ends the process and everything
// it started; the job ends with its last handle, so a program that closes, or is killed, leaves
// none of them running.
#include "helpers/unique_handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace ZezirUra {

// Calls a function once, on a thread-pool thread, when a kernel object is signalled. Destroying
// it waits for a call under way, so nothing the function uses goes away beneath it.
class SignalNotice {
  public:
    SignalNotice(HANDLE object, std::function<void()> notice);
    ~SignalNotice();
    SignalNotice(const SignalNotice&) = delete;
    SignalNotice& operator=(const SignalNotice&) = delete;

  private:
    static void CALLBACK Signalled(void* context, BOOLEAN timedOut);

    std::function<void()> notice_;
    HANDLE wait_ = nullptr;
};

class JobProcess {
  public:
    JobProcess(UniqueHandle job, UniqueHandle process);
    ~JobProcess();
    JobProcess(const JobProcess&) = delete;
    JobProcess& operator=(const JobProcess&) = delete;

    bool Ended() const;
    void Wait() const;
    std::uint32_t ExitCode() const;
    // Ends the process and all it started, and waits until they are gone; false when the process
    // had ended by itself already.
    bool EndNow();
    // The notice comes on a thread-pool thread once the process has ended.
    void NotifyWhenEnded(std::function<void()> notice);

  private:
    UniqueHandle job_;
    UniqueHandle process_;
    std::unique_ptr<SignalNotice> notice_;
};

struct JobStart {
    std::unique_ptr<JobProcess> process; // null when it could not be started
    std::uint32_t error = 0;             // GetLastError of the failed start
};

// Starts the command line (never cut) with a new console shown in the given mode, in a job of
// its own. The process gets this program's environment with the given NAME=value variables
// added or replaced; one given as NAME= alone is removed.
JobStart StartInJob(const std::string& applicationPath, const std::string& commandLine,
                    std::uint16_t showMode, const std::vector<std::string>& variables = {});

// This program's environment with the given NAME=value variables added or replaced (NAME= alone
// removes it), as the UTF-16 block a new process takes.
std::wstring EnvironmentWith(const std::vector<std::string>& variables);

} // namespace ZezirUra
