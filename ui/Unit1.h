#pragma once
// The program's one window: what the tool does, the image-folder field and the Convert button.
// During a run the window stays alive: a progress bar and the status line follow the run, and
// Convert becomes Stop. The run is an object of its own that the window drives from its one
// message loop: each script's end arrives as a message. What the window needs from outside (the
// system's side of a run, the settings and the program's folder) is handed in, so the same window
// runs on the real system and on a recorded one.
#include "components/bit_btn.h"
#include "components/form.h"
#include "components/label.h"
#include "components/list_dialog.h"
#include "components/progress_bar.h"
#include "conversion/conversion_platform.h"
#include "conversion/conversion_run.h"
#include "conversion/settings_store.h"
#include "ui/DirectoryEditLabel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ui {

class TForm1 : public Components::TForm {
  public:
    // The platform and the settings outlive the window; a first start shows the program's folder.
    TForm1(Components::TComponent* AOwner, conversion::ConversionPlatform& Platform,
           const conversion::SettingsStore& Settings, std::string ProgramFolder);

    Components::TLabel* Label1;
    TDirectoryEditLabel* cImageFolder;
    Components::TBitBtn* bConvert;
    // Follows a run while it goes on.
    Components::TProgressBar* pbProgress;
    // Says what the current or the last run did.
    Components::TLabel* lStatus;
    // Opens the last run's output folder in Explorer; shown once a run has made it.
    Components::TBitBtn* bOpenOutput;

    void FormCreate(Components::TObject* Sender);
    void FormClose(Components::TObject* Sender, Components::TCloseAction& Action);
    void bConvertClick(Components::TObject* Sender);
    // Explorer's folder dropped on the window, or a file in it, fills the folder field as if
    // typed; nothing starts until Convert is pressed.
    void FormDropFiles(Components::TObject* Sender, const std::vector<std::string>& Paths);
    void bOpenOutputClick(Components::TObject* Sender);

    // Every image the last run did not convert, with its reason; none before such a run.
    Components::TListDialog* ProblemList() const { return FProblemList; }

  protected:
    ~TForm1() override;
    void Dispatch(Components::TMessage& Message) override;

  private:
    enum class TRunState { Idle, Running, Stopping };

    void StartRun();
    // Hands images to the script while there is room for another script, and ends the run when
    // none runs any more.
    void Advance();
    void FinishRun();
    void BackToRest();
    void ShowProblemList(const conversion::RunReport& Report);
    void ShowProgress(std::size_t Index, std::size_t Count, const std::string& Source);
    void RequestStop();
    std::size_t ScriptsRunning() const;
    void EndCurrentIfConfirmed();
    void EndSession();
    void SaveSettings();

    conversion::ConversionPlatform& FPlatform;
    const conversion::SettingsStore& FSettings;
    const std::string FProgramFolder;
    std::unique_ptr<conversion::ConversionRun> FRun;
    TRunState FRunState = TRunState::Idle;
    bool FCloseAfterRun = false;
    bool FSessionEnding = false;
    std::uint64_t FRunStartTick = 0;
    // The output folder of the last run, whatever the field says since.
    std::string FLastOutputFolder;
    Components::TListDialog* FProblemList = nullptr;
};

// The main window, while the program runs.
extern TForm1* Form1;

} // namespace Ui
