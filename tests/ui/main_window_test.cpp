// The main window on a recorded system: a backend without windows, whose messages a test
// delivers as the message loop would, and a conversion platform made of plain data, whose scripts
// end when a test lets them. So the window's run states, Stop, closing during a run, the end of
// the session and the save-retry are tried without Windows.
#include "components/application.h"
#include "conversion/settings_store.h"
#include "tests/components/headless_backend.h"
#include "tests/conversion/fake_platform.h"
#include "ui/Unit1.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Components;
using conversion::testing::FakePlatform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Serves both as the folder the window is told the program lies in and as the base of the settings
// path, so expected texts are built from it too.
const std::string kProgramFolder = "C:\\Tools";
// This is the wording for one script in progress. With several at once the text carries a count,
// and those tests spell it out themselves.
const std::string kRunningQuestion = "A conversion is running. Stop it after the current file "
                                     "and close the program?";
const std::string kEndNowQuestion = "End the current conversion now? The file being converted "
                                    "will not be converted.";

// Settings kept in memory; a write can be made to fail a number of times.
class MemorySettings final : public conversion::SettingsStore {
  public:
    // No file is opened under this path. It matters because the window names it when a save fails.
    std::string Path() const override { return kProgramFolder + "\\ImageConvertTarv.ini"; }
    std::string ReadImageFolder(const std::string& defaultValue) const override {
        // An empty stored text is still a value and comes back as empty; the default is used only
        // while nothing has been stored.
        return imageFolder.value_or(defaultValue);
    }
    bool WriteImageFolder(const std::string& folderText) const override {
        // Each failure uses up one count and leaves both the stored folder and writes untouched.
        // With failingWrites at 2, two calls return false and the third one stores.
        if (failingWrites > 0) {
            --failingWrites;
            return false;
        }
        imageFolder = folderText;
        ++writes;
        return true;
    }
    std::size_t ReadConversionsAtOnce() const override { return atOnce; }

    // The interface makes writing a const method, so the state a write changes has to be mutable.
    // Only successful writes are counted in writes.
    mutable std::optional<std::string> imageFolder;
    mutable int failingWrites = 0;
    mutable int writes = 0;
    // With 1, scripts run strictly one after another, which the counts in most tests rest on. A
    // test that wants several sets this before it starts the run.
    std::size_t atOnce = 1;
};

// Holds one window together with the recorded system under it. Script ends reach the window only
// when a test delivers the notices, so a test can look at any state in between. The order is: set
// outcomes and settings, start the run, let hanging scripts finish, then deliver.
class MainWindowTest : public ::testing::Test {
  protected:
    // The reference is taken before the pointer is moved into the application. It stays good
    // afterwards because moving a unique_ptr hands over the object without relocating it.
    MainWindowTest()
        : backendOwner(new THeadlessBackend), backend(*backendOwner),
          app(MakeUnowned<TApplication>(std::move(backendOwner))) {
        // The fake disk starts with the conversion script beside the program and a folder of three
        // images. The "of 3" and "3 files" in the expected texts come from here.
        platform.files.insert(kProgramFolder + "\\image_to_tif.bat");
        platform.folders["C:\\maps"] = {{"1.png"}, {"2.png"}, {"3.png"}};
    }

