#pragma once
// The conversion run's platform on Windows: the -A calls, which see UTF-8 through the manifest.
#include "conversion/conversion_platform.h"
#include "helpers/run_and_wait.h"

namespace conversion {

class Win32ConversionPlatform final : public ConversionPlatform {
  public:
    // The program folder is where the script is looked for first; tests name a folder of their own.
    explicit Win32ConversionPlatform(std::string programFolder,
                                     ZezirUra::ProcessWait wait = ZezirUra::WaitBlocking);
    Win32ConversionPlatform();

    bool FolderExists(const std::string& folder) override;
    bool FileExists(const std::string& path) override;
    void ListFolder(const std::string& pattern, const EntryVisitor& visit) override;
    std::optional<SystemError> CreateFolder(const std::string& folder) override;
    void ProcessPendingMessages() override;
    std::string ProgramFolder() override;
    std::string PathVariable() override;
    std::string CommandInterpreter() override;
    ScriptRun Run(const std::string& program, const std::string& commandLine) override;

  private:
    std::string programFolder_;
    ZezirUra::ProcessWait wait_;
};

SystemError DescribeSystemError(std::uint32_t code);

} // namespace conversion
