#include "gui/look/Look.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTextCharFormat>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "gui/look/Zoom.h"

// The resources of a static library are registered by hand, outside any namespace.
static void RegisterIcons() { Q_INIT_RESOURCE(Icons); }

namespace datolino::look {

namespace {

double Luminance(const QColor& colour) {
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

}  // namespace

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightnessF() < 0.5; }

QColor Readable(const QColor& colour, const QColor& background) {
    // Well above the mark: the small texts are thin, and their antialiased strokes come out
    // lighter than their colour (4.7:1 measured 4.2:1 on the screen).
    constexpr double kWanted = 7.0;
    if (Contrast(colour, background) >= kWanted) return colour;
    // Away from the background: lighter on a dark one, darker on a light one (the point where
    // black and white read equally well lies at a luminance of about 0.18).
    const bool lighten = Luminance(background) < 0.18;
    float hue = 0, saturation = 0, lightness = 0, alpha = 1;
    colour.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    // Where a mid-gray background allows no 7:1, the first that passes the mark keeps the hue.
    std::optional<QColor> enough;
    for (int step = 0; step <= 100; ++step) {
        const float l = lighten ? lightness + (1.0F - lightness) * static_cast<float>(step) / 100.0F
                                : lightness * (1.0F - static_cast<float>(step) / 100.0F);
        const QColor candidate = QColor::fromHslF(hue < 0 ? 0 : hue, saturation, l).toRgb();
        const double contrast = Contrast(candidate, background);
        if (contrast >= kWanted) return candidate;
        if (!enough && contrast >= kReadableContrast + 0.2) enough = candidate;
    }
    if (enough) return *enough;
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

QColor Ink(const QPalette& palette, const QColor& colour, const QColor& background) {
    return IsDark(palette) ? Readable(colour, background) : colour;
}

QColor BarBackground(const QPalette& palette) {
    if (!IsDark(palette)) return kBarBackground;
    // The same lavender, as dark as a dark window.
    float hue = 0, saturation = 0, lightness = 0, alpha = 1;
    kBarBackground.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    return QColor::fromHslF(hue, saturation * 0.45F, 0.24F).toRgb();
}

QColor BarText(const QPalette& palette) {
    if (!IsDark(palette)) return kBlue;
    // Readable on the bars and on the window alike: the darker of the two decides.
    const QColor window = palette.color(QPalette::Window);
    return Readable(Readable(kBlue, BarBackground(palette)), window);
}

void MakeWeekendsReadable(QCalendarWidget* calendar) {
    const QPalette palette = calendar->palette();
    if (!IsDark(palette)) return;
    const QColor red =
        Readable(Readable(kRed, palette.color(QPalette::Base)), palette.color(QPalette::AlternateBase));
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
        QTextCharFormat format = calendar->weekdayTextFormat(day);
        format.setForeground(red);
        calendar->setWeekdayTextFormat(day, format);
    }
}

QFont TextFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(Px(11));
    return font;
}

QFont GridFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(Px(11));
    return font;
}

QIcon AppIcon() {
    RegisterIcons();
    return QIcon(QStringLiteral(":/datolino/datolino.svg"));
}

QPushButton* MakeBarButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    OnZoom(button, [button] {
        button->setFixedWidth(Px(59));
        button->setFont(TextFont());
    });
    // The face fills the bar between its lines, whatever height the style would ask for.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QWidget* MakeLine(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QWidget(parent);
    OnZoom(line, [line, orientation] {
        if (orientation == Qt::Vertical)
            line->setFixedWidth(Px(1));
        else
            line->setFixedHeight(Px(1));
    });
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::black);
    line->setPalette(palette);
    return line;
}

QLabel* MakeBarLabel(QWidget* parent, bool bold, Qt::Alignment align) {
    auto* label = new QLabel(parent);
    OnZoom(label, [label, bold] {
        QFont font = TextFont();
        font.setBold(bold);
        label->setFont(font);
    });
    label->setAlignment(align | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, BarText(palette));
    label->setPalette(palette);
    return label;
}

}  // namespace datolino::look
