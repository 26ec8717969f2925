#include "conversion/conversions_at_once.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using conversion::ConversionsAtOnceFrom;

TEST(ConversionsAtOnce, EveryNumberAbove16Means16AndEveryUnusableValueMeans1) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"1", 1},
        {"2", 2},
        {"16", 16},
        {"17", 16},
        {"999", 16},
        {"1001", 16},
        {"4294967297", 16}, // past 32 bits: no wrap-around to a small number
        {std::string(100, '9'), 16},
        {"\t 4 ", 4},
        {"0016", 16},
        {"", 1},
        {"   ", 1},
        {"0", 1},
        {"000", 1},
        {"-3", 1},
        {"+3", 1},
        {"2x", 1},
        {"2.5", 1},
        {"1 000", 1},
        {"many", 1},
    };
    for (const auto& [value, atOnce] : cases) {
        EXPECT_EQ(ConversionsAtOnceFrom(value), atOnce) << '"' << value << '"';
    }
}

} // namespace
