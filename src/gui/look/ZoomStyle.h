#pragma once
#include <QProxyStyle>

namespace datolino::look {

// The application's style with the zoom applied to what Qt draws at fixed sizes: scroll bars, check
// boxes and radio buttons, the arrows of drop-down lists and spin boxes, button icons (the
// calendar's month arrows). Lists and spin boxes are drawn as at 100 % and scaled, so that their
// arrows grow with their boxes. At 100 % it is the plain style, pixel for pixel.
class ZoomStyle : public QProxyStyle {
public:
    // Over a fresh instance of the application's style.
    ZoomStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    bool scales(ComplexControl control) const;
    mutable bool drawingScaled_ = false;  // the base style's own questions while it draws at 100 %
};

// Makes the application's style a ZoomStyle (once) and lets every widget measure itself anew after
// each change of the zoom.
void InstallZoomStyle();

}  // namespace datolino::look