    Ui::TForm1& Open() {
        // Replaces the pointer without freeing an earlier window, so a test that opens several in
        // turn frees each one first.
        form = app->CreateForm<Ui::TForm1>(platform, settings, kProgramFolder);
        return *form;
    }
    // Types the folder and clicks Convert.
    void StartRun(const std::string& folder = "C:\\maps") {
        // A window that is already open is used again, which lets a test run twice in it. After
        // Free the pointer must be set to null, or this check would pass a dead window on.
        if (form == nullptr) {
            Open();
        }
        form->cImageFolder->SetText(folder);
        form->bConvert->Click();
    }
    // A later click, after the double-click time of the one that started the run.
    void ClickLater() {
        // The clock moves only when a test moves it. Without this step the window takes the click
        // for the second half of a double-click and ignores it.
        backend.Ticks += THeadlessBackend::kDoubleClickTime;
        form->bConvert->Click();
    }
    // Hands the window the notices of ended scripts, as the message loop would.
    void DeliverNotices() { backend.DeliverPosted(*form); }
    // Call this before the run starts the named scripts. A hanging script stays live until
    // FinishHangingScripts or until the window ends it; names are taken to lie in C:\maps.
    void HangScripts(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            platform.outcomes[std::string("C:\\maps\\") + name].hangs = true;
        }
    }

    std::string Status() const { return form->lStatus->Caption(); }
    std::string Button() const { return form->bConvert->Caption(); }
    // Reads the state from the button, as a user would. The caption remains "Stop" while the
    // window is stopping, so this is true until the run is really over.
    bool Running() const { return Button() == "Stop"; }

    // Empty once the constructor has run, since the application took the backend over. Tests go
    // through the reference below.
    std::unique_ptr<THeadlessBackend> backendOwner;
    // Members are initialised in the order they are declared, so this must stand after
    // backendOwner and before app, whose initialiser empties that pointer.
    THeadlessBackend& backend;
    FakePlatform platform;
    MemorySettings settings;
    // Declared after platform and settings, and therefore destroyed before them, while the objects
    // handed to its windows still exist.
    Owned<TApplication> app;
    Ui::TForm1* form = nullptr;
};

TEST_F(MainWindowTest, ShowsTheRememberedFolderAndTheProgramFolderOnAFirstStart) {
    struct Case {
        std::optional<std::string> stored;
        std::string shown;
    };
    for (const Case& c :
         {Case{std::nullopt, kProgramFolder}, Case{"D:\\scans", "D:\\scans"}, Case{"", ""}}) {
        SCOPED_TRACE(c.shown);
        settings.imageFolder = c.stored;
        Open();
        EXPECT_EQ(form->cImageFolder->Text(), c.shown);
        // Each case needs a window of its own, because the stored folder is looked at when the
        // window is made.
        form->Free();
        form = nullptr;
    }
}

TEST_F(MainWindowTest, ARunTurnsConvertIntoStopFollowsEachFileAndComesBackToRest) {
    StartRun();
    // The first script has ended, but the window hears of it only through its message loop.
    EXPECT_TRUE(Running());
    EXPECT_EQ(Status(), "Converting 1 of 3: 1.png");
    EXPECT_TRUE(form->pbProgress->Visible());
    EXPECT_EQ(form->pbProgress->Max(), 3);
    // The status counts the file in progress, the bars only finished ones: "1 of 3" goes with a
    // position of 0 out of 3.
    EXPECT_EQ(backend.TaskbarProgress, (TTaskbarProgress{0, 3}));
    EXPECT_TRUE(backend.SessionEndBlock.has_value());
    EXPECT_EQ(platform.commandLines.size(), 1u);

    // Notices posted during delivery are delivered in the same call. Only one script had been
    // started before it, yet the call returns 3 and the whole run is done.
    EXPECT_EQ(backend.DeliverPosted(*form), 3); // each end starts the next script
    EXPECT_EQ(Button(), "Convert");
    EXPECT_EQ(Status(), "Converted 3 files into C:\\maps\\tarv_converted.");
    EXPECT_FALSE(form->pbProgress->Visible());
    EXPECT_EQ(backend.TaskbarProgress, std::nullopt);
    EXPECT_EQ(backend.SessionEndBlock, std::nullopt);
    EXPECT_THAT(backend.MessageBoxes, IsEmpty());

    StartRun(); // and again, with a run object of its own
    DeliverNotices();
    // The platform's record is not cleared between runs: three command lines from the first and
    // three from the second.
    EXPECT_EQ(platform.commandLines.size(), 6u);
    EXPECT_EQ(Status(), "Converted 3 files into C:\\maps\\tarv_converted.");
}

TEST_F(MainWindowTest, ARunThatCannotBeginSaysSoInTheStatusAndABox) {
    StartRun("C:\\nowhere");
    DeliverNotices();
    EXPECT_EQ(Button(), "Convert");
    EXPECT_EQ(Status(), "Nothing converted: The folder C:\\nowhere does not exist.");
    EXPECT_THAT(backend.MessageBoxes,
                ElementsAre(HasSubstr("The folder C:\\nowhere does not exist.")));
    EXPECT_EQ(backend.SessionEndBlock, std::nullopt);
    EXPECT_EQ(form->ProblemList(), nullptr);
    EXPECT_FALSE(form->bOpenOutput->Visible()); // no run made a folder to open
}

