#pragma once
#include <QDialog>
#include <QRect>
#include <QString>
#include <ostream>
#include <vector>

// Readable rectangles and sizes in test failures.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << '(' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}
inline void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << 'x' << s.height(); }

namespace datolino::test {

// A control of a dialog by object name, with the rectangle the layout table gives it.
struct Placed {
    const char* name;
    QRect rect;
};

// Shows Dialog at its start size and checks its title as the window shows it, its size, each
// control's rectangle, and that its OK and cancel buttons carry their glyphs.
void ExpectLayout(QDialog& dialog, const QString& title, QSize size, const std::vector<Placed>& controls);

}  // namespace datolino::test
