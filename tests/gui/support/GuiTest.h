#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

#include "gui/bars/TaskFilterBar.h"
#include "gui/ferien/FerienView.h"
#include "gui/lists/SearchView.h"
#include "gui/lists/TaskView.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/session/WindowSession.h"
#include "gui/yearview/YearListModel.h"
#include "gui/yearview/YearView.h"
#include "support/TestFiles.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace datolino::test {

// Runs Answer on the next modal dialog once it is shown (from inside its exec loop), so a test
// can drive a dialog the way a user would. Fails the test when none appears.
void WhenModal(std::function<void(QWidget*)> answer);
// The same for the next modal dialog of class ClassName (e.g. "QMessageBox").
void WhenModal(const char* className, std::function<void(QWidget*)> answer);

// A widget of Parent found by its object name, as a user finds it by sight; fails the test when
// there is none.
template <class T>
T* Find(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The fixed "now" of the GUI tests: Sunday, 13 December 2026, 18:05.
QDateTime TestNow();

// A main window with its own settings folder, the test clock, and message boxes collected
// instead of shown.
struct MainWindowFixture {
    MainWindowFixture();
    ~MainWindowFixture();
    // Writes Text as an appointment file and opens it as the open command would.
    void Open(const std::string& text, const std::string& name = "t.dbdat");

    // The window's parts, found by their object names or classes as a user finds them by sight.
    template <class T>
    T* Child(const char* name) const {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QTableView* Grid(const char* name) const { return Child<QTableView>(name); }
    QComboBox* Combo(const char* name) const { return Child<QComboBox>(name); }
    QLabel* Label(const char* name) const { return Child<QLabel>(name); }
    YearView& Year() const { return *window->findChild<YearView*>(); }
    YearListModel& YearModel() const { return *qobject_cast<YearListModel*>(Grid("yearList")->model()); }
    TaskView& Tasks() const { return *window->findChild<TaskView*>(); }
    SearchView& Search() const { return *window->findChild<SearchView*>(); }
    FerienView& Ferien() const { return *window->findChild<FerienView*>(); }
    TaskFilterBar& Filter() const { return *window->findChild<TaskFilterBar*>(); }
    WindowSession& session() const { return window->session(); }
    // Chooses entry Index of the combo box Name as a user does.
    void Choose(const char* name, int index) const;

    TempDir dir;
    std::unique_ptr<MainWindow> window;
    QStringList messages;
};

// Text of a grid cell (display role).
QString CellText(const QWidget* view, int row, int column);

// Whether Rect of Image holds a pixel near Colour: text is antialiased.
bool HasPixelNear(const QImage& image, const QRect& rect, const QColor& colour);

// What a poppler tool prints for a PDF: "pdftotext" its text, line by line, "pdfinfo" its pages
// and their size.
std::string PopplerOutput(const char* tool, const std::filesystem::path& pdf);

}  // namespace datolino::test
