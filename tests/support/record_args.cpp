// Test tool: appends the arguments it was started with to a log, as UTF-8, one per line, each
// call closed by a line "--". Usage: record_args.exe <log> <arguments...>. It parses its own
// command line, so what it records is exactly what the caller passed.
#include "helpers/wide_arguments.h"
#include "helpers/wide_text.h"

#include <cstdio>
#include <string>
#include <vector>

int main() {
    const std::vector<std::wstring> arguments = ZezirUra::WideArguments();
    if (arguments.size() < 2) {
        return 64;
    }
    std::string record;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        record += ZezirUra::Utf8Text(arguments[i]) + "\n";
    }
    record += "--\n";
    FILE* log = ::_wfopen(arguments[1].c_str(), L"ab");
    if (log == nullptr) {
        return 65;
    }
    std::fwrite(record.data(), 1, record.size(), log);
    std::fclose(log);
    return 0;
}
