/*
 * Main window of a read-only viewer for appointment files, with four views (Dates, Tasks, Search,
 * Holidays) that ShowView switches by showing only their bars and grids. FormCreate builds menus,
 * bars and grids in that order and then fills the year list, so every later call can assume all
 * widgets exist. LoadDates fills data and calendars, and UpdateDates turns them into a year list
 * held by yearModel. The task and search grids hold only record numbers into data.DatesList and
 * read each row's text back through TaskRowOf and SearchRowOf whenever they draw. Most user
 * commands run through Guarded, which turns exceptions into a message for ShowMessage; the clock
 * is read only through Now, which SetClock can replace.
 */
#include "app/TFMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Look.h"
#include "app/TBar.h"
#include "calendars/TF_Kalender.h"
#include "data/Error.h"
#include "data/Fields.h"
#include "data/LoadDates.h"
#include "holidays/SchoolHolidays.h"
#include "views/RecordListDelegate.h"
#include "views/RecordListModel.h"
#include "views/Search.h"
#include "views/TaskList.h"
#include "yearview/SkippedRecords.h"
#include "yearview/TF_Details.h"
#include "yearview/TF_GetDate.h"
#include "yearview/YearListDelegate.h"
#include "yearview/YearListModel.h"

namespace datolino {
namespace {

// Passes the length explicitly, so the view need not end in a NUL and UTF-8 text is converted
// whole.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Pads to four digits: year 7 becomes "0007" and 2024 stays "2024". UpdateDates parses it back
// with toInt, and ShownYear keeps this form.
QString YearText(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

DateValue ToDateValue(const QDate& date) {
    return MakeDate(date.year(), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

}  // namespace

TFMain::TFMain(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent), SettingsFile(settingsFile), passwordPrompt_(this) {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Datolino Pocket 1.0"));
    setWindowIcon(look::AppIcon());
    setFont(look::TextFont());
    resize(240, 320);
    // Must be set before FormCreate, which reads the clock through Now for the holiday table, the
    // info line and the first year list; a clock given later by SetClock affects only what comes
    // after construction.
    now_ = [] { return QDateTime::currentDateTime(); };
    FormCreate();
}

TFMain::~TFMain() = default;

// The order matters: settings before the holiday table that needs their Bundesland, menus before
// grids whose context menus open popYear, and pnInfo before the first Timer1Timer call writes to
// it.
void TFMain::FormCreate() {
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    F_Kalender = new TF_Kalender(calendars, passwordPrompt_, this);
    settings = ReadSettings(SettingsFile.toStdString());
    holidays = HolidayTable(settings.Bundesland);
    try {
        // A failure here is swallowed on purpose, so a bad settings value cannot stop the window
        // from opening.
        holidays.CalcHolidays(Now().date().year());
    } catch (...) {
        // The table is only a nicety at start-up; the first lookup builds it again.
    }
    CreateMenus();
    CreateBars();
    CreateGrids();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // All bars go into the layout in a fixed order; ShowView later hides the ones the current view
    // does not use.
    for (QWidget* bar : {static_cast<QWidget*>(pnFind), static_cast<QWidget*>(pnInfo2),
                         static_cast<QWidget*>(pnGoto), static_cast<QWidget*>(pnTask),
                         static_cast<QWidget*>(pnFerien)})
        layout->addWidget(bar);
    // Stretch 1 lets whichever grid is visible take all remaining height.
    for (QWidget* grid : {static_cast<QWidget*>(sgYear), static_cast<QWidget*>(sgTask),
                          static_cast<QWidget*>(sgFind), static_cast<QWidget*>(sgFerien)})
        layout->addWidget(grid, 1);
    // A strip 20 pixels high with a line above and below the label that Timer1Timer fills with
    // today's line.
    auto* info = new QWidget(central);
    info->setFixedHeight(20);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->setSpacing(0);
    pnInfo = look::MakeBarLabel(info, false, Qt::AlignLeft);
    pnInfo->setObjectName(QStringLiteral("pnInfo"));
    infoLayout->addWidget(look::MakeLine(Qt::Horizontal, info));
    infoLayout->addWidget(pnInfo, 1);
    infoLayout->addWidget(look::MakeLine(Qt::Horizontal, info));
    layout->addWidget(info);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    // 60000 ms makes the clock line refresh once a minute; the direct call below fills it at once
    // instead of after the first minute.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, &TFMain::Timer1Timer);
    Timer1->start();
    Timer1Timer();

    // The window is not visible yet, so the jump to today is stored in pendingGoto_ and only
    // carried out in showEvent.
    UpdateDates(YearText(Now().date().year()), Q(FormatDdMmYyyy(Today())), true);
    ShowView(View::Dates);
}

void TFMain::CreateMenus() {
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    QAction* open = datei->addAction(QStringLiteral("Öffnen"), this, [this] { Guarded([this] { mnu_openClick(); }); });
    open->setObjectName(QStringLiteral("mnu_open"));
    open->setShortcut(QKeySequence::Open);
    datei->addAction(QStringLiteral("Info"), this, [this] { mnu_InfoClick(); })->setObjectName(QStringLiteral("mnu_Info"));
    datei->addSeparator();
    QAction* quit = datei->addAction(QStringLiteral("Beenden"), this, [this] { MenuItem2Click(); });
    quit->setObjectName(QStringLiteral("MenuItem2"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* ansicht = menuBar()->addMenu(QStringLiteral("Ansicht"));
    ansicht->addAction(QStringLiteral("Termine"), this, [this] { mnu_ViewDatesClick(); })
        ->setObjectName(QStringLiteral("mnu_ViewDates"));
    ansicht->addAction(QStringLiteral("Aufgaben"), this, [this] { Guarded([this] { mnu_ViewTaskClick(); }); })
        ->setObjectName(QStringLiteral("mnu_ViewTask"));
    QAction* find = ansicht->addAction(QStringLiteral("Suchen"), this, [this] { mnu_FindClick(); });
    find->setObjectName(QStringLiteral("mnu_Find"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ansicht->addAction(QStringLiteral("Ferien"), this, [this] { Guarded([this] { MenuItem3Click(); }); })
        ->setObjectName(QStringLiteral("MenuItem3"));

    // An action with no menu entry, added to the window itself so Ctrl+G reaches Button1Click from
    // any view.
    auto* gotoAction = new QAction(this);
    gotoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(gotoAction, &QAction::triggered, this, [this] { Guarded([this] { Button1Click(); }); });
    addAction(gotoAction);

    // One context menu shared by all three grids; its item opens details for whichever grid is
    // visible at the time.
    popYear = new QMenu(this);
    popYear->setObjectName(QStringLiteral("popYear"));
    popYear->addAction(QStringLiteral("Details..."), this, [this] { Guarded([this] { bnDetailsClick(); }); })
        ->setObjectName(QStringLiteral("mnu_yearDetails"));
}

void TFMain::CreateBars() {
    pnFind = new TBar(QStringLiteral("pnFind"), true, true, this);
    bnFind = look::MakeBarButton(QStringLiteral("Suche:"), pnFind);
    bnFind->setObjectName(QStringLiteral("bnFind"));
    edFind = new QLineEdit(pnFind);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setFrame(false);
    pnFind->row()->addWidget(bnFind);
    pnFind->row()->addWidget(look::MakeLine(Qt::Vertical, pnFind));
    pnFind->row()->addWidget(edFind, 1);
    // Both the button and Return in the field run the same search.
    connect(bnFind, &QPushButton::clicked, this, [this] { Guarded([this] { bnFindClick(); }); });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { Guarded([this] { bnFindClick(); }); });

    pnInfo2 = new TBar(QStringLiteral("pnInfo2"), true, true, this);
    Button2 = look::MakeBarButton(QStringLiteral("Kalender..."), pnInfo2);
    Button2->setObjectName(QStringLiteral("Button2"));
    pnKalender = look::MakeBarLabel(pnInfo2);
    pnKalender->setObjectName(QStringLiteral("pnKalender"));
    pnKalender->setText(Q(calendars.Caption()));
    pnInfo2->row()->addWidget(Button2);
    pnInfo2->row()->addWidget(look::MakeLine(Qt::Vertical, pnInfo2));
    pnInfo2->row()->addWidget(pnKalender, 1);
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });

    pnGoto = new TBar(QStringLiteral("pnGoto"), false, true, this);
    Button1 = look::MakeBarButton(QStringLiteral("Gehe zu..."), pnGoto);
    Button1->setObjectName(QStringLiteral("Button1"));
    Panel1 = look::MakeBarLabel(pnGoto, /*bold=*/true);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    pnGoto->row()->addWidget(Button1);
    pnGoto->row()->addWidget(look::MakeLine(Qt::Vertical, pnGoto));
    pnGoto->row()->addWidget(Panel1, 1);
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });

    pnTask = new TBar(QStringLiteral("pnTask"), true, true, this);
    cbErl = new QCheckBox(QStringLiteral("Erl. zei. "), pnTask);
    cbErl->setObjectName(QStringLiteral("cbErl"));
    cbErl->setFixedWidth(57);
    cbTask = new QComboBox(pnTask);
    cbTask->setObjectName(QStringLiteral("cbTask"));
    cbTask->setMaxVisibleItems(14);
    pnTask->row()->addSpacing(2);
    pnTask->row()->addWidget(cbErl);
    pnTask->row()->addWidget(cbTask, 1);
    // clicked and activated come only from user actions, so the program setting the box or
    // checkbox itself starts no rebuild.
    connect(cbErl, &QCheckBox::clicked, this, [this] { Guarded([this] { cbErlClick(); }); });
    connect(cbTask, &QComboBox::activated, this, [this] { Guarded([this] { cbTaskSelect(); }); });

    pnFerien = new TBar(QStringLiteral("pnFerien"), true, true, this);
    cbState = new QComboBox(pnFerien);
    cbState->setObjectName(QStringLiteral("cbState"));
    // These names go to FerienFile; a name it knows no file for makes the holiday handlers do
    // nothing.
    cbState->addItems({QStringLiteral("Deutschland"), QStringLiteral("Österreich"), QStringLiteral("Schweiz")});
    cbState->setMaxVisibleItems(14);
    cbHolYear = new QComboBox(pnFerien);
    cbHolYear->setObjectName(QStringLiteral("cbHolYear"));
    // Placeholder years only; cbStateSelect and MenuItem3Click replace them with the years read
    // from the country's file.
    for (int year = 1998; year <= 2015; ++year) cbHolYear->addItem(QString::number(year));
    cbHolYear->setMaxVisibleItems(14);
    cbHolYear->setFixedWidth(110);
    pnFerien->row()->addWidget(cbState, 1);
    pnFerien->row()->addWidget(cbHolYear);
    connect(cbState, &QComboBox::activated, this, [this] { Guarded([this] { cbStateSelect(); }); });
    connect(cbHolYear, &QComboBox::activated, this, [this] { Guarded([this] { cbHolYearSelect(); }); });
}

void TFMain::CreateGrids() {
    // The today callback goes through Today and so through Now, so whenever the model asks, it
    // gets the clock current at that moment, including one set by SetClock.
    yearModel = new YearListModel(data.DatesList, holidays, [this] { return Today(); }, this);
    sgYear = new QTableView(this);
    sgYear->setObjectName(QStringLiteral("sgYear"));
    sgYear->setModel(yearModel);
    sgYear->setItemDelegate(new YearListDelegate(sgYear));
    sgYear->setFont(look::GridFont());
    sgYear->horizontalHeader()->hide();
    sgYear->verticalHeader()->hide();
    sgYear->verticalHeader()->setMinimumSectionSize(1);
    sgYear->verticalHeader()->setDefaultSectionSize(16);
    sgYear->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgYear->horizontalHeader()->setMinimumSectionSize(0);
    sgYear->horizontalHeader()->setStretchLastSection(true);
    // Column 0 holds the date and column 1 is hidden; the stretched last column takes the rest of
    // the width for entries.
    sgYear->setColumnWidth(0, 61);
    sgYear->setColumnHidden(1, true);
    sgYear->setShowGrid(false);
    sgYear->setFrameShape(QFrame::NoFrame);
    sgYear->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgYear->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    sgYear->setSelectionMode(QAbstractItemView::SingleSelection);
    sgYear->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgYear->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgYear->setTabKeyNavigation(false);
    sgYear->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgYear, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { popYear->exec(sgYear->viewport()->mapToGlobal(pos)); });
    connect(sgYear, &QTableView::doubleClicked, this, [this] { Guarded([this] { bnDetailsClick(); }); });
    // Moving the current index to the entry column fires this handler once more, now already on
    // the entry column, so the redirect stops after one level and Panel1 is refreshed in both
    // calls.
    connect(sgYear->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Only the entry column takes the selection; the date columns are fixed.
                if (current.isValid() && current.column() != YearListModel::EntryColumn)
                    sgYear->setCurrentIndex(yearModel->index(current.row(), YearListModel::EntryColumn));
                sgYearSelection();
            });
    // After a reset the current index may stay the same and send no currentChanged, so Panel1 is
    // refreshed here as well.
    connect(yearModel, &QAbstractItemModel::modelReset, this, [this] { sgYearSelection(); });
    // Lets eventFilter turn Return and Enter on this grid into the details command.
    sgYear->installEventFilter(this);

