#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "gui/look/GermanTexts.h"

namespace datolino::test {
namespace {

// Qt's texts are German after the set-up the program runs at start, whatever LANG says.
class GermanTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installed = look::InstallGermanTexts(*qApp); }
    static bool installed;
};
bool GermanTextsTest::installed = false;

TEST_F(GermanTextsTest, ShortcutNamesAreGerman) {
    ASSERT_TRUE(installed) << "qtbase_de.qm not found (package qt6-translations-l10n)";
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText), QStringLiteral("Strg+O"));
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText), QStringLiteral("Strg+Q"));
}

TEST_F(GermanTextsTest, TheEditFieldsContextMenuIsGerman) {
    QLineEdit edit;
    edit.setText(QStringLiteral("Text"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    for (const char* german : {"Rückgängig", "Kopieren", "Einfügen", "Alles auswählen"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(german))) << german << " not in " << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Undo")));
}

TEST_F(GermanTextsTest, MessageBoxButtonsAreGerman) {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
}

TEST_F(GermanTextsTest, TheOpenDialogIsGerman) {
    QFileDialog dialog(nullptr, QStringLiteral("Öffnen"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(lookIn, nullptr);
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("Suchen in:"));
    EXPECT_EQ(fileName->text().remove(QLatin1Char('&')), QStringLiteral("Dateiname:"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QStringLiteral("Abbrechen"));
}

TEST_F(GermanTextsTest, DatesAndNumbersAreGerman) {
    EXPECT_EQ(QLocale().language(), QLocale::German);
    EXPECT_EQ(QLocale().toString(QDate(2026, 3, 1), QStringLiteral("dddd, d. MMMM")), QStringLiteral("Sonntag, 1. März"));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
}

}  // namespace
}  // namespace datolino::test
