// Folder scan: the tool's collection of images against a bare FindFirstFileA/FindNextFileA loop
// over the same large folder. What the collection adds is the entry list, the extension test
// and the full path of each image. The folder is made beforehand from outside Wine, which
// creates files in a folder of many entries very slowly.
#include <windows.h>

#include "bench/timing.h"
#include "conversion/conversion_run.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/unique_handle.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::size_t CountEntriesBare(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const ZezirUra::UniqueFindHandle search(::FindFirstFileA((folder + "\\*.*").c_str(), &found));
    if (!search) {
        return 0;
    }
    std::size_t count = 0;
    do {
        ++count;
    } while (::FindNextFileA(search.Get(), &found));
    return count;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_folder_scan <folder> [runs]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;

    conversion::Win32ConversionPlatform platform(folder);
    std::size_t images = conversion::CollectImages(folder, platform).size(); // warms both up
    std::size_t entries = CountEntriesBare(folder);
    std::printf("Folder scan: %zu entries, %zu of them images, %d runs each\n", entries, images,
                runs);
    std::fflush(stdout);
    // The platform's listing alone is timed too: it shows which part of the collection costs.
    std::vector<double> tool, bare, listing;
    for (int run = 0; run < runs; ++run) {
        // The order rotates, so that a slow spell of the machine falls on every side alike.
        for (int side = 0; side < 3; ++side) {
            const bench::Stopwatch watch;
            switch ((side + run) % 3) {
            case 0:
                images = conversion::CollectImages(folder, platform).size();
                tool.push_back(watch.Seconds());
                break;
            case 1:
                entries = CountEntriesBare(folder);
                bare.push_back(watch.Seconds());
                break;
            default:
                platform.ListFolder(folder + "\\*.*", [](std::string_view, bool) {});
                listing.push_back(watch.Seconds());
                break;
            }
        }
    }
    bench::PrintRuns("tool (s)", tool);
    bench::PrintRuns("bare (s)", bare);
    bench::PrintRuns("list (s)", listing);
    std::printf("  the platform's entry list alone: %.3f of the bare loop's time\n",
                bench::Median(listing) / bench::Median(bare));
    bench::PrintRatio("Folder scan", tool, bare, 1.05);
    return 0;
}
