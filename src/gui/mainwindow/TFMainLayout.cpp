// The window's controls: menus, bars and grids, laid out and wired to their commands.
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/TBar.h"
#include "gui/mainwindow/TFMain.h"
#include "gui/lists/RecordListDelegate.h"
#include "gui/lists/RecordListModel.h"
#include "core/lists/Search.h"
#include "core/lists/TaskList.h"
#include "gui/yearview/YearListDelegate.h"
#include "gui/yearview/YearListModel.h"

namespace datolino {
namespace {

// What the year, task and search grids share: rows of 16 pixels without headers, the first
// column fixed at FirstWidth, the hidden record-number column, the last column stretching.
void SetUpListGrid(QTableView* grid, int firstWidth) {
    // SetUpListGrid must run after setModel, because the column width and hidden column apply to
    // the columns of the model that is set. Both callers keep this order.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // A minimum of 1 keeps the style's minimum row size from raising the 16-pixel default.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets columns shrink to any width, including zero.
    grid->horizontalHeader()->setMinimumSectionSize(0);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, firstWidth);
    grid->setColumnHidden(1, true);
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    // Without a horizontal scroll bar, the stretching last column absorbs the width that remains.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace

// Menu commands that can throw are wrapped in Guarded. Info, Beenden, Termine and Suchen only show
// a box, close the window or switch views, so they run directly.
void TFMain::CreateMenus() {
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    QAction* open = datei->addAction(QStringLiteral("Öffnen"), this, [this] { Guarded([this] { mnu_openClick(); }); });
    open->setObjectName(QStringLiteral("mnu_open"));
    // QKeySequence::Open is the platform's standard Open shortcut.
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

    // This action has no menu entry. Added to the window, its Ctrl+G works in every view and opens
    // the go-to-date dialog.
    auto* gotoAction = new QAction(this);
    gotoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(gotoAction, &QAction::triggered, this, [this] { Guarded([this] { Button1Click(); }); });
    addAction(gotoAction);

    // The three list grids share this context menu. Its Details entry goes through bnDetailsClick,
    // which works on whichever grid is visible.
    popYear = new QMenu(this);
    popYear->setObjectName(QStringLiteral("popYear"));
    popYear->addAction(QStringLiteral("Details..."), this, [this] { Guarded([this] { bnDetailsClick(); }); })
        ->setObjectName(QStringLiteral("mnu_yearDetails"));
}

void TFMain::CreateBars() {
    // Each bar gets one row: a button or box, then a vertical line, then a widget that stretches.
    pnFind = new TBar(QStringLiteral("pnFind"), true, true, this);
    bnFind = look::MakeBarButton(QStringLiteral("Suche:"), pnFind);
    bnFind->setObjectName(QStringLiteral("bnFind"));
    edFind = new QLineEdit(pnFind);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setFrame(false);
    pnFind->row()->addWidget(bnFind);
    pnFind->row()->addWidget(look::MakeLine(Qt::Vertical, pnFind));
    pnFind->row()->addWidget(edFind, 1);
    connect(bnFind, &QPushButton::clicked, this, [this] { Guarded([this] { bnFindClick(); }); });
    // The Suche button and Return in the edit field run the same search.
    connect(edFind, &QLineEdit::returnPressed, this, [this] { Guarded([this] { bnFindClick(); }); });

    pnInfo2 = new TBar(QStringLiteral("pnInfo2"), true, true, this);
    Button2 = look::MakeBarButton(QStringLiteral("Kalender..."), pnInfo2);
    Button2->setObjectName(QStringLiteral("Button2"));
    pnKalender = look::MakeBarLabel(pnInfo2);
    pnKalender->setObjectName(QStringLiteral("pnKalender"));
    // This is only the start caption. LoadDates and Button2Click set it again after a load or a
    // calendar choice.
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
    connect(cbErl, &QCheckBox::clicked, this, [this] { Guarded([this] { cbErlClick(); }); });
    // activated fires only when the user chooses an item. RefillCategoryBox setting the index
    // therefore never runs cbTaskSelect.
    connect(cbTask, &QComboBox::activated, this, [this] { Guarded([this] { cbTaskSelect(); }); });

    pnFerien = new TBar(QStringLiteral("pnFerien"), true, true, this);
    cbState = new QComboBox(pnFerien);
    cbState->setObjectName(QStringLiteral("cbState"));
    // FerienFile maps these texts to data file names, so the texts also serve as lookup keys.
    cbState->addItems({QStringLiteral("Deutschland"), QStringLiteral("Österreich"), QStringLiteral("Schweiz")});
    cbState->setMaxVisibleItems(14);
    cbHolYear = new QComboBox(pnFerien);
    cbHolYear->setObjectName(QStringLiteral("cbHolYear"));
    // This is the start list of years. cbStateSelect or MenuItem3Click replaces it with the years
    // read from the country's file.
    for (int year = 1998; year <= 2015; ++year) cbHolYear->addItem(QString::number(year));
    cbHolYear->setMaxVisibleItems(14);
    cbHolYear->setFixedWidth(110);
    pnFerien->row()->addWidget(cbState, 1);
    pnFerien->row()->addWidget(cbHolYear);
    // Choosing a country reloads its years and table. Choosing a year reloads only the table.
    connect(cbState, &QComboBox::activated, this, [this] { Guarded([this] { cbStateSelect(); }); });
    connect(cbHolYear, &QComboBox::activated, this, [this] { Guarded([this] { cbHolYearSelect(); }); });
}

void TFMain::CreateGrids() {
    // The model asks for today through a lambda, so it follows a clock replaced with SetClock.
    yearModel = new YearListModel(data.DatesList, holidays, [this] { return Today(); }, this);
    sgYear = new QTableView(this);
    sgYear->setObjectName(QStringLiteral("sgYear"));
    sgYear->setModel(yearModel);
    sgYear->setItemDelegate(new YearListDelegate(sgYear));
    sgYear->setFont(look::GridFont());
    SetUpListGrid(sgYear, 61);
    // Scrolling per item makes the scroll bar value equal the top row's index. ApplyGoto relies on
    // this when it reads the value back as a row.
    sgYear->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    sgYear->setSelectionMode(QAbstractItemView::SingleSelection);
    sgYear->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab moves focus out of the grid instead of from cell to cell.
    sgYear->setTabKeyNavigation(false);
    sgYear->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgYear, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { popYear->exec(sgYear->viewport()->mapToGlobal(pos)); });
    connect(sgYear, &QTableView::doubleClicked, this, [this] { Guarded([this] { bnDetailsClick(); }); });
    // Moving the current cell out of a date column calls setCurrentIndex, which runs this handler
    // again. That second call is already on the entry column, so the recursion stops after one
    // step.
    connect(sgYear->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Only the entry column takes the selection; the date columns are fixed.
                if (current.isValid() && current.column() != YearListModel::EntryColumn)
                    sgYear->setCurrentIndex(yearModel->index(current.row(), YearListModel::EntryColumn));
                sgYearSelection();
            });
    // After SetList resets the model, Panel1 is refreshed. sgYearSelection does nothing if no row
    // is current.
    connect(yearModel, &QAbstractItemModel::modelReset, this, [this] { sgYearSelection(); });
    sgYear->installEventFilter(this);

