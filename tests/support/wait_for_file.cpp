// Test tool: waits until a file exists, then exits 0. A conversion script that calls it stays
// running until the test lets it go, so the test can look at the window during a run.
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 64;
    }
    while (::GetFileAttributesA(argv[1]) == INVALID_FILE_ATTRIBUTES) {
        ::Sleep(20);
    }
    return 0;
}
