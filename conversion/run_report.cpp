#include "conversion/run_report.h"

#include <algorithm>

namespace conversion {

std::size_t RunReport::ConvertedCount() const {
    return static_cast<std::size_t>(
        std::count_if(sources.begin(), sources.end(),
                      [](const auto& s) { return s.status == SourceStatus::Converted; }));
}

std::size_t RunReport::ConvertedPages() const {
    std::size_t pages = 0;
    for (const SourceResult& source : sources) {
        if (source.status == SourceStatus::Converted) {
            pages += source.pageCount == 0 ? 1 : source.pagesWritten;
        }
    }
    return pages;
}

std::size_t RunReport::FailedCount() const {
    return static_cast<std::size_t>(
        std::count_if(sources.begin(), sources.end(), [](const auto& s) {
            return s.status != SourceStatus::Converted && s.status != SourceStatus::Ended;
        }));
}

std::size_t RunReport::NotConvertedCount() const {
    return imagesFound - ConvertedCount() - FailedCount();
}

bool RunReport::HasTrouble() const {
    return problem != RunProblem::None || ConvertedCount() != sources.size();
}

} // namespace conversion
