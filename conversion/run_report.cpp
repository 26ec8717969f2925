#include "conversion/run_report.h"

#include <algorithm>

namespace conversion {

std::size_t RunReport::ConvertedCount() const {
    return static_cast<std::size_t>(
        std::count_if(sources.begin(), sources.end(),
                      [](const auto& s) { return s.status == SourceStatus::Converted; }));
}

bool RunReport::HasTrouble() const {
    return problem != RunProblem::None || ConvertedCount() != sources.size();
}

} // namespace conversion
