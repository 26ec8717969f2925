// Imports a function that came with Windows 8, so that the import check has one to refuse.
#include <windows.h>

int main() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return static_cast<int>(now.dwLowDateTime & 1);
}
