#pragma once
#include <QDateTime>
#include <QMainWindow>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/calendars/CalendarState.h"
#include "gui/calendars/TPasswordDlg.h"
#include "core/appfile/AppointmentFile.h"
#include "core/text/Collation.h"
#include "core/settings/Settings.h"
#include "core/holidays/Holidays.h"
#include "core/yearlist/YearList.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;
class QTimer;

namespace datolino {

class RecordListModel;
class TBar;
class TF_Kalender;
class YearListModel;

// The main window: bars, grids, menus and the commands between them. It owns the loaded file's
// lists for the whole run; every rule it applies is asked of the core.
class TFMain : public QMainWindow {
    Q_OBJECT
public:
    enum class View { Dates, Tasks, Search, Holidays };

    explicit TFMain(const QString& settingsFile, QWidget* parent = nullptr);
    ~TFMain() override;

    // Commands of the menus and buttons.
    void mnu_openClick();
    void mnu_InfoClick();
    void MenuItem2Click();
    void mnu_ViewDatesClick();
    void mnu_ViewTaskClick();
    void mnu_FindClick();
    void MenuItem3Click();
    void bnDetailsClick();
    void Button1Click();
    void Button2Click();
    void bnFindClick();
    void cbTaskSelect();
    void cbErlClick();
    void cbStateSelect();
    void cbHolYearSelect();
    void Timer1Timer();

    // The open command after its dialog: switch to the year view, load, show the current year.
    void OpenFile(const QString& file);
    // The same, with an error shown in a message box instead of thrown.
    void OpenFileGuarded(const QString& file);
    void LoadDates(const QString& file);
    void UpdateDates(const QString& yearText, const QString& gotoDate, bool gotoFlag);
    void LadeFerienJahr(const QString& year);
    bool CanShowCalendar(std::string_view kalender) const { return calendars.CanShowCalendar(kalender); }

    View CurrentView() const { return view_; }
    // Tests replace the clock and catch the message boxes.
    void SetClock(std::function<QDateTime()> now);
    void SetMessageSink(std::function<void(const QString&)> sink);

    // Shared state of the loaded file.
    GermanCollator collator;
    Settings settings;
    AppointmentData data;
    CalendarState calendars;
    HolidayTable holidays;
    QString ShownYear;
    std::string CurrentCategory = "*.* Alle";
    QString ProgramDir;
    QString SettingsFile;

    // Controls.
    TBar* pnFind;
    TBar* pnInfo2;
    TBar* pnGoto;
    TBar* pnTask;
    TBar* pnFerien;
    QPushButton* bnFind;
    QLineEdit* edFind;
    QPushButton* Button2;
    QLabel* pnKalender;
    QPushButton* Button1;
    QLabel* Panel1;
    QCheckBox* cbErl;
    QComboBox* cbTask;
    QComboBox* cbState;
    QComboBox* cbHolYear;
    QTableView* sgYear;
    QTableView* sgTask;
    QTableView* sgFind;
    QTableWidget* sgFerien;
    QLabel* pnInfo;
    QMenu* popYear;
    QTimer* Timer1;
    QFileDialog* od1 = nullptr;
    TF_Kalender* F_Kalender;
    YearListModel* yearModel;
    RecordListModel* taskModel;
    RecordListModel* findModel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void CreateMenus();
    void CreateBars();
    void CreateGrids();
    QTableView* CreateRecordGrid(const QString& name, RecordListModel* model);
    void ShowView(View view);
    QString FerienFile(const QString& country) const;
    void SelectCurrentHolidayYear();
    void sgYearSelection();
    void ApplyGoto(int row);
    void ReportSkipped(const std::vector<SkippedRecord>& skipped);
    void RefillCategoryBox();
    void ShowMessage(const QString& text);
    // Runs a command; an error that escapes it is shown and the program goes on.
    void Guarded(const std::function<void()>& command);
    DateValue Today() const;
    QDateTime Now() const;

    View view_ = View::Dates;
    std::function<QDateTime()> now_;
    std::function<void(const QString&)> messageSink_;
    DialogPasswordPrompt passwordPrompt_;
    std::optional<int> pendingGoto_;
    std::set<std::size_t> reportedSkipped_;
    std::vector<int> ferienWidths_;  // empty until the first school-holiday load
    bool ferienYearsRead_ = false;
};

}  // namespace datolino