// The failures go to a list of their own, every one of them, that copies whole; the run's output
// folder opens from it and from beside the status line, even once the field names another folder.
TEST_F(MainWindowTest, ARunWithFailuresListsEveryOneAndOffersItsOutputFolder) {
    // These join the three good images of the fixture, giving 503 files of which 500 fail. They
    // are named f0 to f499, so the last line of the list is number 499.
    for (int i = 0; i < 500; ++i) {
        const std::string name = "f" + std::to_string(i) + ".png";
        platform.folders["C:\\maps"].push_back({name});
        platform.outcomes["C:\\maps\\" + name].exitCode = 2;
    }
    StartRun();
    DeliverNotices();
    EXPECT_EQ(Status(), "Converted 3 files into C:\\maps\\tarv_converted. 500 files failed.");
    EXPECT_THAT(backend.MessageBoxes, IsEmpty());
    TListDialog* list = form->ProblemList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Visible());
    EXPECT_EQ(list->lHeading->Caption(), "Some images were not converted (500 of 503).");
    const std::vector<std::string>& lines = list->lbLines->Items();
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines[499], "f499.png: the conversion script failed (exit code 2).");

    list->lbLines->Perform(WM_CHAR, kCtrlC);
    EXPECT_EQ(backend.Clipboard, ListText(lines));
    // Emptied so that the check after the button cannot pass on the text Ctrl+C left behind.
    backend.Clipboard.clear();
    list->bCopy->Click();
    EXPECT_EQ(backend.Clipboard, ListText(lines));

    // The field now names a folder the run never touched; both buttons must still open the output
    // folder of the run that ended.
    form->cImageFolder->SetText("D:\\elsewhere");
    list->bExtra->Click();
    form->bOpenOutput->Click();
    EXPECT_THAT(backend.OpenedFolders,
                ElementsAre("C:\\maps\\tarv_converted", "C:\\maps\\tarv_converted"));

    // Esc closes the list as it closes a box; the next run's start takes away what is stale.
    list->Perform(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(list->Visible());
    // Shown again so that its disappearance below is the work of the new run and not of Esc.
    list->Show();
    StartRun("C:\\maps");
    EXPECT_FALSE(list->Visible());
    EXPECT_FALSE(form->bOpenOutput->Visible());
}

TEST_F(MainWindowTest, StopLetsTheCurrentScriptFinishAndStartsNoOther) {
    HangScripts({"1.png"});
    StartRun();
    form->bConvert->Click(); // the second half of a double-click on Convert
    EXPECT_EQ(Status(), "Converting 1 of 3: 1.png");

    ClickLater();
    EXPECT_EQ(Status(), "Stopping after the current file...");
    EXPECT_TRUE(Running());
    // The stop request by itself leaves the script alive; it only keeps the next ones from
    // starting.
    EXPECT_EQ(platform.liveScripts, 1);

    platform.FinishHangingScripts();
    DeliverNotices();
    EXPECT_EQ(Button(), "Convert");
    EXPECT_EQ(Status(),
              "Converted 1 file into C:\\maps\\tarv_converted. Stopped: 2 files not converted.");
    EXPECT_EQ(platform.commandLines.size(), 1u);
    EXPECT_THAT(backend.MessageBoxes, IsEmpty());
}