    taskModel = new RecordListModel(
        [this](std::uint32_t record, int column) -> QString {
            // The row is read again from data.DatesList on every draw; when TaskRowOf yields
            // nothing, or for any column but the text column, the cell stays empty.
            const auto row = TaskRowOf(data.DatesList, record);
            return row && column == RecordListModel::TextColumn ? Q(row->subject) : QString();
        },
        this);
    sgTask = CreateRecordGrid(QStringLiteral("sgTask"), taskModel);
    sgTask->setItemDelegate(new RecordListDelegate(
        [this](std::uint32_t record) -> std::optional<RecordRowLook> {
            const auto row = TaskRowOf(data.DatesList, record);
            if (!row) return std::nullopt;
            // Task rows have no marker, so the first field stays empty; the done flag goes to the
            // delegate for drawing.
            return RecordRowLook{QString(), Q(row->subject), row->done};
        },
        sgTask));

    findModel = new RecordListModel(
        [this](std::uint32_t record, int column) -> QString {
            const auto row = SearchRowOf(data.DatesList, record);
            if (!row) return QString();
            // Unlike tasks, search rows fill the marker column with row->marker and every other
            // column with the row text.
            return column == RecordListModel::MarkerColumn ? Q(row->marker) : Q(row->text);
        },
        this);
    sgFind = CreateRecordGrid(QStringLiteral("sgFind"), findModel);
    sgFind->setItemDelegate(new RecordListDelegate(
        [this](std::uint32_t record) -> std::optional<RecordRowLook> {
            const auto row = SearchRowOf(data.DatesList, record);
            if (!row) return std::nullopt;
            return RecordRowLook{Q(row->marker), Q(row->text), row->done};
        },
        sgFind));

