#pragma once
// The conversion run's platform on Windows. Paths travel as UTF-8 in the program and as UTF-16 in
// every call, so a name of any characters arrives whatever the system's ANSI code page.
#include "conversion/conversion_platform.h"

#include <string>

namespace conversion {

class Win32ConversionPlatform final : public ConversionPlatform {
  public:
    // The program folder is where the script is looked for first; tests name a folder of their own.
    explicit Win32ConversionPlatform(std::string programFolder);
    Win32ConversionPlatform();

    bool FolderExists(const std::string& folder) override;
    bool FileExists(const std::string& path) override;
    void ListFolder(const std::string& pattern, const EntryVisitor& visit) override;
    std::optional<SystemError> CreateFolder(const std::string& folder) override;
    std::string ProgramFolder() override;
    std::string PathVariable() override;
    std::string CommandInterpreter() override;
    // Each script runs in a job of its own, and learns from IMAGE_TO_TIF_WATCHED=1 that this
    // program watches it and reports its failures, so it need not keep its console open. The
    // file for its reason is named in TARV_REASON_FILE, and the event that Stop sets in
    // TARV_STOP_EVENT.
    ScriptStart StartScript(const std::string& program, const std::string& commandLine) override;
    // A file in the folder opened by this process alone, removed by the system when it closes.
    FolderClaimStart ClaimFolder(const std::string& folder) override;
    std::optional<FileStamp> StampOf(const std::string& path) override;
    void RemoveFile(const std::string& path) override;

  private:
    std::string programFolder_;
    // Counts the stop events made, which the events' names tell apart.
    std::uint64_t stopSignals_ = 0;
};

SystemError DescribeSystemError(std::uint32_t code);

} // namespace conversion