TEST_F(MainWindowTest, ASecondStopAsksAndEndsTheScriptNow) {
    HangScripts({"1.png"});
    StartRun();
    ClickLater();
    backend.MessageBoxAnswers = {TModalResult::mrNo};
    ClickLater();
    EXPECT_THAT(backend.MessageBoxes, ElementsAre(kEndNowQuestion));
    EXPECT_EQ(platform.liveScripts, 1); // No: it goes on

    backend.MessageBoxAnswers = {TModalResult::mrYes, TModalResult::mrOk};
    ClickLater();
    // The script is gone as soon as the click returns, with no notice delivered in between.
    EXPECT_EQ(platform.liveScripts, 0);
    EXPECT_EQ(Button(), "Convert");
    // The file whose script was ended counts as not converted, so all three are left over. Its
    // unfinished target is removed and it is also named in the problem list.
    EXPECT_EQ(Status(),
              "Converted 0 files into C:\\maps\\tarv_converted. Stopped: 3 files not converted.");
    EXPECT_THAT(platform.removed, ElementsAre("C:\\maps\\tarv_converted\\1.tif"));
    ASSERT_NE(form->ProblemList(), nullptr);
    EXPECT_THAT(form->ProblemList()->lbLines->Items(),
                ElementsAre(HasSubstr("1.png: its conversion was ended")));

    DeliverNotices(); // the ended script's own notice, come late, finds no run
    EXPECT_EQ(Button(), "Convert");
    EXPECT_EQ(platform.commandLines.size(), 1u);
}

TEST_F(MainWindowTest, AScriptThatEndsWhileTheEndNowQuestionIsOpenKeepsItsResult) {
    HangScripts({"1.png"});
    StartRun();
    ClickLater();
    // Messages go on being handled while a message box is open, so a run can finish underneath the
    // question. The hook plays that out, and only for this one question.
    backend.WhileBoxOpen = [&](const std::string& message) {
        if (message == kEndNowQuestion) {
            platform.FinishHangingScripts();
            DeliverNotices();
        }
    };
    ClickLater(); // Yes, but the script has finished by then
    EXPECT_EQ(Button(), "Convert");
    EXPECT_EQ(Status(),
              "Converted 1 file into C:\\maps\\tarv_converted. Stopped: 2 files not converted.");
    // The Yes came too late to end anything, so the finished target must not be deleted.
    EXPECT_THAT(platform.removed, IsEmpty());
}

TEST_F(MainWindowTest, ClosingDuringARunAsksAndClosesOnceTheCurrentScriptHasFinished) {
    HangScripts({"1.png"});
    StartRun();
    backend.MessageBoxAnswers = {TModalResult::mrNo};
    form->Close();
    EXPECT_THAT(backend.MessageBoxes, ElementsAre(kRunningQuestion));
    EXPECT_TRUE(Running());
    EXPECT_FALSE(backend.QuitPosted);

    backend.MessageBoxAnswers = {TModalResult::mrYes};
    form->Close();
    EXPECT_EQ(Status(), "Stopping after the current file...");
    EXPECT_FALSE(backend.QuitPosted);
    // Agreeing to close only asks the run to stop. The folder is saved when the window really
    // closes, after the last script.
    EXPECT_EQ(settings.writes, 0);

    platform.FinishHangingScripts();
    DeliverNotices();
    EXPECT_TRUE(backend.QuitPosted);
    EXPECT_EQ(settings.imageFolder, "C:\\maps");
    EXPECT_EQ(backend.MessageBoxes.size(), 2u); // no summary box for a closing window
    EXPECT_EQ(platform.commandLines.size(), 1u);
}

TEST_F(MainWindowTest, ClosingAgainWhileStoppingEndsTheScriptsNowAndCloses) {
    settings.atOnce = 2;
    HangScripts({"1.png", "2.png"});
    StartRun();
    EXPECT_EQ(platform.liveScripts, 2);
    // One answer for each Close: the first agrees to stop after the current files, the second to
    // end them at once.
    backend.MessageBoxAnswers = {TModalResult::mrYes, TModalResult::mrYes};
    form->Close();
    form->Close();
    EXPECT_THAT(backend.MessageBoxes, ElementsAre(HasSubstr("Stop it after the 2 current files"),
                                                  HasSubstr("End the 2 current conversions now?")));
    EXPECT_EQ(platform.liveScripts, 0);
    EXPECT_THAT(platform.removed,
                ElementsAre("C:\\maps\\tarv_converted\\1.tif", "C:\\maps\\tarv_converted\\2.tif"));
    EXPECT_TRUE(backend.QuitPosted);
    EXPECT_EQ(settings.imageFolder, "C:\\maps");
}

