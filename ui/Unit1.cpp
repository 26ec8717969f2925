#include "ui/Unit1.h"

#include "components/application.h"
#include "components/directory_edit.h"
#include "conversion/remembered_folder.h"
#include "conversion/run_summary.h"

namespace Ui {

using namespace Components;

TForm1* Form1 = nullptr;

namespace {

const char* const kDescription =
    "Converts obscure TIF formats to a standard TIF format which Velunor can read\r\n"
    "Converts various image formats to TIF including  PDF, RIK, JPG, PNG\r\n"
    "Converted Images are place in a folder called \"tarv_converted\"";

const char* const kOpenOutputCaption = "Open tarv_converted";

// Posted, from a thread-pool thread, when a script run has ended; its index is the word.
constexpr unsigned kScriptEnded = WM_APP + 1;

} // namespace

TForm1::TForm1(TComponent* AOwner, conversion::ConversionPlatform& Platform,
               const conversion::SettingsStore& Settings, std::string ProgramFolder)
    : TForm(AOwner, "TForm1"), FPlatform(Platform), FSettings(Settings),
      FProgramFolder(std::move(ProgramFolder)) {
    SetCaption("Image Converter for Velunor (Version 1.01)");
    SetBounds(606, 272, 612, 244);
    SetFont({"MS Sans Serif", 11});

    Label1 = new TLabel(this);
    Label1->SetParent(this);
    Label1->SetFont({"MS Sans Serif", 15});
    // Auto-sized, so all three lines show even where the system substitutes a wider font.
    Label1->SetBounds(61, 12, 483, 48);
    Label1->SetCaption(kDescription);

    cImageFolder = new TDirectoryEditLabel(this);
    cImageFolder->SetParent(this);
    cImageFolder->SetBounds(92, 93, 456, 21);
    cImageFolder->SetDialogKind(dkWin32);
    cImageFolder->SetNumGlyphs(1);
    cImageFolder->SetLabelCaption("Image Folder");
    cImageFolder->SetTabOrder(0);

    pbProgress = new TProgressBar(this);
    pbProgress->SetParent(this);
    pbProgress->SetBounds(92, 124, 456, 14);
    pbProgress->SetVisible(false);

    bConvert = new TBitBtn(this);
    bConvert->SetParent(this);
    bConvert->SetBounds(282, 149, 75, 25);
    bConvert->SetCaption("Convert");
    bConvert->SetTabOrder(1);
    bConvert->SetOnClick([this](TObject* Sender) { bConvertClick(Sender); });

    lStatus = new TLabel(this);
    lStatus->SetParent(this);
    lStatus->SetAutoSize(false);
    lStatus->SetAlignment(taCenter);
    lStatus->SetBounds(8, 182, 588, 16);

    bOpenOutput = new TBitBtn(this);
    bOpenOutput->SetParent(this);
    bOpenOutput->SetBounds(365, 149, 130, 25);
    bOpenOutput->SetCaption(kOpenOutputCaption);
    bOpenOutput->SetTabOrder(2);
    bOpenOutput->SetVisible(false);
    bOpenOutput->SetOnClick([this](TObject* Sender) { bOpenOutputClick(Sender); });

    SetOnCreate([this](TObject* Sender) { FormCreate(Sender); });
    SetOnClose([this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); });
    SetOnDropFiles([this](TObject* Sender, const std::vector<std::string>& Paths) {
        FormDropFiles(Sender, Paths);
    });
    Form1 = this;
}

