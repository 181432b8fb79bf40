#include "gui/support/DialogLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

namespace datolino::test {

void ExpectLayout(QDialog& dialog, const QString& title, QSize size, const std::vector<Placed>& controls) {
    dialog.show();
    QApplication::processEvents();
    const std::string which = title.toStdString();
    EXPECT_EQ(dialog.windowTitle(), title);
    EXPECT_EQ(dialog.size(), size) << which;
    for (const Placed& control : controls) {
        auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr) << which << ": " << control.name;
        EXPECT_EQ(widget->geometry(), control.rect) << which << ": " << control.name;
    }
    for (const char* name : {"okButton", "cancelButton"}) {
        if (auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name))) {
            EXPECT_FALSE(button->icon().isNull()) << which << ": " << name << " has no glyph";
        }
    }
}

}  // namespace datolino::test
