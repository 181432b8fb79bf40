/*
 * Builds and runs the program's main window for viewing a loaded appointment file. The constructor
 * sets a 240×320 window and the real clock, then FormCreate reads the settings, prepares the
 * holiday table, creates menus, bars and grids, stacks them in one column above a one-line clock
 * strip, starts a minute timer and shows the current year. Every bar and grid stays in the layout;
 * ShowView only switches which ones are visible for each of the four views. Commands run through
 * Guarded, which turns a std::exception into a message through ShowMessage. Tests can replace the
 * clock with SetClock and the message boxes with SetMessageSink.
 */
#include "gui/mainwindow/TFMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/TBar.h"
#include "gui/calendars/TF_Kalender.h"
#include "core/appfile/LoadDates.h"
#include "gui/lists/RecordListModel.h"
#include "gui/yearview/YearListModel.h"

namespace datolino {

TFMain::TFMain(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent), SettingsFile(settingsFile), passwordPrompt_(this) {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Datolino Pocket 1.0"));
    setWindowIcon(look::AppIcon());
    setFont(look::TextFont());
    resize(240, 320);
    // Now() calls now_, so it must hold a clock before FormCreate runs, which asks for the time
    // several times.
    now_ = [] { return QDateTime::currentDateTime(); };
    FormCreate();
}

TFMain::~TFMain() = default;

void TFMain::FormCreate() {
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    F_Kalender = new TF_Kalender(calendars, passwordPrompt_, this);
    // The settings are read first because the holiday table is built for their Bundesland.
    settings = ReadSettings(SettingsFile.toStdString());
    holidays = HolidayTable(settings.Bundesland);
    try {
        // This runs inside the constructor, so it always uses the real clock; a clock set later
        // with SetClock does not affect this start-up table.
        holidays.CalcHolidays(Now().date().year());
    } catch (...) {
        // The table is only a nicety at start-up; the first lookup builds it again.
    }
    // The bars and grids must exist before the layout loops below add them. holidays is assigned
    // before CreateGrids hands it to the year model.
    CreateMenus();
    CreateBars();
    CreateGrids();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of this list is the top-to-bottom order on screen. ShowView hides the bars that do
    // not belong to the current view.
    for (QWidget* bar : {static_cast<QWidget*>(pnFind), static_cast<QWidget*>(pnInfo2),
                         static_cast<QWidget*>(pnGoto), static_cast<QWidget*>(pnTask),
                         static_cast<QWidget*>(pnFerien)})
        layout->addWidget(bar);
    // Stretch factor 1 lets the one grid that is visible take all the height the bars leave free.
    for (QWidget* grid : {static_cast<QWidget*>(sgYear), static_cast<QWidget*>(sgTask),
                          static_cast<QWidget*>(sgFind), static_cast<QWidget*>(sgFerien)})
        layout->addWidget(grid, 1);
    auto* info = new QWidget(central);
    info->setFixedHeight(20);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->setSpacing(0);
    pnInfo = look::MakeBarLabel(info, false, Qt::AlignLeft);
    pnInfo->setObjectName(QStringLiteral("pnInfo"));
    // The label sits between two horizontal lines inside a strip fixed at 20 pixels.
    infoLayout->addWidget(look::MakeLine(Qt::Horizontal, info));
    infoLayout->addWidget(pnInfo, 1);
    infoLayout->addWidget(look::MakeLine(Qt::Horizontal, info));
    layout->addWidget(info);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    // 60000 ms is one minute, matching the hour-and-minute text that Timer1Timer writes.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, &TFMain::Timer1Timer);
    Timer1->start();
    // Called once right away, so the clock strip is not empty for the first minute.
    Timer1Timer();

    // Starts on the current year and goes to today. gotoFlag true asks UpdateDates to scroll to
    // that date.
    UpdateDates(YearText(Now().date().year()), Q(FormatDdMmYyyy(Today())), true);
    ShowView(View::Dates);
}

bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    // Only the year, task and search grids install this filter. Return or Enter opens the details,
    // and returning true keeps the grid from also handling the key. All other keys and objects
    // fall through to the base class.
    if (event->type() == QEvent::KeyPress && (watched == sgYear || watched == sgTask || watched == sgFind)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { bnDetailsClick(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFMain::ShowView(View view) {
    view_ = view;
    // Example: Search shows pnFind, pnInfo2, pnTask and sgFind. Holidays shows only pnFerien and
    // sgFerien.
    pnFind->setVisible(view == View::Search);
    pnInfo2->setVisible(view != View::Holidays);
    pnGoto->setVisible(view == View::Dates);
    pnTask->setVisible(view == View::Tasks || view == View::Search);
    pnFerien->setVisible(view == View::Holidays);
    sgYear->setVisible(view == View::Dates);
    sgTask->setVisible(view == View::Tasks);
    sgFind->setVisible(view == View::Search);
    sgFerien->setVisible(view == View::Holidays);
}

void TFMain::mnu_ViewDatesClick() { ShowView(View::Dates); }

void TFMain::mnu_openClick() {
    // The dialog is made on first use and kept, so later openings reuse the same object.
    if (!od1) {
        od1 = new QFileDialog(this, QStringLiteral("Öffnen"));
        od1->setObjectName(QStringLiteral("od1"));
        od1->setNameFilter(QStringLiteral("Termindateien (*.dbdat)"));
        od1->setFileMode(QFileDialog::ExistingFile);
        od1->setAcceptMode(QFileDialog::AcceptOpen);
        // The same dialog on every desktop, and one that tests can answer.
        od1->setOption(QFileDialog::DontUseNativeDialog);
    }
    // Cancel, or an accept with no file, returns without switching the view or touching the data.
    if (od1->exec() != QDialog::Accepted || od1->selectedFiles().isEmpty()) return;
    OpenFile(od1->selectedFiles().constFirst());
}

void TFMain::OpenFile(const QString& file) {
    // The view switches before the load, so even a failed load leaves the year grid showing.
    mnu_ViewDatesClick();
    try {
        LoadDates(file);
    } catch (...) {
        // The failed load emptied the records: no list may keep numbers of the old file.
        UpdateDates(ShownYear, QString(), false);
        // gotoFlag false above rebuilds ShownYear without moving. The rethrow hands the error to
        // Guarded or to the caller.
        throw;
    }
    // After a successful load the view always jumps to the current year and today, whatever year
    // was shown before.
    UpdateDates(YearText(Now().date().year()), Q(FormatDdMmYyyy(Today())), true);
}

void TFMain::OpenFileGuarded(const QString& file) {
    // file is captured by reference; this is fine because Guarded runs the command before
    // returning.
    Guarded([this, &file] { OpenFile(file); });
}

void TFMain::LoadDates(const QString& file) {
    // ReportSkipped remembers record numbers, so this is cleared to report the new file's skipped
    // records even when their numbers match the old file's.
    reportedSkipped_.clear();
    findModel->Clear();
    taskModel->Clear();
    // refresh runs on success and on failure, so the category box and calendar caption match
    // whatever the load left in data and calendars.
    auto refresh = [this] {
        RefillCategoryBox();
        pnKalender->setText(Q(calendars.Caption()));
    };
    try {
        datolino::LoadDates(data, calendars, file.toStdString(), collator);
    } catch (...) {
        refresh();
        throw;
    }
    refresh();
}

void TFMain::RefillCategoryBox() {
    const QSignalBlocker block(cbTask);  // the program's own choice runs no handler
    cbTask->clear();
    for (const std::string& item : CategoryBoxItems(data.CategoryList)) cbTask->addItem(Q(item));
    // CurrentCategory is not changed here; the task filter keeps its previous value until the user
    // picks an entry.
    if (cbTask->count() > 0) cbTask->setCurrentIndex(0);
}

void TFMain::mnu_InfoClick() {
    QMessageBox::about(this, QStringLiteral("Info"),
                       QStringLiteral("Datolino für Pocket PC 1.0\n"
                                      "Betrachter für Termin- und Aufgabendateien (*.dbdat)\n"
                                      "Die geöffnete Datei wird nur gelesen, nie verändert."));
}

void TFMain::MenuItem2Click() { close(); }

void TFMain::Timer1Timer() {
    const QDateTime now = Now();
    pnInfo->setText(Q(TodayLineText(ToDateValue(now.date()), now.time().hour(), now.time().minute())));
}

void TFMain::SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }

void TFMain::SetMessageSink(std::function<void(const QString&)> sink) { messageSink_ = std::move(sink); }

QDateTime TFMain::Now() const { return now_(); }

DateValue TFMain::Today() const { return ToDateValue(Now().date()); }

void TFMain::ShowMessage(const QString& text) {
    // A sink set by SetMessageSink takes precedence; the message box appears only when no sink is
    // set.
    if (messageSink_) {
        messageSink_(text);
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Datolino"), text);
}

// Exceptions not derived from std::exception are not caught here and leave Guarded.
void TFMain::Guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::bad_alloc&) {
        ShowMessage(QStringLiteral("Nicht genug Speicher für diesen Befehl."));
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
}

}  // namespace datolino
