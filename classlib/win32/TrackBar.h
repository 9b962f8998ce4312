#pragma once
// TTrackBar: the common controls' slider. Its position always lies within
// Min..Max, before the window exists as well as after.
#include "Control.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickStyle { tsNone, tsAuto, tsManual };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* Owner);

    int Min() const { return FMin; }
    // A Min above Max moves Max up to it (and a Max below Min moves Min).
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    // Kept in step with the window: every move of the slider is reported to us.
    int Position() const { return FPosition; }
    void SetPosition(int value);
    // The steps of the arrow keys and of Page Up and Page Down.
    int LineSize() const { return FLineSize; }
    int PageSize() const { return FPageSize; }
    // A tick every Frequency positions, with TickStyle tsAuto.
    int Frequency() const { return FFrequency; }
    int ThumbLength() const { return FThumbLength; }
    // A selection range is shown only when SelEnd lies above SelStart.
    int SelStart() const { return FSelStart; }
    int SelEnd() const { return FSelEnd; }
    // These three shape the window's style and are fixed once it exists.
    TTrackBarOrientation Orientation() const { return FOrientation; }
    TTickStyle TickStyle() const { return FTickStyle; }
    TTickMark TickMarks() const { return FTickMarks; }

    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;
    // The thumb's length too.
    void ChangeScale(int M, int D) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    bool ReflectedMessage(TMessage& Message) override;

private:
    void ClampPosition();
    // Hands every setting to the window, if there is one.
    void ApplyToWindow();

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FLineSize = 1;
    int FPageSize = 2;
    int FFrequency = 1;
    int FThumbLength = 20;
    int FSelStart = 0;
    int FSelEnd = 0;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickStyle FTickStyle = tsAuto;
    TTickMark FTickMarks = tmBottomRight;
};