TEST_F(MainWindowTest, ConversionsAtOnceComeFromTheSettingsAtEachStart) {
    settings.atOnce = 2;
    HangScripts({"1.png", "2.png"});
    StartRun();
    EXPECT_EQ(platform.commandLines.size(), 2u); // the third waits for room
    // The status names the file started last, here the second of the two running.
    EXPECT_EQ(Status(), "Converting 2 of 3: 2.png");
    // Once the first two have ended, the third is started and, not being a hanging one, finishes
    // within the same delivery.
    platform.FinishHangingScripts();
    DeliverNotices();
    EXPECT_EQ(platform.commandLines.size(), 3u);
    EXPECT_EQ(Status(), "Converted 3 files into C:\\maps\\tarv_converted.");
}

TEST_F(MainWindowTest, WithSeveralAtOnceTheStatusAndTheQuestionsCountTheFilesBeingConverted) {
    settings.atOnce = 4;
    platform.folders["C:\\maps"] = {{"1.png"}, {"2.png"}, {"3.png"}, {"4.png"}, {"5.png"}};
    HangScripts({"1.png", "2.png", "3.png", "4.png"});
    StartRun();
    backend.MessageBoxAnswers = {TModalResult::mrYes};
    form->Close();
    EXPECT_THAT(backend.MessageBoxes, ElementsAre("A conversion is running. Stop it after the 4 "
                                                  "current files and close the program?"));
    EXPECT_EQ(Status(), "Stopping after the 4 current files...");

    (*platform.hangingScripts.begin())->Finish();
    DeliverNotices();
    EXPECT_EQ(Status(), "Stopping after the 3 current files...");
    // No refuses only the immediate end. The close agreed to earlier still stands, which is why
    // the program quits once the remaining three scripts finish.
    backend.MessageBoxAnswers = {TModalResult::mrNo};
    ClickLater();
    EXPECT_EQ(backend.MessageBoxes.back(), "End the 3 current conversions now? The 3 files being "
                                           "converted will not be converted.");

    platform.FinishHangingScripts();
    DeliverNotices();
    EXPECT_TRUE(backend.QuitPosted);
    EXPECT_EQ(platform.commandLines.size(), 4u); // the fifth was never started
}

TEST_F(MainWindowTest, ADroppedFolderFillsTheFieldAsIfTypedAndStartsNothing) {
    Open();
    EXPECT_TRUE(backend.AcceptsDroppedFiles);
    backend.ExistingFolders = {"C:\\maps", "D:\\scans"};
    // The first path decides. It is not among the existing folders, so it counts as a file and the
    // folder holding it is taken; the second path is ignored.
    const std::vector<std::string> dropped{"D:\\scans\\1.png", "C:\\maps"};
    form->Perform(CM_FILESDROPPED, 0, reinterpret_cast<std::intptr_t>(&dropped));
    EXPECT_EQ(form->cImageFolder->Text(), "D:\\scans");
    EXPECT_EQ(Button(), "Convert");
    EXPECT_THAT(platform.commandLines, IsEmpty());
    EXPECT_THAT(platform.created, IsEmpty());

    const std::vector<std::string> nothing;
    form->Perform(CM_FILESDROPPED, 0, reinterpret_cast<std::intptr_t>(&nothing));
    EXPECT_EQ(form->cImageFolder->Text(), "D:\\scans");

    // The folder exists for the run only from here on, and without images. The output folder
    // created in it shows that the run used the dropped text.
    platform.folders["D:\\scans"] = {};
    form->bConvert->Click(); // the user converts the dropped folder
    EXPECT_THAT(platform.created, ElementsAre("D:\\scans\\tarv_converted"));
}

TEST_F(MainWindowTest, AFailedSaveOffersRetryUntilItWorksOrTheUserCancels) {
    struct Case {
        const char* what;
        int failingWrites;
        std::vector<TModalResult> answers;
        bool saved;
    };
    // Two failing writes with two retries make three attempts, the last of which stores. In the
    // second case the single answer cancels after the first failure, and nothing is stored.
    for (const Case& c :
         {Case{"retried until it works", 2, {TModalResult::mrRetry, TModalResult::mrRetry}, true},
          Case{"cancelled", 3, {TModalResult::mrCancel}, false}}) {
        SCOPED_TRACE(c.what);
        // The backend and the settings outlive each window, so what the previous case left in them
        // is cleared first.
        backend.MessageBoxes.clear();
        backend.QuitPosted = false;
        settings.imageFolder.reset();
        settings.failingWrites = c.failingWrites;
        backend.MessageBoxAnswers = c.answers;
        Open();
        form->cImageFolder->SetText("  \"D:\\scans\"  ");
        form->Close();
        // Each failed attempt shows exactly one box and uses one answer, so there are as many
        // boxes as answers.
        EXPECT_EQ(backend.MessageBoxes,
                  std::vector<std::string>(c.answers.size(), "Unable to write to " +
                                                                 kProgramFolder +
                                                                 "\\ImageConvertTarv.ini"));
        EXPECT_TRUE(backend.QuitPosted); // a folder that cannot be saved never keeps it open
        EXPECT_EQ(settings.imageFolder.has_value(), c.saved);
        form->Free();
        form = nullptr;
    }
}

