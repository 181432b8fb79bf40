#pragma once
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QWidget;

namespace datolino::look {

// Colours of the program (the rest is the platform's).
inline const QColor kBarBackground{0x9D, 0xA6, 0xE1};
inline const QColor kRed{0xFF, 0x00, 0x00};
inline const QColor kGray{0x80, 0x80, 0x80};
inline const QColor kYellow{0xFF, 0xFF, 0x00};
inline const QColor kBlue{0x00, 0x00, 0xFF};
inline const QColor kNavy{0x00, 0x00, 0x80};

// The colours above are chosen for a light palette, and there they stay exactly as they are. On
// a dark one (a window colour darker than mid gray) each text colour is replaced by the nearest
// of its hue that reads on its background: a contrast of at least 4.5:1.
inline constexpr double kReadableContrast = 4.5;
// The contrast of two colours as WCAG 2.1 measures it: 1 (the same) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b);
bool IsDark(const QPalette& palette);
// Colour lightened or darkened, its hue kept, until it reads on Background.
QColor Readable(const QColor& colour, const QColor& background);
// Colour as a text on Background under Palette: itself on a light palette, else readable.
QColor Ink(const QPalette& palette, const QColor& colour, const QColor& background);
// The bars' face and their captions' blue; the blue also stands on the window (the today line).
QColor BarBackground(const QPalette& palette);
QColor BarText(const QPalette& palette);

// Qt's calendar draws weekends in plain red, which a dark palette's base swallows: there they
// get a readable red, on the days and on the heading alike.
void MakeWeekendsReadable(QCalendarWidget* calendar);

// Arial and Courier New at 11 pixels (at the zoom in force); on Linux fontconfig substitutes the
// metric-compatible Liberation fonts.
QFont TextFont();
QFont GridFont();

// The program icon, the same SVG the desktop shows.
QIcon AppIcon();

// A button of the bars: 59 pixels wide, as high as the bar between its lines, the style's frame.
QPushButton* MakeBarButton(const QString& caption, QWidget* parent);

// A 1-pixel black line, vertical or horizontal.
QWidget* MakeLine(Qt::Orientation orientation, QWidget* parent);

// A caption panel of the bars: blue Arial, centred unless told otherwise.
QLabel* MakeBarLabel(QWidget* parent, bool bold = false, Qt::Alignment align = Qt::AlignCenter);

}  // namespace datolino::look
