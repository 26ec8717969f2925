// The program as a user receives it, converting a folder of every kind: the shipped script runs
// the shipped converter. engine_run.sh makes the images before and checks the TIFs after.
#include "tests/ui/program_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

class EngineRun : public ProgramTest {
  protected:
    EngineRun() {
        // What the script uses of the engine; a missing file shows as a failed image.
        const std::string from = FromUnix(PROGRAM_FOLDER);
        ::CreateDirectoryA((install + "\\engine").c_str(), nullptr);
        ::CreateDirectoryA((install + "\\engine\\proj").c_str(), nullptr);
        for (const char* file :
             {"image_to_tif.bat", "engine\\tarv_convert.exe", "engine\\proj\\proj.db"}) {
            EXPECT_TRUE(
                ::CopyFileA((from + "\\" + file).c_str(), (install + "\\" + file).c_str(), FALSE))
                << file;
        }
    }
};

TEST_F(EngineRun, ConvertsAFolderOfEveryKindWithTheShippedScriptAndEngine) {
    const std::string images = FromUnix(IMAGES_DIR);
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(ConvertFolder(images), "Converted 7 files into " + images + "\\tarv_converted.");
    EXPECT_EQ(MessageBoxWindow(), nullptr);
    CloseAndWait();
}

} // namespace