TEST_F(MainWindowTest, TheEndOfTheSessionWaitsForARunThenEndsItCleanlyAndSaves) {
    Open();
    EXPECT_EQ(form->Perform(WM_QUERYENDSESSION), 1); // idle: the session may end

    HangScripts({"1.png"});
    StartRun();
    EXPECT_EQ(form->Perform(WM_QUERYENDSESSION), 0);
    // A zero here means the session does not end after all, so the run must go on untouched; the
    // call below with 1 is the real end.
    form->Perform(WM_ENDSESSION, 0); // the session goes on after all
    EXPECT_TRUE(Running());

    form->Perform(WM_ENDSESSION, 1);
    EXPECT_EQ(platform.liveScripts, 0);
    EXPECT_THAT(platform.removed, ElementsAre("C:\\maps\\tarv_converted\\1.tif"));
    EXPECT_EQ(settings.imageFolder, "C:\\maps");
    EXPECT_TRUE(backend.QuitPosted);
    EXPECT_THAT(backend.MessageBoxes, IsEmpty()); // nothing may wait for the user now
    EXPECT_EQ(backend.SessionEndBlock, std::nullopt);
}

// The settings keep the folder they had; closing says why once, the end of the session asks
// nothing.
TEST_F(MainWindowTest, AFolderTextLongerThanAnyPathIsNotSavedAndClosingSaysSoOnce) {
    // Three characters of drive and 99997 more make 100000, the number the message gives. The
    // blanks put around the text below are not counted.
    const std::string tooLong = "C:\\" + std::string(99997, 'm');
    for (const bool sessionEnd : {false, true}) {
        SCOPED_TRACE(sessionEnd ? "at the end of the session" : "closed");
        backend.MessageBoxes.clear();
        backend.QuitPosted = false;
        settings.imageFolder = "C:\\old";
        settings.writes = 0;
        Open();
        EXPECT_EQ(form->cImageFolder->Text(), "C:\\old");
        form->cImageFolder->SetText("  " + tooLong + "  ");
        if (sessionEnd) {
            form->Perform(WM_ENDSESSION, 1);
            EXPECT_THAT(backend.MessageBoxes, IsEmpty());
        } else {
            form->Close();
            ASSERT_EQ(backend.MessageBoxes.size(), 1u);
            EXPECT_THAT(backend.MessageBoxes[0], HasSubstr("not remembered"));
            EXPECT_THAT(backend.MessageBoxes[0], HasSubstr("100000 characters"));
            EXPECT_THAT(backend.MessageBoxes[0], HasSubstr("32767"));
        }
        // Writes would succeed here, so a count of 0 shows that the window held the text back and
        // did not try.
        EXPECT_EQ(settings.writes, 0);
        EXPECT_EQ(settings.imageFolder, "C:\\old");
        EXPECT_TRUE(backend.QuitPosted);
        form->Free();
        form = nullptr;
    }
    // The longest path is still remembered.
    Open();
    // 3 + 32764 = 32767 characters, exactly the limit the message names, so the limit itself is
    // still allowed.
    const std::string longest = "C:\\" + std::string(32764, 'm');
    form->cImageFolder->SetText(longest);
    form->Close();
    // The list is empty beforehand only because the session-end round came last in the loop; the
    // other round leaves its box in it.
    EXPECT_THAT(backend.MessageBoxes, IsEmpty());
    EXPECT_EQ(settings.imageFolder, longest);
}

} // namespace
