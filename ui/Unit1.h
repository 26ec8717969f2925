#pragma once
// The program's one window: what the tool does, the image-folder field and the Convert button.
// During a run the window stays alive: a progress bar and the status line follow the run, and
// Convert becomes Stop.
#include "components/bit_btn.h"
#include "components/form.h"
#include "components/label.h"
#include "components/progress_bar.h"
#include "ui/DirectoryEditLabel.h"

#include <cstddef>
#include <string>

namespace Ui {

class TForm1 : public Components::TForm {
  public:
    explicit TForm1(Components::TComponent* AOwner);

    Components::TLabel* Label1;
    TDirectoryEditLabel* cImageFolder;
    Components::TBitBtn* bConvert;
    // Follows a run while it goes on.
    Components::TProgressBar* pbProgress;
    // Says what the current or the last run did.
    Components::TLabel* lStatus;

    void FormCreate(Components::TObject* Sender);
    void FormClose(Components::TObject* Sender, Components::TCloseAction& Action);
    void bConvertClick(Components::TObject* Sender);

  protected:
    ~TForm1() override = default;

  private:
    enum class TRunState { Idle, Running, Stopping };
    class TRunFollower;

    void RunConversion();
    void ShowProgress(std::size_t Index, std::size_t Count, const std::string& Source);
    void RequestStop();
    void SaveSettings();

    TRunState FRunState = TRunState::Idle;
    bool FCloseAfterRun = false;
};

// The main window, while the program runs.
extern TForm1* Form1;

} // namespace Ui
