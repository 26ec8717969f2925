// Which folder texts the settings remember: up to the longest path, counted as Windows counts it.
#include "conversion/remembered_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using conversion::kLongestRememberedFolder;
using conversion::Rememberable;

TEST(RememberedFolder, TextsUpToTheLongestPathAreRememberedCountedInUtf16Units) {
    const std::string map = "\xF0\x9F\x97\xBA"; // four bytes, two UTF-16 units
    const std::string cyrillic = "\xD0\xBA";    // two bytes, one unit
    struct Case {
        std::string text;
        bool remembered;
    };
    const Case cases[] = {
        {"", true},
        {std::string(kLongestRememberedFolder, 'm'), true},
        {std::string(kLongestRememberedFolder + 1, 'm'), false},
        // Spaces and enclosing quotes are not stored, so they do not count.
        {"  \"" + std::string(kLongestRememberedFolder, 'm') + "\"  ", true},
        {[&] {
             std::string text;
             for (std::size_t i = 0; i < kLongestRememberedFolder; ++i) {
                 text += cyrillic;
             }
             return text;
         }(),
         true},
        {[&] {
             std::string text = "m";
             for (std::size_t i = 0; i < kLongestRememberedFolder / 2; ++i) {
                 text += map;
             }
             return text;
         }(),
         true},
        {[&] {
             std::string text = "mm";
             for (std::size_t i = 0; i < kLongestRememberedFolder / 2; ++i) {
                 text += map;
             }
             return text;
         }(),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rememberable(c.text), c.remembered) << c.text.size() << " bytes";
    }
}

TEST(RememberedFolder, TheMessageSaysHowLongTheTextIsAndThatTheEarlierFolderStays) {
    EXPECT_EQ(conversion::NotRememberedMessage(" \"" + std::string(100000, 'm') + "\" "),
              "The image folder is not remembered for the next start: its text has 100000 "
              "characters, and no path on Windows has more than 32767. The folder remembered "
              "before stays in the settings.");
}

} // namespace