TForm1::~TForm1() {
    // A run dropped here ends its script: nothing is left running behind the window.
    FRun.reset();
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::FormCreate(TObject*) {
    cImageFolder->SetText(FSettings.ReadImageFolder(FProgramFolder));
}

void TForm1::FormDropFiles(TObject*, const std::vector<std::string>& Paths) {
    TBackend& backend = CurrentBackend();
    if (const auto folder = DroppedFolderText(
            Paths, [&backend](const std::string& Path) { return backend.DirectoryExists(Path); })) {
        cImageFolder->SetText(*folder);
    }
}

// ---- A run, from the click to its summary -------------------------------------------------------

void TForm1::bConvertClick(TObject*) {
    // The window keeps working during a run, so a click then is the Stop button's.
    if (FRunState == TRunState::Idle) {
        StartRun();
        return;
    }
    // The second click of a double-click on Convert lands on Stop, which no one meant to press.
    if (CurrentBackend().TickCount() - FRunStartTick < CurrentBackend().DoubleClickTime()) {
        return;
    }
    if (FRunState == TRunState::Running) {
        RequestStop();
    } else {
        EndCurrentIfConfirmed();
    }
}

void TForm1::StartRun() {
    FRunState = TRunState::Running;
    FCloseAfterRun = false;
    FRunStartTick = CurrentBackend().TickCount();
    // What the last run left is not this run's.
    if (FProblemList != nullptr) {
        FProblemList->Hide();
    }
    FLastOutputFolder.clear();
    bOpenOutput->SetVisible(false);
    bConvert->SetCaption("Stop");
    lStatus->SetCaption("Looking for images...");
    pbProgress->SetPosition(0);
    pbProgress->SetVisible(true);
    CurrentBackend().BlockSessionEnd(
        Handle(), "Converting images. Ending now would leave the current file unconverted.");
    try {
        FRun = std::make_unique<conversion::ConversionRun>(cImageFolder->Text(), FPlatform,
                                                           FSettings.ReadConversionsAtOnce());
        Advance();
    } catch (...) {
        // The window comes back to rest however the run ends, an error included.
        BackToRest();
        throw;
    }
}

void TForm1::Advance() {
    while (const auto next = FRun->Next()) {
        ShowProgress(*next, FRun->Count(), FRun->Source(*next));
        // The backend outlives the run, which waits for a notice under way when it goes.
        FRun->StartNext([&backend = CurrentBackend(), window = Handle(), index = *next] {
            backend.PostToWindow(window, kScriptEnded, index);
        });
    }
    if (!FRun->ScriptRunning()) {
        FinishRun();
    } else if (FRunState == TRunState::Stopping) {
        // Fewer scripts run with each one that ends.
        lStatus->SetCaption(conversion::StoppingLine(FRun->ScriptsRunning()));
    }
}

void TForm1::ShowProgress(std::size_t Index, std::size_t Count, const std::string& Source) {
    pbProgress->SetMax(static_cast<int>(Count));
    pbProgress->SetPosition(static_cast<int>(Index));
    SetTaskbarProgress(static_cast<int>(Index), static_cast<int>(Count));
    if (FRunState == TRunState::Running) {
        lStatus->SetCaption(conversion::ProgressLine(Index, Count, Source));
    }
}

void TForm1::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case kScriptEnded:
        // Only a hint: the run takes a result from a script that has really ended, so a notice
        // that comes late, or from an earlier run, does nothing.
        if (FRun && FRun->ScriptEnded()) {
            Advance();
        }
        Message.Result = 0;
        return;
    case WM_QUERYENDSESSION:
        // During a run the session should wait; the reason given at the start tells the user why.
        Message.Result = FRunState == TRunState::Idle ? 1 : 0;
        return;
    case WM_ENDSESSION:
        if (Message.WParam != 0) {
            EndSession();
        }
        Message.Result = 0;
        return;
    default:
        TForm::Dispatch(Message);
    }
}

void TForm1::FinishRun() {
    const conversion::RunReport report = FRun->Report();
    BackToRest();
    lStatus->SetCaption(conversion::StatusLine(report));
    if (report.problem == conversion::RunProblem::None) {
        FLastOutputFolder = report.outputFolder;
        bOpenOutput->SetVisible(true);
    }
    if (FSessionEnding) {
        return;
    }
    if (FCloseAfterRun) {
        Close();
        return;
    }
    // A run that could not begin has one reason, which a box tells; the images that failed are
    // listed however many they are.
    if (report.problem != conversion::RunProblem::None) {
        Application().MessageBox(conversion::ProblemMessage(report), TMsgDlgType::mtWarning,
                                 TMsgDlgButtons::mbOK);
    } else if (report.HasTrouble()) {
        ShowProblemList(report);
    }
}

