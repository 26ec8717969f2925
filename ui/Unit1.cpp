#include "ui/Unit1.h"

#include "components/application.h"
#include "conversion/conversion_run.h"
#include "conversion/run_summary.h"
#include "conversion/settings_file.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/app_folder.h"
#include "helpers/wait_pumping_messages.h"

namespace Ui {

using namespace Components;

TForm1* Form1 = nullptr;

namespace {

const char* const kDescription =
    "Converts obscure TIF formats to a standard TIF format which Velunor can read\r\n"
    "Converts various image formats to TIF including  PDF, RIK, JPG, PNG\r\n"
    "Converted Images are place in a folder called \"tarv_converted\"";

} // namespace

// Shows each script run as it starts, and ends the run when the user asked to stop.
class TForm1::TRunFollower final : public conversion::RunObserver {
  public:
    explicit TRunFollower(TForm1& Form) : FForm(Form) {}
    void ScriptStarting(std::size_t Index, std::size_t Count, const std::string& Source) override {
        FForm.ShowProgress(Index, Count, Source);
    }
    bool StopRequested() override { return FForm.FRunState == TRunState::Stopping; }

  private:
    TForm1& FForm;
};

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner, "TForm1") {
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

    SetOnCreate([this](TObject* Sender) { FormCreate(Sender); });
    SetOnClose([this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); });
    Form1 = this;
}

void TForm1::FormCreate(TObject*) {
    const conversion::SettingsFile settings;
    cImageFolder->SetText(settings.ReadImageFolder(ZezirUra::AppFolder()));
}

void TForm1::FormClose(TObject*, TCloseAction& Action) {
    if (FRunState != TRunState::Idle) {
        // The current script run finishes first, so no file is left half written; the window
        // closes itself when the run has ended.
        Action = caNone;
        if (FRunState == TRunState::Running &&
            Application().MessageBox("A conversion is running. Stop it after the current file "
                                     "and close the program?",
                                     TMsgDlgType::mtConfirmation,
                                     TMsgDlgButtons::mbYesNo) != TModalResult::mrYes) {
            return;
        }
        FCloseAfterRun = true;
        RequestStop();
        return;
    }
    SaveSettings();
}

void TForm1::SaveSettings() {
    // A folder the user may not write to (under Program Files, say) must not keep the program
    // from closing: the user retries or closes without saving.
    const conversion::SettingsFile settings;
    while (!settings.WriteImageFolder(cImageFolder->Text())) {
        if (Application().MessageBox("Unable to write to " + settings.Path(), TMsgDlgType::mtError,
                                     TMsgDlgButtons::mbRetryCancel) != TModalResult::mrRetry) {
            break;
        }
    }
}

void TForm1::bConvertClick(TObject*) {
    // The window keeps working during a run, so a click then is the Stop button's.
    if (FRunState == TRunState::Idle) {
        RunConversion();
    } else {
        RequestStop();
    }
}

void TForm1::RequestStop() {
    if (FRunState == TRunState::Running) {
        FRunState = TRunState::Stopping;
        lStatus->SetCaption("Stopping after the current file...");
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

void TForm1::RunConversion() {
    FRunState = TRunState::Running;
    bConvert->SetCaption("Stop");
    lStatus->SetCaption("Looking for images...");
    pbProgress->SetPosition(0);
    pbProgress->SetVisible(true);
    conversion::RunReport report;
    {
        // The window comes back to rest however the run ends, an error included.
        struct TBackToRest {
            TForm1& Form;
            ~TBackToRest() {
                Form.FRunState = TRunState::Idle;
                Form.bConvert->SetCaption("Convert");
                Form.pbProgress->SetVisible(false);
                Form.ClearTaskbarProgress();
                Form.lStatus->SetCaption("");
            }
        } backToRest{*this};
        conversion::Win32ConversionPlatform platform(ZezirUra::AppFolder(),
                                                     ZezirUra::WaitPumpingMessages);
        TRunFollower follower(*this);
        report = conversion::RunConversion(cImageFolder->Text(), platform, follower);
    }

    lStatus->SetCaption(conversion::StatusLine(report));
    if (FCloseAfterRun) {
        Close();
        return;
    }
    if (const std::string problems = conversion::ProblemMessage(report); !problems.empty()) {
        Application().MessageBox(problems, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    }
}

} // namespace Ui
