#include "conversion/script_command.h"

#include "conversion/strip_quotes.h"

namespace conversion {
namespace {

bool IsAbsoluteFolder(std::string_view folder) {
    const bool driveRooted = folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\';
    const bool networkShare = folder.size() >= 2 && folder[0] == '\\' && folder[1] == '\\';
    return driveRooted || networkShare;
}

std::string InFolder(std::string folder, std::string_view name) {
    if (!folder.empty() && folder.back() != '\\') {
        folder += '\\';
    }
    folder += name;
    return folder;
}

} // namespace

std::optional<char> UnsafeBatchCharacter(std::string_view path) {
    for (const char c : path) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '%' || c == '"' || code < 0x20 || code == 0x7F) {
            return c;
        }
    }
    return std::nullopt;
}

std::string ScriptCommandLine(std::string_view commandInterpreter, std::string_view script,
                              std::string_view source, std::string_view target) {
    std::string line;
    line.reserve(commandInterpreter.size() + script.size() + source.size() + target.size() + 40);
    line += '"';
    line += commandInterpreter;
    line += "\" /d /e:ON /v:OFF /c \"\"";
    line += script;
    line += "\" \"";
    line += source;
    line += "\" \"";
    line += target;
    line += "\"\"";
    return line;
}

std::vector<std::string> ScriptCandidates(std::string_view programFolder,
                                          std::string_view pathVariable) {
    std::vector<std::string> candidates;
    // A program in a drive root has the folder "C:", which means that drive's root here.
    std::string program(programFolder);
    if (program.size() == 2 && program[1] == ':') {
        program += '\\';
    }
    if (IsAbsoluteFolder(program)) {
        candidates.push_back(InFolder(program, kScriptName));
    }
    while (!pathVariable.empty()) {
        const auto end = pathVariable.find(';');
        const std::string folder = StripQuotes(pathVariable.substr(0, end));
        if (IsAbsoluteFolder(folder)) {
            candidates.push_back(InFolder(folder, kScriptName));
        }
        if (end == std::string_view::npos) {
            break;
        }
        pathVariable.remove_prefix(end + 1);
    }
    return candidates;
}

} // namespace conversion