    // Texts are looked up by record number when the view asks for them. A record that TaskRowOf
    // does not find, or any column but TextColumn, gives an empty string.
    taskModel = new RecordListModel(
        [this](std::uint32_t record, int column) -> QString {
            const auto row = TaskRowOf(data.DatesList, record);
            return row && column == RecordListModel::TextColumn ? Q(row->subject) : QString();
        },
        this);
    sgTask = CreateRecordGrid(QStringLiteral("sgTask"), taskModel);
    sgTask->setItemDelegate(new RecordListDelegate(
        [this](std::uint32_t record) -> std::optional<RecordRowLook> {
            const auto row = TaskRowOf(data.DatesList, record);
            if (!row) return std::nullopt;
            // Task rows have no marker, so the marker text is empty; only the subject and done
            // flag are drawn.
            return RecordRowLook{QString(), Q(row->subject), row->done};
        },
        sgTask));

    findModel = new RecordListModel(
        [this](std::uint32_t record, int column) -> QString {
            const auto row = SearchRowOf(data.DatesList, record);
            if (!row) return QString();
            // MarkerColumn shows the marker, and every other column shows the entry text.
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

    // The table starts at 33×5; LadeFerienJahr sets the rows and columns to match each loaded
    // table.
    sgFerien = new QTableWidget(33, 5, this);
    sgFerien->setObjectName(QStringLiteral("sgFerien"));
    sgFerien->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgFerien->horizontalHeader()->hide();
    sgFerien->verticalHeader()->hide();
    sgFerien->verticalHeader()->setMinimumSectionSize(1);
    sgFerien->verticalHeader()->setDefaultSectionSize(16);
    // Columns that LadeFerienJahr gives no computed width keep this 100-pixel default.
    sgFerien->horizontalHeader()->setDefaultSectionSize(100);
    sgFerien->setShowGrid(false);
    sgFerien->setFrameShape(QFrame::NoFrame);
    sgFerien->setFont(look::TextFont());
}

// CreateRecordGrid sets up the task and search grids: an 18-pixel first column, contiguous
// selection, the shared popYear menu and the Return filter.
QTableView* TFMain::CreateRecordGrid(const QString& name, RecordListModel* model) {
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setFont(look::TextFont());
    SetUpListGrid(grid, 18);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QTableView::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { popYear->exec(grid->viewport()->mapToGlobal(pos)); });
    grid->installEventFilter(this);
    // The grid starts hidden; ShowView decides later when it appears.
    grid->hide();
    return grid;
}

}  // namespace datolino