    // The starting size of 33 rows and 5 columns holds only until LadeFerienJahr resizes the table
    // to the loaded data.
    sgFerien = new QTableWidget(33, 5, this);
    sgFerien->setObjectName(QStringLiteral("sgFerien"));
    sgFerien->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgFerien->horizontalHeader()->hide();
    sgFerien->verticalHeader()->hide();
    sgFerien->verticalHeader()->setMinimumSectionSize(1);
    sgFerien->verticalHeader()->setDefaultSectionSize(16);
    sgFerien->horizontalHeader()->setDefaultSectionSize(100);
    sgFerien->setShowGrid(false);
    sgFerien->setFrameShape(QFrame::NoFrame);
    sgFerien->setFont(look::TextFont());
}

// Shared setup for the task and search grids: an 18-pixel marker column, a hidden column 1,
// contiguous selection unlike the single selection of the year grid, and hidden until ShowView
// shows it.
QTableView* TFMain::CreateRecordGrid(const QString& name, RecordListModel* model) {
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setFont(look::TextFont());
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setMinimumSectionSize(0);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 18);
    grid->setColumnHidden(1, true);
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QTableView::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { popYear->exec(grid->viewport()->mapToGlobal(pos)); });
    grid->installEventFilter(this);
    grid->hide();
    return grid;
}

