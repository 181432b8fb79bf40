#pragma once
#include <QApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>

#include "gui/mainwindow/TFMain.h"
#include "support/TestFiles.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace datolino::test {

// Runs Answer on the next modal dialog once it is shown (from inside its exec loop), so a test
// can drive a dialog the way a user would. Fails the test when none appears.
void WhenModal(std::function<void(QWidget*)> answer);
// The same for the next modal dialog of class ClassName (e.g. "QMessageBox").
void WhenModal(const char* className, std::function<void(QWidget*)> answer);

// The fixed "now" of the GUI tests: Sunday, 13 December 2026, 18:05.
QDateTime TestNow();

// A main window with its own settings folder, the test clock, and message boxes collected
// instead of shown.
struct MainWindowFixture {
    MainWindowFixture();
    ~MainWindowFixture();
    // Writes Text as an appointment file and opens it as the open command would.
    void Open(const std::string& text, const std::string& name = "t.dbdat");

    TempDir dir;
    std::unique_ptr<TFMain> window;
    QStringList messages;
};

// Text of a grid cell (display role).
QString CellText(const QWidget* view, int row, int column);

}  // namespace datolino::test
