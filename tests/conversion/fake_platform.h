#pragma once
// A conversion platform made of plain data: folders with their entries, files that exist, and a
// record of every folder made and every script run.
#include "conversion/conversion_platform.h"
#include "helpers/text_routines.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace conversion::testing {

struct FolderEntry {
    std::string name;
    bool isDirectory = false;
};

class FakePlatform final : public ConversionPlatform {
  public:
    std::map<std::string, std::vector<FolderEntry>> folders; // by scan pattern's folder
    std::set<std::string> files;
    std::string programFolder = "C:\\Tools";
    std::string path = "C:\\Windows\\system32;C:\\Windows";
    std::map<std::string, ScriptRun> outcomes; // by source path; default: started, exit 0
    std::optional<SystemError> createFailure;

    std::vector<std::string> created;
    std::vector<std::string> patterns;
    std::vector<std::string> commandLines;
    int messagePasses = 0;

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
    void ProcessPendingMessages() override { ++messagePasses; }
    std::string ProgramFolder() override { return programFolder; }
    std::string PathVariable() override { return path; }
    std::string CommandInterpreter() override { return "C:\\Windows\\system32\\cmd.exe"; }
    ScriptRun Run(const std::string& program, const std::string& commandLine) override {
        EXPECT_EQ(program, CommandInterpreter());
        commandLines.push_back(commandLine);
        for (const auto& [source, outcome] : outcomes) {
            if (commandLine.find("\"" + source + "\"") != std::string::npos) {
                return outcome;
            }
        }
        return {true, 0, {}};
    }
};

} // namespace conversion::testing
