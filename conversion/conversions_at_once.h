#pragma once
// How many conversion scripts run at a time, as the settings file's "Conversions At Once" says.
#include <cstddef>
#include <string_view>

namespace conversion {

// More scripts at once than this would only fight over the processors and the disk.
inline constexpr std::size_t kMostConversionsAtOnce = 16;

// One rule for every value: a whole number from 1 up means that many at a time, and every
// number above kMostConversionsAtOnce (however many digits it has) means that most; anything
// else (nothing, 0, a sign, a fraction, a word) is no usable number and means 1, one after
// another. Spaces and tabs around the number do not matter.
std::size_t ConversionsAtOnceFrom(std::string_view value);

} // namespace conversion
