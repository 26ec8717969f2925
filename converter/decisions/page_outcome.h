#pragma once
// What became of a document's pages, and the one reason a document with failed pages gives: the
// first failed page by number with its reason, the others by number, and how many were written.
#include "converter/decisions/conversion_failure.h"

#include <optional>
#include <vector>

namespace converter {

struct PageFailure {
    int page = 0;
    ConversionFailure failure;
};

struct PagesOutcome {
    int count = 0;
    int written = 0;
    // In page order.
    std::vector<PageFailure> failed;
};

// The document's failure, such as "page 7 of 12: its image data is damaged; 11 pages were
// converted"; nothing when no page failed.
std::optional<ConversionFailure> DocumentFailure(const PagesOutcome& outcome);

} // namespace converter
