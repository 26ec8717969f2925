#pragma once
// A bar that fills from Min to Max as Position moves. Position always lies within the range: a
// new range takes it along, and a new end beyond the other end moves that one too.
#include "components/win_control.h"

namespace Components {

class TProgressBar : public TWinControl {
  public:
    explicit TProgressBar(TComponent* AOwner);

    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);

    void CreateHandle() override;

  protected:
    ~TProgressBar() override = default;

    TWindowParams WindowParams() const override;

  private:
    void Apply(int AMin, int AMax, int APosition);

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
};

} // namespace Components
