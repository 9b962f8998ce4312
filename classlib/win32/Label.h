#pragma once
// TLabel: a line of text painted by its form in the form's font, on the
// form's own background.
#include <string>

#include "GraphicControl.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* Owner) : TGraphicControl(Owner) {}

    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string caption);
    // With AutoSize the label takes its text's size. The edge that the
    // alignment names stays where it is: a right-aligned label grows to the left.
    bool AutoSize() const { return FAutoSize; }
    TAlignment Alignment() const { return FAlignment; }

    void Paint(HDC dc) override;
    // Scaled with its font: the anchored edge moves, the size is the text's again.
    void ChangeScale(int M, int D) override;
    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;
    void Loaded() override;

private:
    void AdjustBounds();
    HFONT FontHandle();

    std::string FCaption;
    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
};