void TForm1::ShowProblemList(const conversion::RunReport& Report) {
    if (FProblemList == nullptr) {
        FProblemList = new TListDialog(this);
        FProblemList->SetExtraButton(kOpenOutputCaption,
                                     [this](TObject* Sender) { bOpenOutputClick(Sender); });
    }
    FProblemList->SetLines(conversion::ProblemHeading(Report), conversion::ProblemLines(Report));
    // Over the main window, a little down and right, where the user looks; the system keeps it
    // on the screen.
    FProblemList->SetBounds(Left() + 24, Top() + 24, FProblemList->Width(), FProblemList->Height());
    FProblemList->Show();
}

void TForm1::bOpenOutputClick(TObject*) {
    if (FLastOutputFolder.empty()) {
        return;
    }
    if (!CurrentBackend().OpenFolder(Handle(), FLastOutputFolder)) {
        Application().MessageBox("The folder " + FLastOutputFolder + " could not be opened.",
                                 TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    }
}

void TForm1::BackToRest() {
    FRun.reset();
    FRunState = TRunState::Idle;
    bConvert->SetCaption("Convert");
    pbProgress->SetVisible(false);
    ClearTaskbarProgress();
    lStatus->SetCaption("");
    CurrentBackend().BlockSessionEnd(Handle(), std::nullopt);
}

// ---- Ending a run early -------------------------------------------------------------------------

void TForm1::RequestStop() {
    if (FRunState == TRunState::Running) {
        FRunState = TRunState::Stopping;
        lStatus->SetCaption(conversion::StoppingLine(ScriptsRunning()));
        if (FRun) {
            FRun->Stop();
        }
    }
}

std::size_t TForm1::ScriptsRunning() const {
    return FRun ? FRun->ScriptsRunning() : 0;
}

void TForm1::EndCurrentIfConfirmed() {
    if (Application().MessageBox(conversion::EndNowQuestion(ScriptsRunning()),
                                 TMsgDlgType::mtConfirmation,
                                 TMsgDlgButtons::mbYesNo) != TModalResult::mrYes) {
        return;
    }
    // The script may have ended, and the run with it, while the question was open.
    if (FRun) {
        FRun->EndNow();
        Advance();
    }
}

// ---- Closing the window and the end of the session ----------------------------------------------

void TForm1::FormClose(TObject*, TCloseAction& Action) {
    if (FRunState == TRunState::Idle) {
        SaveSettings();
        return;
    }
    // The window closes itself once the run has ended, so that no file is left half written.
    Action = caNone;
    if (FRunState == TRunState::Running) {
        if (Application().MessageBox(conversion::CloseDuringRunQuestion(ScriptsRunning()),
                                     TMsgDlgType::mtConfirmation,
                                     TMsgDlgButtons::mbYesNo) == TModalResult::mrYes) {
            FCloseAfterRun = true;
            RequestStop();
        }
        return;
    }
    // Closing again while stopping: a script that never ends must not keep the program open.
    FCloseAfterRun = true;
    EndCurrentIfConfirmed();
}

void TForm1::SaveSettings() {
    const std::string folder = cImageFolder->Text();
    // A text longer than any path names no folder: the settings keep the folder they had, and the
    // user hears why, once.
    if (!conversion::Rememberable(folder)) {
        Application().MessageBox(conversion::NotRememberedMessage(folder), TMsgDlgType::mtWarning,
                                 TMsgDlgButtons::mbOK);
        return;
    }
    // A folder the user may not write to (under Program Files, say) must not keep the program
    // from closing: the user retries or closes without saving.
    while (!FSettings.WriteImageFolder(folder)) {
        if (Application().MessageBox("Unable to write to " + FSettings.Path(), TMsgDlgType::mtError,
                                     TMsgDlgButtons::mbRetryCancel) != TModalResult::mrRetry) {
            break;
        }
    }
}

void TForm1::EndSession() {
    // After this message Windows may end the program at any moment: the run ends now, cleanly,
    // and the folder is saved without asking anything.
    FSessionEnding = true;
    if (FRun) {
        FRun->EndNow();
        FinishRun();
    }
    if (const std::string folder = cImageFolder->Text(); conversion::Rememberable(folder)) {
        FSettings.WriteImageFolder(folder);
    }
    Application().Terminate();
}

} // namespace Ui
