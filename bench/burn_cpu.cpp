// Benchmark tool: a stand-in for a conversion that keeps one processor busy. It does a fixed
// amount of arithmetic (so that two at once on two cores take the time of one), then makes its
// target. Usage: burn_cpu.exe <millions of steps> <target>.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        return 64;
    }
    const std::uint64_t steps = std::strtoull(argv[1], nullptr, 10) * 1'000'000ULL;
    // A chain of dependent steps the compiler cannot fold away.
    volatile std::uint64_t state = 88172645463325252ULL;
    for (std::uint64_t i = 0; i < steps; ++i) {
        std::uint64_t x = state;
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        state = x;
    }
    FILE* target = std::fopen(argv[2], "wb");
    if (target == nullptr) {
        return 65;
    }
    std::fprintf(target, "%llu", static_cast<unsigned long long>(state));
    std::fclose(target);
    return 0;
}
