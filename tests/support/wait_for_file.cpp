// Test tool: waits until a file exists, then exits 0. A conversion script that calls it stays
// running until the test lets it go, so the test can look at the window during a run. Usage:
// wait_for_file.exe <gate> [<file that gets its process id>].
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 64;
    }
    if (argc > 2) {
        // Written whole under another name first, so that a reader never sees half of it.
        const std::string part = std::string(argv[2]) + ".part";
        if (FILE* file = std::fopen(part.c_str(), "wb")) {
            std::fprintf(file, "%lu", ::GetCurrentProcessId());
            std::fclose(file);
            ::MoveFileExA(part.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
        }
    }
    while (::GetFileAttributesA(argv[1]) == INVALID_FILE_ATTRIBUTES) {
        ::Sleep(20);
    }
    return 0;
}
