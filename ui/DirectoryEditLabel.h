#pragma once
// A folder field with a caption label that it creates and keeps beside itself: to its left,
// centred vertically, or above it, Gap pixels away, through moves, resizes, font and caption
// changes. The label belongs to the field's owner, so the owner's other parts can reach it.
#include "components/directory_edit.h"
#include "ui/LabelChange.h"

#include <cstdint>
#include <string>

namespace Ui {

enum TLabelAlignment : std::uint8_t { laLeft = 0, laTop = 1 };

class TDirectoryEditLabel : public Components::TDirectoryEdit {
  public:
    explicit TDirectoryEditLabel(Components::TComponent* AOwner);

    std::string LabelCaption() const { return ReadLabelCaption(); }
    void SetLabelCaption(const std::string& Value) { WriteLabelCaption(Value); }
    TLabelAlignment LabelAlignment() const { return FLabelAlignment; }
    void SetLabelAlignment(TLabelAlignment Value) { WriteLabelAlignment(Value); }
    std::int32_t Gap() const { return FGap; }
    // A negative gap is refused with an error; the gap stays as it was.
    void SetGap(std::int32_t Value) { WriteGap(Value); }

    // The attached label, or none once it has been destroyed.
    TchangeLabel* EditLabel() const { return FLabel; }

    void SetParent(Components::TWinControl* AParent) override;

  protected:
    ~TDirectoryEditLabel() override;

    virtual std::string ReadLabelCaption() const;
    virtual void WriteLabelCaption(const std::string& Value);
    virtual void WriteLabelAlignment(TLabelAlignment Value);
    virtual void WriteGap(std::int32_t Value);
    virtual void PlaceLabel();

    void Notification(Components::TComponent* AComponent,
                      Components::TOperation Operation) override;
    void WMMove(Components::TMessage& Message) override;
    void WMSize(Components::TMessage& Message) override;
    void CMParentFontChanged(Components::TMessage& Message) override;

  private:
    void LabelChanged(Components::TObject* Sender);

    TchangeLabel* FLabel = nullptr;
    TLabelAlignment FLabelAlignment = laLeft;
    std::int32_t FGap = 6;
};

} // namespace Ui
