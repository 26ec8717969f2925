#pragma once
// What the window tells the user after a run, in words a user understands.
#include "conversion/run_report.h"

#include <cstddef>
#include <string>
#include <vector>

namespace conversion {

// One line for the window's status line, such as "Converted 12 files into C:\maps\tarv_converted."
std::string StatusLine(const RunReport& report);

// The status line while script run number `index` (from 0) of `count` goes on, such as
// "Converting 3 of 12: sheet 1.png".
std::string ProgressLine(std::size_t index, std::size_t count, const std::string& source);

// While the user stops a run and `running` scripts go on: "Stopping after the current file..."
// for one, "Stopping after the 4 current files..." for four.
std::string StoppingLine(std::size_t running);

// The question before the running scripts are ended now, and the one when the window is closed
// during a run; both speak of the files being converted.
std::string EndNowQuestion(std::size_t running);
std::string CloseDuringRunQuestion(std::size_t running);

// Each thing that went wrong, with its file and reason; empty when nothing did.
std::vector<std::string> ProblemLines(const RunReport& report);

// What the list of problems is about, such as "Some images were not converted (4 of 5)."; empty
// when nothing went wrong.
std::string ProblemHeading(const RunReport& report);

// The heading and every problem, a line each, as a message box shows a run that converted nothing;
// empty when there are none.
std::string ProblemMessage(const RunReport& report);

} // namespace conversion