// Return or Enter on one of the three list grids opens details and is consumed, so the view does
// not also handle the key; sgFerien is not watched, and all other events pass on unchanged.
bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == sgYear || watched == sgTask || watched == sgFind)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { bnDetailsClick(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// pnTask serves both Tasks and Search because its done checkbox and category box filter both
// lists. bnDetailsClick and cbErlClick tell the current view by which grid is visible.
void TFMain::ShowView(View view) {
    view_ = view;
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
    // The dialog is built on first use and kept, so later openings reuse the same one.
    if (!od1) {
        od1 = new QFileDialog(this, QStringLiteral("Öffnen"));
        od1->setObjectName(QStringLiteral("od1"));
        od1->setNameFilter(QStringLiteral("Termindateien (*.dbdat)"));
        od1->setFileMode(QFileDialog::ExistingFile);
        od1->setAcceptMode(QFileDialog::AcceptOpen);
        // The same dialog on every desktop, and one that tests can answer.
        od1->setOption(QFileDialog::DontUseNativeDialog);
    }
    // A cancelled dialog, or one that returns no file, leaves the loaded data untouched.
    if (od1->exec() != QDialog::Accepted || od1->selectedFiles().isEmpty()) return;
    OpenFile(od1->selectedFiles().constFirst());
}

void TFMain::OpenFile(const QString& file) {
    // Switches to the dates view first, so the view shows the result of this load whether it
    // succeeds or fails.
    mnu_ViewDatesClick();
    try {
        LoadDates(file);
    } catch (...) {
        // The failed load emptied the records: no list may keep numbers of the old file.
        UpdateDates(ShownYear, QString(), false);
        // Rethrown after the lists are rebuilt, so Guarded can report the cause.
        throw;
    }
    UpdateDates(YearText(Now().date().year()), Q(FormatDdMmYyyy(Today())), true);
}

void TFMain::OpenFileGuarded(const QString& file) {
    // The reference capture is enough here because Guarded runs the command before returning.
    Guarded([this, &file] { OpenFile(file); });
}

void TFMain::LoadDates(const QString& file) {
    // Forgetting reported skips lets the new file report its own skipped records, even where their
    // numbers match those of the old file.
    reportedSkipped_.clear();
    findModel->Clear();
    taskModel->Clear();
    // Runs on failure as well as on success, so the category box and calendar caption match
    // whatever data and calendars hold after the attempt.
    auto refresh = [this] {
        RefillCategoryBox();
        pnKalender->setText(Q(calendars.Caption()));
    };
    try {
        // The qualified name calls the free loader; the bare name would find this member function
        // first.
        datolino::LoadDates(data, calendars, file.toStdString(), collator);
    } catch (...) {
        refresh();
        throw;
    }
    refresh();
}

// CurrentCategory is not touched here, so the task filter changes only when the user picks an
// entry in cbTaskSelect.
void TFMain::RefillCategoryBox() {
    const QSignalBlocker block(cbTask);  // the program's own choice runs no handler
    cbTask->clear();
    for (const std::string& item : CategoryBoxItems(data.CategoryList)) cbTask->addItem(Q(item));
    if (cbTask->count() > 0) cbTask->setCurrentIndex(0);
}

void TFMain::UpdateDates(const QString& yearText, const QString& gotoDate, bool gotoFlag) {
    bool ok = false;
    const int year = yearText.toInt(&ok);
    // Rejects text that is not a number and years outside 1 to 9999 before any list is built, so
    // the shown list stays as it was.
    if (!ok || year < 1 || year > 9999)
        throw DatolinoError("„" + yearText.toStdString() + "“ ist kein Jahr von 1 bis 9999.");
    // The current row is kept across years and clamped to the new list: row 365 of a leap year
    // becomes row 364 in a year with 365 rows.
    const int keptRow = sgYear->currentIndex().isValid() ? sgYear->currentIndex().row() : 0;

    YearList list = BuildYearList(data.DatesList, calendars, year);
    // Copied before the list is moved into the model, since the move leaves list unusable for
    // reading.
    std::vector<SkippedRecord> skipped = list.skipped;
    ShownYear = YearText(year);
    yearModel->SetList(std::move(list));
    sgYear->setCurrentIndex(yearModel->index(std::min(keptRow, yearModel->rowCount() - 1), YearListModel::EntryColumn));

    if (gotoFlag) {
        // An empty or unparsable date, or one that GotoRow finds no row for, leaves the kept row
        // as the current one.
        if (const auto date = TryParseDate(gotoDate.toStdString())) {
            if (const auto row = GotoRow(year, *date)) {
                if (isVisible())
                    ApplyGoto(*row);
                else
                    pendingGoto_ = *row;  // the grid can scroll only once it has its size
            }
        }
    }
    // Called directly because the steps above need not move the current index, and Panel1 must
    // still show the date of the new year.
    sgYearSelection();
    // Skipped records are reported last, after the grid already shows the new year behind the
    // message.
    ReportSkipped(skipped);
}

void TFMain::ApplyGoto(int row) {
    // With per-item scrolling the scroll bar value is the top row. Near the end of the year the
    // scroll bar stops at its maximum, so the value is read back and the top visible row, not the
    // requested one, becomes current.
    sgYear->verticalScrollBar()->setValue(std::max(row, 0));
    const int top = sgYear->verticalScrollBar()->value();
    sgYear->setCurrentIndex(yearModel->index(top, YearListModel::EntryColumn));
    if (isVisible()) sgYear->setFocus();
}

void TFMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Cleared before scheduling, so a later show does not jump again; the zero-delay timer waits
    // until layout has given the grid its size.
    if (pendingGoto_) {
        const int row = *pendingGoto_;
        pendingGoto_.reset();
        QTimer::singleShot(0, this, [this, row] { ApplyGoto(row); });
    }
}

// Panel1 also feeds bnDetailsClick, which uses its text as the date of the details dialog.
void TFMain::sgYearSelection() {
    const QModelIndex current = sgYear->currentIndex();
    if (!current.isValid() || yearModel->rowCount() == 0) return;
    Panel1->setText(Q(FormatDdMmYyyy(yearModel->List().DateOfRow(current.row()))));
}

// reportedSkipped_ keeps the record numbers shown since the last load: a record skipped in both
// 2023 and 2024 is reported only when the first of those years is built.
void TFMain::ReportSkipped(const std::vector<SkippedRecord>& skipped) {
    std::vector<SkippedRecord> fresh;
    for (const SkippedRecord& s : skipped)
        if (reportedSkipped_.insert(s.record).second) fresh.push_back(s);
    if (!fresh.empty()) ShowMessage(Q(SkippedRecordsMessage(fresh)));
}

// In the dates view the date comes from Panel1 and the records from the current row; in the task
// or search view they are replaced by the one chosen record and its own date field.
void TFMain::bnDetailsClick() {
    QString dateText = Panel1->text();
    std::vector<std::uint32_t> records;
    if (sgYear->isVisible()) {
        const QModelIndex current = sgYear->currentIndex();
        // The row index comes from the year model's own current index, so it lies within entries.
        if (current.isValid()) records = yearModel->List().entries[static_cast<std::size_t>(current.row())];
    }
    for (auto [grid, model] : {std::pair{sgFind, findModel}, std::pair{sgTask, taskModel}}) {
        if (!grid->isVisible()) continue;
        // With no current index the row is -1, and RecordAt then gives the empty result that stops
        // the command.
        const auto record = model->RecordAt(grid->currentIndex().row());
        // The empty row, or a number the loaded file does not have, opens nothing.
        if (!record || *record >= data.DatesList.size()) return;
        records = {*record};
        dateText = Q(GetField(kRecordSep, data.DatesList[*record], 3));
    }
    TF_Details details(dateText, records, data.DatesList, holidays, this);
    details.exec();
}

void TFMain::Button1Click() {
    TF_GetDate dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    const QDate chosen = dialog.Chosen();
    // The chosen date gives both the year to build and the row to jump to.
    UpdateDates(YearText(chosen.year()), Q(FormatDdMmYyyy(ToDateValue(chosen))), true);
}

void TFMain::Button2Click() {
    // Set before each opening, since a new file replaces data.AdminList.
    F_Kalender->SetPasswordSource(&data.AdminList, settings.PasswordKey);
    if (F_Kalender->exec() != QDialog::Accepted) return;
    // Only an accepted dialog confirms the choice, after which the caption and the year list are
    // rebuilt for the same year.
    calendars.ConfirmSelection();
    pnKalender->setText(Q(calendars.Caption()));
    UpdateDates(ShownYear, Q(FormatDdMmYyyy(Today())), true);
}

void TFMain::mnu_ViewTaskClick() {
    ShowView(View::Tasks);
    // Rebuilt on each call from the current checkbox and category, so every visit to the view
    // shows fresh filtering.
    taskModel->SetRecords(BuildTaskList(data.DatesList, calendars, cbErl->isChecked(), CurrentCategory, collator));
}

void TFMain::cbTaskSelect() {
    // Without entries there is no current one, and the filter stays as it was.
    if (cbTask->count() > 0 && cbTask->currentIndex() >= 0) CurrentCategory = cbTask->currentText().toStdString();
    mnu_ViewTaskClick();
}

// The checkbox sits in the bar shared by tasks and search, so it reruns whichever of the two lists
// is showing.
void TFMain::cbErlClick() {
    if (sgFind->isVisible()) {
        bnFindClick();
        return;
    }
    cbTaskSelect();
}

void TFMain::mnu_FindClick() { ShowView(View::Search); }

void TFMain::bnFindClick() {
    // Cleared first so that if the search throws, the grid shows no results left from an older
    // search.
    findModel->Clear();
    const SearchResult result = SearchEntries(data.DatesList, edFind->text().toStdString(), calendars,
                                              cbErl->isChecked(), CurrentCategory, collator);
    findModel->SetRecords(result.records);
    // The message comes after the hits are in the grid, so the list is already filled behind it.
    if (!result.badDates.empty()) ShowMessage(Q(BadDatesMessage(result.badDates)));
}

// Gives an empty string when the country has no file name or the file is not a regular file; every
// caller then does nothing.
QString TFMain::FerienFile(const QString& country) const {
    const std::string_view name = FerienFileName(country.toStdString());
    if (name.empty()) return {};
    const auto dir = FerienDir(ProgramDir.toStdString(), DATOLINO_DATA_DIR);
    const auto path = dir / std::string(name);
    return std::filesystem::is_regular_file(path) ? QString::fromStdString(path.string()) : QString();
}

void TFMain::LadeFerienJahr(const QString& year) {
    sgFerien->setColumnWidth(0, 180);
    const QString file = FerienFile(cbState->currentText());
    if (file.isEmpty()) return;
    // Any part that throws leaves the grid as it was, since the table is only cleared below once
    // loading and width computation are done.
    const FerienTable table = LoadFerienTable(file.toStdString(), year.toStdString());

    const QFontMetrics metrics(sgFerien->font());
    // Falls back to 240 pixels, the start width of the window, when the window is on no screen.
    const int screenWidth = screen() ? screen()->geometry().width() : 240;
    // The previous widths are passed in, so the new widths can build on those of the last loaded
    // year.
    ferienWidths_ = FerienColumnWidths(table, ferienWidths_, FerienDefaultColumnWidth(screenWidth),
                                       [&metrics](std::string_view text) { return metrics.horizontalAdvance(Q(text)); });

    sgFerien->clear();
    sgFerien->setRowCount(static_cast<int>(table.RowCount()));
    sgFerien->setColumnCount(table.columnCount);
    const QBrush fixed = sgFerien->palette().button();
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.columnCount; ++c) {
            auto* item = new QTableWidgetItem(Q(table.cells[r][static_cast<std::size_t>(c)]));
            if (r == 0 || c == 0) item->setBackground(fixed);  // the fixed caption row and region column
            sgFerien->setItem(static_cast<int>(r), c, item);
        }
    }
    // Columns for which no width was computed keep their default width.
    for (int c = 0; c < table.columnCount && c < static_cast<int>(ferienWidths_.size()); ++c)
        sgFerien->setColumnWidth(c, ferienWidths_[static_cast<std::size_t>(c)]);
}

