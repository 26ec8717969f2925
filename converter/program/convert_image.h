#pragma once
// One image converted: the whole road from the arguments to the target renamed into place.
#include "converter/program/arguments.h"

#include <iosfwd>
#include <string>

namespace converter {

inline constexpr int kConverted = 0;
inline constexpr int kFailed = 1;
inline constexpr int kWrongArguments = 2;

// Says on out what it converts; on a failure one line on err. Returns the exit code.
int ConvertImage(const Arguments& arguments, const std::string& programFolder, std::ostream& out,
                 std::ostream& err);

} // namespace converter
