// Names of any characters, with the program's ANSI code page the system's own: the program copy
// here has the manifest's UTF-8 code page taken out, as Windows before 10 1903 ignores it, so
// every name in the table lies outside the code page the program runs with (this test process
// keeps UTF-8, so its own -A calls still see the names whole).
#include "tests/ui/program_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testsupport;

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              static_cast<int>(wide.size()))));
    return wide;
}

// Whether the system's ANSI code page (not this process's UTF-8 one) holds the text.
bool FitsSystemCodePage(const std::string& text) {
    UINT codePage = 0;
    ::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t));
    const std::wstring wide = Wide(text);
    BOOL lost = FALSE;
    ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                          static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
    return lost == FALSE;
}

// The program's manifest without its UTF-8 code page.
bool TakeOutUtf8CodePage(const std::string& program) {
    std::string manifest;
    if (HMODULE image = ::LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        if (HRSRC found = ::FindResourceA(image, MAKEINTRESOURCEA(1), RT_MANIFEST)) {
            const auto* bytes =
                static_cast<const char*>(::LockResource(::LoadResource(image, found)));
            manifest.assign(bytes, ::SizeofResource(image, found));
        }
        ::FreeLibrary(image);
    }
    const std::size_t start = manifest.find("<activeCodePage");
    const std::size_t end = manifest.find("</activeCodePage>");
    if (start == std::string::npos || end == std::string::npos) {
        return false;
    }
    manifest.erase(start, end + std::string_view("</activeCodePage>").size() - start);
    HANDLE update = ::BeginUpdateResourceA(program.c_str(), FALSE);
    return update != nullptr &&
           ::UpdateResourceA(update, RT_MANIFEST, MAKEINTRESOURCEA(1),
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), manifest.data(),
                             static_cast<DWORD>(manifest.size())) &&
           ::EndUpdateResourceA(update, FALSE);
}

class AnyName : public ProgramTest {
  protected:
    AnyName() { EXPECT_TRUE(TakeOutUtf8CodePage(install + "\\ImageConvertTarv.exe")); }
};

TEST_F(AnyName, AFolderAndFilesOfAnyCharactersConvertAndTheFolderIsRememberedExactly) {
    struct Case {
        std::string folder;
        std::string file;
    };
    for (const Case& c : {
             Case{"Карты области", "лист 1.png"}, // Cyrillic
             Case{"地図", "東京 5.pdf"},          // CJK
             Case{"maps 🗺", "sheet 🙂.jpg"}, // emoji, beyond UTF-16's first plane
         }) {
        SCOPED_TRACE(c.folder);
        ASSERT_FALSE(FitsSystemCodePage(c.folder + c.file)) << "the test needs a code page "
                                                               "that cannot hold the names";
        const std::string folder = temp.MakeFolder(c.folder);
        WriteText(folder + "\\" + c.file, "x");
        ::DeleteFileA(log.c_str());
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(ConvertFolder(folder), "Converted 1 file into " + folder + "\\tarv_converted.");
        const std::string target =
            folder + "\\tarv_converted\\" + c.file.substr(0, c.file.rfind('.')) + ".tif";
        EXPECT_EQ(ReadText(log), folder + "\\" + c.file + "\n" + target + "\n--\n");
        EXPECT_TRUE(Exists(target));
        CloseAndWait();

        // The folder comes back exactly at the next start.
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(WindowText(Edit()), folder);
        CloseAndWait();
    }
}

} // namespace
