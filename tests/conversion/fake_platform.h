#pragma once
// A conversion platform made of plain data: folders with their entries, files that exist, and a
// record of every folder made and every script run.
#include "conversion/conversion_platform.h"
#include "helpers/path_parts.h"
#include "helpers/text_routines.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace conversion::testing {

// What a script run does when the fake starts it.
struct Outcome {
    bool started = true;
    std::uint32_t exitCode = 0;
    SystemError error;        // when not started
    bool lasting = true;      // a failed start would fail again
    int failedStarts = 0;     // this many starts fail (with `error`) before one succeeds
    bool writesTarget = true; // when it starts: a hanging script leaves it half made
    bool hangs = false;       // runs until it is ended
    // It writes by copying the same result over the target as before: the identity, size and
    // times stay those of the earlier target, and only the change time moves.
    bool copiesOverTarget = false;
    // What it leaves in the file offered for the reason of a failure.
    std::string leftReason = {};
    // A hanging script that ends by itself, with its exit code, once asked to stop.
    bool stopsWhenAsked = false;
};

struct FolderEntry {
    std::string name;
    bool isDirectory = false;
};

// A script of the fake platform. One that hangs runs until it is ended, or until a test lets it
// finish by itself; either way its notice comes, as the system's would when the process ends.
class FakeScript final : public RunningScript {
  public:
    FakeScript(int& live, std::set<FakeScript*>& hanging, Outcome outcome)
        : live_(live), hanging_(hanging), outcome_(outcome) {
        ++live_;
        if (outcome_.hangs) {
            hanging_.insert(this);
        }
    }
    ~FakeScript() override {
        // A script dropped unended is ended quietly: its owner no longer waits for a notice.
        notice_ = nullptr;
        End();
    }
    bool Ended() override { return !outcome_.hangs || ended_; }
    void Wait() override {
        if (!Ended()) {
            ADD_FAILURE() << "waits for a script that never ends";
        }
    }
    std::uint32_t ExitCode() override { return ended_ ? exitCode_ : outcome_.exitCode; }
    // Like the system's, it leaves a script that has ended already, and its exit code, alone.
    bool EndNow() override {
        if (Ended()) {
            return false;
        }
        exitCode_ = 1;
        End();
        return true;
    }
    void NotifyWhenEnded(std::function<void()> notice) override {
        if (Ended()) {
            notice();
        } else {
            notice_ = std::move(notice);
        }
    }
    std::string LeftReason() override {
        if (!Ended()) {
            ADD_FAILURE() << "reads the reason of a script that has not ended";
        }
        return outcome_.leftReason;
    }
    void AskToStop() override {
        ++timesAskedToStop;
        if (outcome_.stopsWhenAsked) {
            Finish();
        }
    }
    int timesAskedToStop = 0;
    // A hanging script ends by itself, with its outcome's exit code.
    void Finish() {
        exitCode_ = outcome_.exitCode;
        End();
    }

  private:
    void End() {
        if (ended_) {
            return;
        }
        ended_ = true;
        --live_;
        hanging_.erase(this);
        if (notice_) {
            notice_();
        }
    }
    int& live_;
    std::set<FakeScript*>& hanging_;
    Outcome outcome_;
    std::uint32_t exitCode_ = 0;
    bool ended_ = false;
    std::function<void()> notice_;
};

// The claims of the fake platforms of one test, like the file system's: shared by every copy.
class FakeClaim final : public FolderClaim {
  public:
    FakeClaim(std::shared_ptr<std::set<std::string>> claimed, std::string folder)
        : claimed_(std::move(claimed)), folder_(std::move(folder)) {
        claimed_->insert(folder_);
    }
    ~FakeClaim() override { claimed_->erase(folder_); }

  private:
    std::shared_ptr<std::set<std::string>> claimed_;
    std::string folder_;
};

class FakePlatform final : public ConversionPlatform {
  public:
    // Folders claimed by a run; another platform may share its own with this one.
    std::shared_ptr<std::set<std::string>> claimed = std::make_shared<std::set<std::string>>();
    std::optional<SystemError> claimFailure;
    std::map<std::string, std::vector<FolderEntry>> folders; // by scan pattern's folder
    std::set<std::string> files;
    std::string programFolder = "C:\\Tools";
    std::string path = "C:\\Windows\\system32;C:\\Windows";
    std::map<std::string, Outcome> outcomes; // by source path; default: exit 0, target written
    std::optional<SystemError> createFailure;
    std::map<std::string, FileStamp> written; // the files scripts wrote, with their stamps

