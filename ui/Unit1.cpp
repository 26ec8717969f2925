#include "ui/Unit1.h"

#include "components/application.h"
#include "conversion/conversion_run.h"
#include "conversion/run_summary.h"
#include "conversion/settings_file.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/app_folder.h"

namespace Ui {

using namespace Components;

TForm1* Form1 = nullptr;

namespace {

const char* const kDescription =
    "Converts obscure TIF formats to a standard TIF format which Velunor can read\r\n"
    "Converts various image formats to TIF including  PDF, RIK, JPG, PNG\r\n"
    "Converted Images are place in a folder called \"tarv_converted\"";

// Clears a flag however the scope is left.
class RunningFlag {
  public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

  private:
    bool& flag_;
};

} // namespace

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

void TForm1::FormClose(TObject*, TCloseAction&) {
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
    // The run lets pending messages through once before it scans the folder; a click that
    // arrives then must not start a second run.
    if (FRunning) {
        return;
    }
    const RunningFlag running(FRunning);
    lStatus->SetCaption("");
    conversion::Win32ConversionPlatform platform;
    const conversion::RunReport report = conversion::RunConversion(cImageFolder->Text(), platform);
    lStatus->SetCaption(conversion::StatusLine(report));
    if (const std::string problems = conversion::ProblemMessage(report); !problems.empty()) {
        Application().MessageBox(problems, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    }
}

} // namespace Ui
