/*
 * Condenses the outcome of all pages into one line of text, relying on the failures being in page
 * order so that the first one supplies the reason. Only that page's detail is passed on.
 */
#include "converter/decisions/page_outcome.h"

#include <string>

namespace converter {
namespace {

// The failed pages named after the first one; a long list is cut, as the window shows one line.
constexpr std::size_t kMostPagesNamed = 5;

std::string Pages(int count) {
    return std::to_string(count) + (count == 1 ? " page" : " pages");
}

} // namespace

std::optional<ConversionFailure> DocumentFailure(const PagesOutcome& outcome) {
    if (outcome.failed.empty()) {
        return std::nullopt;
    }
    const PageFailure& first = outcome.failed.front();
    const std::string count = std::to_string(outcome.count);
    // Pages 2 and 5 failing out of 12 gives "page 2 of 12: (its reason); page 5 failed too; 10
    // pages of 12 were converted".
    std::string reason =
        "page " + std::to_string(first.page) + " of " + count + ": " + first.failure.reason;
    if (outcome.failed.size() > 1) {
        reason += outcome.failed.size() == 2 ? "; page " : "; pages ";
        for (std::size_t i = 1; i < outcome.failed.size() && i <= kMostPagesNamed; ++i) {
            reason += (i > 1 ? ", " : "") + std::to_string(outcome.failed[i].page);
        }
        // With 8 failures the first is told with its reason, five more by number, and the
        // remaining 2 as "and 2 more".
        if (outcome.failed.size() - 1 > kMostPagesNamed) {
            reason +=
                " and " + std::to_string(outcome.failed.size() - 1 - kMostPagesNamed) + " more";
        }
        reason += " failed too";
    }
    reason += "; " + (outcome.written == 0
                          ? std::string("no page was converted")
                          : Pages(outcome.written) + " of " + count +
                                (outcome.written == 1 ? " was" : " were") + " converted");
    return ConversionFailure{reason, first.failure.detail};
}

} // namespace converter
