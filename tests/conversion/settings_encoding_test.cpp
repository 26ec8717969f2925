// How a settings file's bytes are read: UTF-16 by its mark, UTF-8 where the bytes are UTF-8 and
// more than ASCII, the system's ANSI code page otherwise.
#include "conversion/settings_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using conversion::DetectSettingsEncoding;
using conversion::SettingsEncoding;

TEST(SettingsEncoding, EachWriterOfTheFileIsToldApart) {
    struct Case {
        const char* what;
        std::string bytes;
        SettingsEncoding read;
    };
    const Case cases[] = {
        {"empty", "", SettingsEncoding::SystemAnsi},
        {"ASCII", "[System]\r\nImage File Path=C:\\maps\r\n", SettingsEncoding::SystemAnsi},
        {"UTF-16 with its mark", std::string("\xFF\xFE[\0S\0", 6), SettingsEncoding::Utf16},
        {"UTF-8 with its mark", "\xEF\xBB\xBFx=1", SettingsEncoding::Utf8},
        {"UTF-8 Cyrillic", "x=C:\\\xD0\x9A\xD0\xB0", SettingsEncoding::Utf8},
        {"UTF-8 emoji", "x=\xF0\x9F\x97\xBA", SettingsEncoding::Utf8},
        {"Windows-1252 umlaut", "x=C:\\M\xFCller", SettingsEncoding::SystemAnsi},
        {"Windows-1252 at the end", "x=caf\xE9", SettingsEncoding::SystemAnsi},
        {"Shift-JIS", "x=\x92\x6E\x90\x7D", SettingsEncoding::SystemAnsi},
        {"an overlong UTF-8 slash", "x=\xC0\xAF", SettingsEncoding::SystemAnsi},
        {"a UTF-8 surrogate", "x=\xED\xA0\x80", SettingsEncoding::SystemAnsi},
        {"beyond U+10FFFF", "x=\xF4\x90\x80\x80", SettingsEncoding::SystemAnsi},
        {"a sequence cut short", "x=\xE5\x9C", SettingsEncoding::SystemAnsi},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectSettingsEncoding(c.bytes), c.read) << c.what;
    }
}

} // namespace
