#pragma once
// The program's one window: what the tool does, the image-folder field and the Convert button.
#include "components/bit_btn.h"
#include "components/form.h"
#include "components/label.h"
#include "ui/DirectoryEditLabel.h"

#include <string>

namespace Ui {

class TForm1 : public Components::TForm {
  public:
    explicit TForm1(Components::TComponent* AOwner);

    Components::TLabel* Label1;
    TDirectoryEditLabel* cImageFolder;
    Components::TBitBtn* bConvert;
    // Says what the last run did.
    Components::TLabel* lStatus;

    void FormCreate(Components::TObject* Sender);
    void FormClose(Components::TObject* Sender, Components::TCloseAction& Action);
    void bConvertClick(Components::TObject* Sender);

  protected:
    ~TForm1() override = default;

  private:
    bool FRunning = false;
};

// The main window, while the program runs.
extern TForm1* Form1;

} // namespace Ui
