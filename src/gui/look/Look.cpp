#include "gui/look/Look.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace datolino::look {

QFont TextFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

QFont GridFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1 * u, 2 * u, 14 * u, 13 * u), u, u);
        p.setBrush(kBarBackground);
        p.drawRect(QRectF(1 * u, 2 * u, 14 * u, 4 * u));
        p.setBrush(kRed);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) p.drawRect(QRectF((3 + 4 * col) * u, (8 + 3 * row) * u, 2 * u, 2 * u));
        p.setPen(QPen(QColor(0x40, 0x40, 0x60), u));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1 * u, 2 * u, 14 * u, 13 * u), u, u);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPushButton* MakeBarButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setFixedWidth(59);
    // The face fills the bar between its lines, whatever height the style would ask for.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    button->setFont(TextFont());
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QWidget* MakeLine(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QWidget(parent);
    if (orientation == Qt::Vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::black);
    line->setPalette(palette);
    return line;
}

QLabel* MakeBarLabel(QWidget* parent, bool bold, Qt::Alignment align) {
    auto* label = new QLabel(parent);
    QFont font = TextFont();
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kBlue);
    label->setPalette(palette);
    return label;
}

}  // namespace datolino::look
