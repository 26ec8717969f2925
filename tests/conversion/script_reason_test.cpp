#include "conversion/script_reason.h"

#include <gtest/gtest.h>

namespace {

using namespace conversion;

struct ReasonCase {
    const char* what;
    std::string written;
    std::string shown;
};

TEST(ScriptReason, WhatAScriptWroteBecomesOneCleanLine) {
    const std::string longReason(400, 'x');
    const std::string eAcute = "\xC3\xA9"; // é
    const ReasonCase cases[] = {
        {"nothing", "", ""},
        {"only blank lines", "\r\n  \r\n\t\n", ""},
        {"the converter's line",
         "tarv_convert: \"C:\\maps\\sheet 1.png\" not converted: the PDF is protected by a "
         "password\r\n",
         "the PDF is protected by a password"},
        {"the converter's line with GDAL's detail",
         "tarv_convert: \"C:\\maps\\b.png\" not converted: its image data is damaged or cut short "
         "(GDAL: IReadBlock failed)\n",
         "its image data is damaged or cut short (GDAL: IReadBlock failed)"},
        {"a path with a colon and the words of the line in it",
         "tarv_convert: \"C:\\x: not converted: y\\a.png\" not converted: the source is not found",
         "the source is not found"},
        {"the converter's line with other words before the reason",
         "tarv_convert: \"C:\\a.png\" does not convert: its BMP header is damaged",
         "its BMP header is damaged"},
        {"the converter's line with no reason", "tarv_convert: \"C:\\a.png\" not converted: ", ""},
        {"the converter's line cut inside the path", "tarv_convert: \"C:\\maps\\she", ""},
        {"the converter's line without a path",
         "tarv_convert: conversion failed: an unexpected error",
         "conversion failed: an unexpected error"},
        {"the script's own line",
         "image_to_tif: the folder \"engine\" with tarv_convert.exe is missing \r\n",
         "the folder \"engine\" with tarv_convert.exe is missing"},
        {"a user's script's own words", "  Disk X: not ready  ", "Disk X: not ready"},
        {"several lines: the first that is not blank",
         "\r\n\r\nfirst reason\r\nsecond reason\nthird", "first reason"},
        {"a lone carriage return ends a line too", "first\rsecond", "first"},
        {"control characters",
         std::string("a\tb\x01"
                     "c\x1B[31md\x7F"
                     "e\0f",
                     15) +
             "\xC2\x9Bg",
         "a bc[31mdefg"},
        {"a byte-order mark and marks that turn text",
         "\xEF\xBB\xBFsheet\xE2\x80\xAE"
         "fdp.png\xE2\x81\xA6",
         "sheetfdp.png"},
        {"UTF-8 stays", "caf" + eAcute + " \xE5\x9C\xB0\xE5\x9B\xB3 \xF0\x9F\x97\xBA",
         "caf" + eAcute + " \xE5\x9C\xB0\xE5\x9B\xB3 \xF0\x9F\x97\xBA"},
        {"a byte of another code page",
         "Fl\xE4"
         "che",
         "Fl\xEF\xBF\xBD"
         "che"},
        {"a sequence cut short at the end", "ab\xE5\x9C", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong form",
         "a\xC0\xAF"
         "b",
         "a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},
        {"a surrogate",
         "a\xED\xA0\x80"
         "b",
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},
        {"beyond Unicode", "a\xF4\x90\x80\x80",
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"exactly as long as shown", std::string(kLongestReason, 'x'),
         std::string(kLongestReason, 'x')},
        {"too long", longReason, std::string(kLongestReason - 3, 'x') + "..."},
        {"too long, cut between characters, never inside one",
         std::string(kLongestReason - 4, 'x') + eAcute + eAcute + eAcute + eAcute + eAcute,
         std::string(kLongestReason - 4, 'x') + eAcute + "..."},
        {"too long, cut after a space", std::string(kLongestReason - 4, 'x') + "  " + longReason,
         std::string(kLongestReason - 4, 'x') + "..."},
    };
    for (const ReasonCase& c : cases) {
        EXPECT_EQ(CleanReason(c.written), c.shown) << c.what;
    }
}

TEST(ScriptReason, ALongPathBeforeTheReasonDoesNotHideIt) {
    const std::string path = "C:\\" + std::string(32000, 'm') + "\\a.png";
    EXPECT_EQ(CleanReason("tarv_convert: \"" + path + "\" not converted: the source is not found"),
              "the source is not found");
    // Whatever a script wrote beyond what is read is no part of the reason.
    EXPECT_EQ(CleanReason(std::string(kMostReasonBytesRead, ' ') + "late"), "");
}

TEST(ScriptReason, OnlyAFailedScriptHasAReason) {
    const std::string line = "tarv_convert: \"C:\\a.png\" not converted: it is damaged\r\n";
    struct Case {
        const char* what;
        std::uint32_t exitCode;
        std::string written;
        std::string reason;
    };
    const Case cases[] = {
        {"failed with a reason", 1, line, "it is damaged"},
        {"failed without one", 1, "", ""},
        {"failed, the engine missing, with the script's words", 3,
         "image_to_tif: the engine is missing\r\n", "the engine is missing"},
        {"succeeded, with a reason an earlier failure left", 0, line, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReasonOfScript(c.exitCode, c.written), c.reason) << c.what;
    }
}

} // namespace

namespace {

TEST(ScriptReason, TheConvertersPagesAreToldApartFromItsReason) {
    const std::string failed = "tarv_convert: \"C:\\a.pdf\" not converted: page 7 of 12: it is "
                               "damaged; 11 pages of 12 were converted\r\n";
    struct Case {
        const char* what;
        std::string written;
        std::optional<ScriptPages> pages;
        std::string reason;
    };
    const Case cases[] = {
        {"pages before the reason", "tarv_convert pages: 11 of 12\r\n" + failed,
         ScriptPages{11, 12}, "page 7 of 12: it is damaged; 11 pages of 12 were converted"},
        {"pages after the reason", failed + "tarv_convert pages: 11 of 12\r\n", ScriptPages{11, 12},
         "page 7 of 12: it is damaged; 11 pages of 12 were converted"},
        {"no pages line", failed, std::nullopt,
         "page 7 of 12: it is damaged; 11 pages of 12 were converted"},
        {"pages alone", "tarv_convert pages: 3 of 3\r\n", ScriptPages{3, 3}, ""},
        // Anything else is no line of pages, and so may be the reason.
        {"more written than there are", "tarv_convert pages: 13 of 12\r\n", std::nullopt,
         "tarv_convert pages: 13 of 12"},
        {"no count", "tarv_convert pages: 3 of \r\n", std::nullopt, "tarv_convert pages: 3 of"},
        {"a word for a number", "tarv_convert pages: all of 3\r\n", std::nullopt,
         "tarv_convert pages: all of 3"},
        {"too many digits", "tarv_convert pages: 1 of 12345678901\r\n", std::nullopt,
         "tarv_convert pages: 1 of 12345678901"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PagesOfScript(c.written), c.pages) << c.what;
        EXPECT_EQ(ReasonOfScript(1, c.written), c.reason) << c.what;
    }
}

} // namespace