    std::vector<std::string> created;
    std::vector<std::string> patterns;
    std::vector<std::string> commandLines;
    std::vector<std::string> removed;
    int liveScripts = 0;                  // scripts started and not yet ended
    std::set<FakeScript*> hangingScripts; // of those, the ones that wait to be finished or ended

    // Lets every hanging script finish by itself.
    void FinishHangingScripts() {
        for (FakeScript* script : std::set(hangingScripts)) {
            script->Finish();
        }
    }

    // Like the system, a folder is found with or without its trailing backslash.
    bool FolderExists(const std::string& folder) override {
        return folders.count(folder) != 0 || folders.count(ZezirUra::TrimFolderName(folder)) != 0;
    }
    bool FileExists(const std::string& file) override { return files.count(file) != 0; }
    void ListFolder(const std::string& pattern, const EntryVisitor& visit) override {
        patterns.push_back(pattern);
        const auto folder = folders.find(pattern.substr(0, pattern.size() - 4)); // drop "\*.*"
        if (folder != folders.end()) {
            for (const FolderEntry& entry : folder->second) {
                visit(entry.name, entry.isDirectory);
            }
        }
    }
    std::optional<SystemError> CreateFolder(const std::string& folder) override {
        created.push_back(folder);
        return createFailure;
    }
    std::string ProgramFolder() override { return programFolder; }
    std::string PathVariable() override { return path; }
    std::string CommandInterpreter() override { return "C:\\Windows\\system32\\cmd.exe"; }
    ScriptStart StartScript(const std::string& program, const std::string& commandLine) override {
        EXPECT_EQ(program, CommandInterpreter());
        commandLines.push_back(commandLine);
        Outcome outcome;
        for (auto& [source, given] : outcomes) {
            if (commandLine.find("\"" + source + "\"") != std::string::npos) {
                if (given.failedStarts > 0) {
                    --given.failedStarts;
                    return {nullptr, given.error, given.lasting};
                }
                outcome = given;
            }
        }
        if (!outcome.started) {
            return {nullptr, outcome.error, outcome.lasting};
        }
        if (outcome.writesTarget) {
            // The line ends with "<target>"": the target is the last quoted path.
            const std::size_t start = commandLine.rfind("\" \"") + 3;
            Write(commandLine.substr(start, commandLine.size() - 2 - start),
                  outcome.copiesOverTarget);
        }
        return {std::make_unique<FakeScript>(liveScripts, hangingScripts, outcome), {}, false};
    }
    // Like the system, names that differ in letter case or a doubled backslash are one folder.
    FolderClaimStart ClaimFolder(const std::string& folder) override {
        if (claimFailure) {
            return {nullptr, false, *claimFailure};
        }
        const std::string name = ZezirUra::UpperText(ZezirUra::WithoutDoubledBackslashes(folder));
        if (claimed->count(name) != 0) {
            return {nullptr, true, {32, "The process cannot access the file"}};
        }
        return {std::make_unique<FakeClaim>(claimed, name), false, {}};
    }
    std::optional<FileStamp> StampOf(const std::string& file) override {
        const auto found = written.find(file);
        return found != written.end() ? std::optional(found->second) : std::nullopt;
    }
    // A file made anew, as an earlier run would have left it.
    FileStamp NewFile() {
        clock_ += 10'000'000;
        return {1, ++files_, 100, clock_, clock_, clock_};
    }
    void RemoveFile(const std::string& file) override {
        removed.push_back(file);
        written.erase(file);
    }

  private:
    void Write(const std::string& file, bool copiesOver) {
        const auto earlier = written.find(file);
        if (copiesOver && earlier != written.end()) {
            earlier->second.changed = clock_ += 10'000'000;
        } else {
            written[file] = NewFile();
        }
    }
    std::uint64_t clock_ = 100'000'000'000; // a second on for each file written
    std::uint64_t files_ = 0;
};

} // namespace conversion::testing
