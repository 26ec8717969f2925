#pragma once
// A folder field: a one-line edit with a button at its right end that opens the shell's folder
// chooser; Alt+Down opens it too. The chosen folder replaces the text; cancelling keeps it.
#include "components/bit_btn.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Components {

// Only the shell's chooser exists here; both kinds open it.
enum TDirDialogKind { dkVCL, dkWin32 };

class TDirectoryEdit : public TWinControl {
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

    void CreateHandle() override;

  protected:
    ~TDirectoryEdit() override = default;

    TWindowParams WindowParams() const override;
    // The text is what the window holds, typed, pasted or set.
    std::string GetText() const override;
    void Dispatch(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    // A new font resets the edit's margins: the room for the button is made again.
    void FontChanged() override;

  private:
    void PlaceButton();

    TBitBtn* FButton = nullptr; // a child control: freed with this field
    TDirDialogKind FDialogKind = dkWin32;
    int FNumGlyphs = 1;
    std::string FLastChosen;
};

// Where the chooser starts: the field's folder when it exists; with an empty field, the folder
// last chosen (if any); otherwise the root of the current drive.
std::string ChooserStartFolder(const std::string& FieldText, const std::string& LastChosen,
                               const std::function<bool(const std::string&)>& DirectoryExists,
                               const std::string& CurrentDriveRoot);

// The chosen folder as the field shows it: a drive root keeps its backslash (C:\); any other
// folder has none.
std::string FolderFieldText(const std::string& ChosenPath);

// The field text that items dropped from the shell give: a dropped folder's own path, a dropped
// file's folder; of several items, the first one's; shown as FolderFieldText shows a chosen
// folder. None when nothing usable was dropped.
std::optional<std::string>
DroppedFolderText(const std::vector<std::string>& Paths,
                  const std::function<bool(const std::string&)>& DirectoryExists);

} // namespace Components
