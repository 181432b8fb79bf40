#pragma once
#include <QMainWindow>
#include <memory>

class QAction;
class QFileDialog;
class QLabel;
class QStackedWidget;
class QTimer;

namespace datolino {

class CalendarBar;
class GoToBar;
class LiveReload;
class NetCalendarSource;
class DialogPasswordPrompt;
class FerienView;
class PlannerView;
class SearchView;
class WindowSession;
class TaskFilterBar;
class TaskView;
class WindowState;
class CalendarDialog;
class YearView;

// The program's window: the menus, the bars the views share, the switch between the five views
// and the today line. It owns the session the views read.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class View { Dates, Tasks, Search, SchoolHolidays, Planner };

    explicit MainWindow(const QString& settingsFile, QWidget* parent = nullptr);
    ~MainWindow() override;

    // "Datei" → "Öffnen": asks for a file and opens it.
    void openFromDialog();
    // "Datei" → "Ordner öffnen...": asks for a folder of iCalendar files and opens it.
    void openFolderFromDialog();
    // Opens File as the open command does: the appointments view, the current year, today.
    // Throws when the file cannot be shown; nothing of the old file is shown after that.
    void openFile(const QString& file);
    // The same, with an error shown in a message box instead of thrown.
    void openFileGuarded(const QString& file);
    void showInfo();
    void quit();

    void showDates();
    void showTasks();
    void showSearch();
    void showSchoolHolidays();
    // The wall planner of the year list's year, at its selected day.
    void showPlanner();
    void chooseCalendars();
    // "Gehe zu...": the chosen day in the planner when it is shown, else in the year view.
    void goTo();
    void updateTodayLine();

    View currentView() const { return view_; }
    WindowSession& session() { return *session_; }
    NetCalendarSource& netCalendar() { return *netCalendar_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    // Shows Dialog where the user was and opens what is chosen in it.
    void openChosen(QFileDialog& dialog);
    void chainTabOrder();
    void applyViewTable(View view);
    void showDoneClicked();
    void showTitle();
    void chooseBundesland(int region);
    void refreshAfterReload();
    void connectYearAndPlanner();
    void showPlannerNote();
    void keepTodayLineWhole();

    std::unique_ptr<WindowSession> session_;
    std::unique_ptr<DialogPasswordPrompt> passwordPrompt_;
    // Before the views go: a sync still running is waited for while the session is there.
    std::unique_ptr<NetCalendarSource> netCalendar_;
    View view_ = View::Dates;
    CalendarBar* calendarBar_;
    TaskFilterBar* taskFilterBar_;
    GoToBar* goToBar_;
    QStackedWidget* views_;
    YearView* yearView_;
    TaskView* taskView_;
    SearchView* searchView_;
    FerienView* ferienView_;
    PlannerView* plannerView_;
    QLabel* todayLine_;
    QTimer* clockTimer_;
    LiveReload* liveReload_;
    WindowState* windowState_;
    QString lastOpenFolder_;
    CalendarDialog* calendarDialog_;
    QAction* exportIcsAction_;
    QAction* refreshAction_;
};

}  // namespace datolino
