#pragma once
// A folder field: a one-line edit with a button at its right end that opens the shell's folder
// chooser; Alt+Down opens it too. The chosen folder replaces the text; cancelling keeps it.
#include "components/bit_btn.h"
#include "components/custom_edit.h"

#include <string>

namespace Components {

// Only the shell's chooser exists here; both kinds open it.
enum TDirDialogKind { dkVCL, dkWin32 };

class TDirectoryEdit : public TCustomEdit {
  public:
    explicit TDirectoryEdit(TComponent* AOwner);

    TDirDialogKind DialogKind() const { return FDialogKind; }
    void SetDialogKind(TDirDialogKind Value) { FDialogKind = Value; }
    // The button's number of pictures; it shows a caption, so this is only kept.
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value) { FNumGlyphs = Value; }
    TBitBtn* Button() const { return FButton; }

    // Opens the chooser, as the button and Alt+Down do.
    virtual void DoClick();

  protected:
    ~TDirectoryEdit() override = default;

    void Dispatch(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void CreateHandle() override;
    // A new font resets the edit's margins: the room for the button is made again.
    void FontChanged() override;

  private:
    void PlaceButton();

    TBitBtn* FButton = nullptr; // a child control: freed with this field
    TDirDialogKind FDialogKind = dkWin32;
    int FNumGlyphs = 1;
    std::string FLastChosen;
};

} // namespace Components