void TFMain::SelectCurrentHolidayYear() {
    // If the current year is not in the box, findText gives -1, the box then has no current item,
    // and currentText is empty.
    cbHolYear->setCurrentIndex(cbHolYear->findText(QString::number(Now().date().year())));
}

void TFMain::cbStateSelect() {
    const QString file = FerienFile(cbState->currentText());
    if (file.isEmpty()) return;
    // The country's own years replace the box contents, and the current year is chosen again
    // whenever it is listed.
    const std::vector<std::string> years = ReadFerienYears(file.toStdString());
    cbHolYear->clear();
    for (const std::string& year : years) cbHolYear->addItem(Q(year));
    // Marks that real years are in the box, so MenuItem3Click does not read them a second time.
    ferienYearsRead_ = true;
    SelectCurrentHolidayYear();
    LadeFerienJahr(cbHolYear->currentText());
}

void TFMain::cbHolYearSelect() { LadeFerienJahr(cbHolYear->currentText()); }

void TFMain::MenuItem3Click() {
    ShowView(View::Holidays);
    // Any year other than the first counts as the user's choice and is kept as it is when the view
    // is opened again.
    if (cbHolYear->currentIndex() != 0) return;
    // The box starts with the years 1998 to 2015; read the country's own years first, so that the
    // first opening finds the current year.
    if (!ferienYearsRead_) {
        const QString file = FerienFile(cbState->currentText());
        if (!file.isEmpty()) {
            cbHolYear->clear();
            for (const std::string& year : ReadFerienYears(file.toStdString())) cbHolYear->addItem(Q(year));
            ferienYearsRead_ = true;
        }
    }
    SelectCurrentHolidayYear();
    LadeFerienJahr(cbHolYear->currentText());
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
    // Hours and minutes come from the same reading as the date, so the line cannot mix two moments
    // around midnight.
    pnInfo->setText(Q(TodayLineText(ToDateValue(now.date()), now.time().hour(), now.time().minute())));
}

// Replaces the clock behind Now, so Today, the info line, new year lists and the year model's
// today all follow it.
void TFMain::SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }
// With a sink set, ShowMessage passes its text there and opens no message box.
void TFMain::SetMessageSink(std::function<void(const QString&)> sink) { messageSink_ = std::move(sink); }
QDateTime TFMain::Now() const { return now_(); }
DateValue TFMain::Today() const { return ToDateValue(Now().date()); }

void TFMain::ShowMessage(const QString& text) {
    if (messageSink_) {
        messageSink_(text);
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Datolino"), text);
}

// bad_alloc is caught first because it also derives from std::exception and would otherwise show
// its own bare what() text. Exceptions of other types are not caught here and pass on to the
// caller.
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
