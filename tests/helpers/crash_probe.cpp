// Crashes on purpose with the converter's crash handler installed, in the main thread or (with
// the argument "thread") in another one: the test that starts it expects it gone at once with
// exit code 1.
#include "helpers/crash_exit.h"

#include <cstdint>
#include <cstring>
#include <thread>

namespace {

// An address the compiler cannot know to be null, so that the write is made and faults.
volatile std::uintptr_t nowhere = 0;

void WriteNowhere() {
    *reinterpret_cast<volatile int*>(nowhere) = 1;
}

} // namespace

int main(int argc, char** argv) {
    ZezirUra::EndProcessOnCrash("crash_probe");
    if (argc > 1 && std::strcmp(argv[1], "thread") == 0) {
        std::thread(WriteNowhere).join();
    } else {
        WriteNowhere();
    }
    return 0;
}
