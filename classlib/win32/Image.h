#pragma once
// TImage: a windowless control that shows a picture.
#include "GraphicControl.h"
#include "Picture.h"

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* Owner);

    TPicture* Picture() { return &FPicture; }
    bool AutoSize() const { return FAutoSize; }

    void Paint(HDC dc) override;
    void PaintPart(HDC dc, const RECT& part) override;
    bool Opaque() const override;
    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;

private:
    void PictureChanged();

    TPicture FPicture;
    bool FAutoSize = false;
};
