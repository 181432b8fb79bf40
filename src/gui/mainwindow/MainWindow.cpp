#include "gui/mainwindow/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/bars/CalendarBar.h"
#include "gui/bars/GoToBar.h"
#include "gui/bars/TaskFilterBar.h"
#include "gui/calendars/CalendarDialog.h"
#include "gui/calendars/PasswordDialog.h"
#include "gui/export/ExportCommands.h"
#include "gui/ferien/FerienView.h"
#include "gui/lists/SearchView.h"
#include "gui/lists/TaskView.h"
#include "gui/mainwindow/FileDrop.h"
#include "gui/mainwindow/WindowState.h"
#include "gui/net/NetCalendarSource.h"
#include "gui/planner/PlannerView.h"
#include "gui/reload/LiveReload.h"
#include "gui/look/Fit.h"
#include "gui/look/Look.h"
#include "gui/look/MenuLetters.h"
#include "gui/look/QtText.h"
#include "gui/look/ViewBar.h"
#include "gui/look/Zoom.h"
#include "gui/look/ZoomStyle.h"
#include "gui/session/WindowSession.h"
#include "gui/yearview/YearView.h"
#include "core/holidays/Regions.h"
#include "core/holidays/SchoolHolidays.h"
#include "core/opened/CalendarKinds.h"
#include "core/version/Version.h"
#include "core/yearlist/YearList.h"

namespace datolino {

MainWindow::MainWindow(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent),
      session_(std::make_unique<WindowSession>(settingsFile)),
      passwordPrompt_(std::make_unique<DialogPasswordPrompt>(this)) {
    setObjectName(QStringLiteral("mainWindow"));
    look::InstallZoomStyle();  // before any widget measures itself
    showTitle();
    setWindowIcon(look::AppIcon());
    resize(240, 320);
    session_->setMessageParent(this);
    windowState_ = new WindowState(*this, *session_);
    windowState_->restore();
    calendarDialog_ = new CalendarDialog(session_->calendar(), *passwordPrompt_, this);
    netCalendar_ = std::make_unique<NetCalendarSource>(
        *session_, this, [this](const QString& folder) { openFileGuarded(folder); },
        [this](const QString& note, const QString& brief, const QString& details) {
            liveReload_->setServerNote(note, brief, details);
        });
    createMenus();

    auto* central = new QWidget(this);
    calendarBar_ = new CalendarBar(central);
    taskFilterBar_ = new TaskFilterBar(central);
    goToBar_ = new GoToBar(central);
    views_ = new QStackedWidget(central);
    yearView_ = new YearView(*session_, views_);
    taskView_ = new TaskView(*session_, *taskFilterBar_, views_);
    searchView_ = new SearchView(*session_, *taskFilterBar_, views_);
    ferienView_ = new FerienView(*session_, views_);
    plannerView_ = new PlannerView(*session_, views_);
    for (QWidget* view : {static_cast<QWidget*>(yearView_), static_cast<QWidget*>(taskView_),
                          static_cast<QWidget*>(searchView_), static_cast<QWidget*>(ferienView_),
                          static_cast<QWidget*>(plannerView_)})
        views_->addWidget(view);

    auto* info = new QWidget(central);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->setSpacing(0);
    todayLine_ = look::MakeBarLabel(info, false, Qt::AlignLeft);
    todayLine_->setObjectName(QStringLiteral("todayLine"));
    todayLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The file's note has a line of its own under the today line: neither ever cuts the other.
    liveReload_ = new LiveReload(
        *session_, [this] { refreshAfterReload(); }, [this] { return yearView_->list().skipped; }, info);
    infoLayout->addWidget(look::MakeLine(Qt::Horizontal, info));
    infoLayout->addWidget(todayLine_);
    infoLayout->addWidget(liveReload_->note());
    infoLayout->addWidget(look::MakeLine(Qt::Horizontal, info));
    look::OnZoom(todayLine_, [this] {
        todayLine_->setFixedHeight(look::Px(18));
        keepTodayLineWhole();
    });

    // Top to bottom: the search bar, the calendar bar, the task filter, the go-to bar, the view,
    // the today line.
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(searchView_->searchBar());
    layout->addWidget(calendarBar_);
    layout->addWidget(taskFilterBar_);
    layout->addWidget(goToBar_);
    layout->addWidget(views_, 1);
    layout->addWidget(info);
    setCentralWidget(central);

    connect(calendarBar_, &CalendarBar::calendarButtonClicked, this,
            [this] { session_->guarded([this] { chooseCalendars(); }); });
    connect(taskFilterBar_, &TaskFilterBar::categoryChosen, this, [this] { session_->guarded([this] { showTasks(); }); });
    connect(taskFilterBar_, &TaskFilterBar::showDoneClicked, this,
            [this] { session_->guarded([this] { showDoneClicked(); }); });
    connect(goToBar_, &GoToBar::goToClicked, this, [this] { session_->guarded([this] { goTo(); }); });
    connectYearAndPlanner();

    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("clockTimer"));
    clockTimer_->setInterval(60000);
    connect(clockTimer_, &QTimer::timeout, this, &MainWindow::updateTodayLine);
    clockTimer_->start();
    updateTodayLine();

    yearView_->showCurrentYear();
    applyViewTable(View::Dates);
    chainTabOrder();
    look::OnZoom(this, [this] {
        // The menus and every widget without a font of its own follow the application's font.
        QApplication::setFont(look::TextFont());
        setFont(look::TextFont());
        menuBar()->setFixedHeight(look::Px(20));
    });
    new FileDrop(
        this, [this](const QString& file) { openFileGuarded(file); },
        [this](const QString& refusal) { session_->showMessage(refusal); });
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent* event) {
    windowState_->save();
    QMainWindow::closeEvent(event);
}

void MainWindow::connectYearAndPlanner() {
    // The year list holds the shown year and the selected day; the planner shows them and asks the
    // list to select what the user chooses in it.
    connect(yearView_, &YearView::selectionChanged, this, [this] {
        const std::optional<Day> day = yearView_->selectedDay();
        goToBar_->showDay(day);
        if (day && view_ == View::Planner) plannerView_->selectDay(*day);
    });
    connect(yearView_, &YearView::listChanged, this, [this] {
        if (view_ == View::Planner)
            plannerView_->showList(yearView_->list(), yearView_->selectedDay());
        else
            plannerView_->clear();  // built again when it is shown
    });
    connect(plannerView_, &PlannerView::dayChosen, this,
            [this](Day day) { session_->guarded([this, day] { yearView_->selectDay(day); }); });
    connect(plannerView_, &PlannerView::noteChanged, this, [this] { showPlannerNote(); });
}

void MainWindow::showPlannerNote() {
    if (view_ == View::Planner)
        goToBar_->showNote({plannerView_->note(), plannerView_->noteBrief()}, plannerView_->noteDetails());
    else
        goToBar_->showNote({});
}

void MainWindow::chainTabOrder() {
    // Tab goes through the window from top to bottom, each bar from left to right; widgets that
    // are hidden (the other views' bars and grids) are passed over by Qt.
    QList<QWidget*> chain;
    for (QWidget* part : {static_cast<QWidget*>(searchView_->searchBar()), static_cast<QWidget*>(calendarBar_),
                          static_cast<QWidget*>(taskFilterBar_), static_cast<QWidget*>(goToBar_),
                          static_cast<QWidget*>(views_)}) {
        for (QWidget* w : part->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
            bool inside = false;  // the parts of a composite control (a spin box's edit) are its own
            for (QWidget* p = w->parentWidget(); p && p != part && !inside; p = p->parentWidget())
                inside = chain.contains(p);
            if (!inside) chain << w;
        }
    }
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::createMenus() {
    // 20 pixels (at 100 %) leave the client area its 300 of the window's 320.
    menuBar()->setFixedHeight(20);
    // Underlined letters: Alt+D, Alt+A and F10 reach every entry without a mouse.
    QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction* open = datei->addAction(QStringLiteral("Ö&ffnen"), this,
                                     [this] { session_->guarded([this] { openFromDialog(); }); });
    open->setObjectName(QStringLiteral("openAction"));
    open->setShortcut(QKeySequence::Open);
    datei->addAction(QStringLiteral("O&rdner öffnen..."), this,
                     [this] { session_->guarded([this] { openFolderFromDialog(); }); })
        ->setObjectName(QStringLiteral("openFolderAction"));
    datei->addAction(QStringLiteral("&Kalender im Netz öffnen..."), this,
                     [this] { session_->guarded([this] { netCalendar_->openFromDialog(); }); })
        ->setObjectName(QStringLiteral("openNetAction"));
    exportIcsAction_ = datei->addAction(QStringLiteral("&Exportieren (iCalendar)..."), this,
                                        [this] { session_->guarded([this] { ExportIcsFromDialog(this, *session_); }); });
    exportIcsAction_->setObjectName(QStringLiteral("exportIcsAction"));
    datei->addAction(QStringLiteral("Jahresübersicht als &PDF..."), this, [this] {
        session_->guarded([this] { ExportYearPdfFromDialog(this, *session_, yearView_->list()); });
    })->setObjectName(QStringLiteral("yearPdfAction"));
    datei->addAction(QStringLiteral("&Jahresplaner als PDF..."), this, [this] {
        session_->guarded([this] { ExportPlannerPdfFromDialog(this, *session_, yearView_->list()); });
    })->setObjectName(QStringLiteral("plannerPdfAction"));
    datei->addAction(QStringLiteral("&Info"), this, [this] { showInfo(); })->setObjectName(QStringLiteral("infoAction"));
    datei->addSeparator();
    QAction* quitAction = datei->addAction(QStringLiteral("&Beenden"), this, [this] { quit(); });
    quitAction->setObjectName(QStringLiteral("quitAction"));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    ansicht->addAction(QStringLiteral("&Termine"), this, [this] { showDates(); })
        ->setObjectName(QStringLiteral("datesViewAction"));
    QAction* planner = ansicht->addAction(QStringLiteral("&Jahresplaner"), this,
                                          [this] { session_->guarded([this] { showPlanner(); }); });
    planner->setObjectName(QStringLiteral("plannerViewAction"));
    planner->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    ansicht->addAction(QStringLiteral("A&ufgaben"), this, [this] { session_->guarded([this] { showTasks(); }); })
        ->setObjectName(QStringLiteral("tasksViewAction"));
    QAction* find = ansicht->addAction(QStringLiteral("&Suchen"), this, [this] { showSearch(); });
    find->setObjectName(QStringLiteral("searchViewAction"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ansicht->addAction(QStringLiteral("&Ferien"), this,
                       [this] { session_->guarded([this] { showSchoolHolidays(); }); })
        ->setObjectName(QStringLiteral("schoolHolidaysViewAction"));
    QMenu* bundesland = ansicht->addMenu(QStringLiteral("&Bundesland"));
    bundesland->setObjectName(QStringLiteral("bundeslandMenu"));
    auto* regions = new QActionGroup(bundesland);
    regions->setExclusive(true);
    QStringList stateNames;
    for (const auto& state : kRegions) stateNames << Q(state.name);
    stateNames = look::WithMenuLetters(stateNames);
    for (int region = 0; region < kRegionCount; ++region) {
        QAction* state = bundesland->addAction(stateNames[region]);
        state->setCheckable(true);
        state->setChecked(region == session_->region());
        regions->addAction(state);
        connect(state, &QAction::triggered, this,
                [this, region] { session_->guarded([this, region] { chooseBundesland(region); }); });
    }
    // Opened by the keyboard the menu would start at its first state; it starts at the one in force.
    connect(bundesland, &QMenu::aboutToShow, bundesland, [bundesland, regions] {
        QTimer::singleShot(0, bundesland, [bundesland, regions] {
            if (bundesland->isVisible() && regions->checkedAction()) bundesland->setActiveAction(regions->checkedAction());
        });
    });

    ansicht->addSeparator();
    QAction* goToAction = ansicht->addAction(QStringLiteral("&Gehe zu..."), this,
                                             [this] { session_->guarded([this] { goTo(); }); });
    goToAction->setObjectName(QStringLiteral("goToAction"));
    goToAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    ansicht->addAction(QStringLiteral("&Kalender..."), this, [this] { session_->guarded([this] { chooseCalendars(); }); })
        ->setObjectName(QStringLiteral("calendarsAction"));
    // Only a calendar on a server has anything to be brought up to date.
    refreshAction_ = ansicht->addAction(QStringLiteral("&Aktualisieren"), this, [this] { netCalendar_->refresh(); });
    refreshAction_->setObjectName(QStringLiteral("refreshAction"));
    refreshAction_->setShortcut(QKeySequence(Qt::Key_F5));
    refreshAction_->setEnabled(false);
    connect(netCalendar_.get(), &NetCalendarSource::openChanged, refreshAction_, &QAction::setEnabled);

    ansicht->addSeparator();
    QAction* zoomIn = ansicht->addAction(QStringLiteral("&Vergrößern"), this, [] { look::Zoom::instance().stepIn(); });
    zoomIn->setObjectName(QStringLiteral("zoomInAction"));
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* zoomOut = ansicht->addAction(QStringLiteral("Verklei&nern"), this, [] { look::Zoom::instance().stepOut(); });
    zoomOut->setObjectName(QStringLiteral("zoomOutAction"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    QAction* zoomReset = ansicht->addAction(QStringLiteral("&Originalgröße"), this,
                                            [] { look::Zoom::instance().setPercent(100); });
    zoomReset->setObjectName(QStringLiteral("zoomResetAction"));
    zoomReset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));

    // F10 opens the first menu, as the menu texts promise; Qt itself does so only on Windows.
    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("menuKeyAction"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menuKey, &QAction::triggered, this, [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
    addAction(menuKey);
}

void MainWindow::goTo() {
    // The go-to dialog moves the year the user then looks at, never one out of sight; cancelled,
    // it leaves the view as it was.
    yearView_->openGoToDialog([this] {
        if (view_ != View::Dates && view_ != View::Planner) showDates();
    });
    // The arrow keys go on moving the day in the view the day was chosen for.
    if (view_ == View::Planner) plannerView_->setFocus();
}

void MainWindow::chooseBundesland(int region) {
    if (region == session_->region()) return;
    try {
        session_->setBundesland(region);
    } catch (...) {
        yearView_->rebuild();  // in force even when the settings file could not keep it
        throw;
    }
    yearView_->rebuild();  // the region's holidays in red
}

void MainWindow::applyViewTable(View view) {
    view_ = view;
    searchView_->searchBar()->setVisible(view == View::Search);
    calendarBar_->setVisible(view != View::SchoolHolidays);
    taskFilterBar_->setVisible(view == View::Tasks || view == View::Search);
    goToBar_->setVisible(view == View::Dates || view == View::Planner);
    switch (view) {
        case View::Dates: views_->setCurrentWidget(yearView_); break;
        case View::Tasks: views_->setCurrentWidget(taskView_); break;
        case View::Search: views_->setCurrentWidget(searchView_); break;
        case View::SchoolHolidays: views_->setCurrentWidget(ferienView_); break;
        case View::Planner: views_->setCurrentWidget(plannerView_); break;
    }
    showPlannerNote();
}

void MainWindow::showDates() { applyViewTable(View::Dates); }

void MainWindow::showTasks() {
    applyViewTable(View::Tasks);
    taskView_->refresh();
}

void MainWindow::showSearch() {
    applyViewTable(View::Search);
    searchView_->focusSearchField();
}

void MainWindow::showSchoolHolidays() {
    applyViewTable(View::SchoolHolidays);
    ferienView_->enter();
}

void MainWindow::showPlanner() {
    applyViewTable(View::Planner);
    if (!plannerView_->isBuilt()) plannerView_->showList(yearView_->list(), yearView_->selectedDay());
    if (const std::optional<Day> day = yearView_->selectedDay()) plannerView_->selectDay(*day);
    plannerView_->setFocus();
}

void MainWindow::showDoneClicked() {
    if (view_ == View::Search)
        searchView_->search();
    else
        showTasks();
}

void MainWindow::openFromDialog() {
    QFileDialog dialog(this, QStringLiteral("Öffnen"));
    dialog.setObjectName(QStringLiteral("openDialog"));
    QStringList filters;
    for (const std::string& filter : OpenDialogFilters()) filters << Q(filter);
    dialog.setNameFilters(filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    openChosen(dialog);
}

void MainWindow::openFolderFromDialog() {
    QFileDialog dialog(this, QStringLiteral("Ordner öffnen"));
    dialog.setObjectName(QStringLiteral("openFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    openChosen(dialog);
}

void MainWindow::openChosen(QFileDialog& dialog) {
    // A dialog for each use: its file-name completion closes with it, and no popup is left to
    // hold the keyboard. The same dialog on every desktop, and one that tests can answer.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Where the user was: the opened file's folder, else the folder last opened from.
    // A calendar on a server has its cache folder, which is no place of the user's.
    const QString opened = netCalendar_->shows(session_->loadedFile()) ? QString() : session_->loadedFile();
    const QString folder = opened.isEmpty() ? lastOpenFolder_ : QFileInfo(opened).absolutePath();
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    look::FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().constFirst();
    lastOpenFolder_ = QFileInfo(chosen).absolutePath();
    openFile(chosen);
}

void MainWindow::openFile(const QString& file) {
    showDates();
    yearView_->forgetReportedRecords();
    taskView_->clear();
    searchView_->clear();
    auto refresh = [this] {
        // A calendar on a server is named by its account, never by its cache folder.
        if (netCalendar_->shows(session_->loadedFile())) {
            session_->setServerName(netCalendar_->name(), netCalendar_->host());
        } else {
            netCalendar_->close();
            session_->setServerName({}, {});
        }
        taskFilterBar_->resetCategories(session_->calendar().CategoryBoxItems());
        calendarBar_->showCaption(session_->calendar().Calendars().Caption());
        showTitle();
        // An iCalendar file or folder is not exported again; without a file the command says why.
        exportIcsAction_->setEnabled(session_->loadedFile().isEmpty() || session_->calendar().CanExportIcs());
    };
    try {
        session_->load(file);
    } catch (...) {
        // The failed load emptied every list: the window shows no file, as at start.
        refresh();
        yearView_->showCurrentYear();
        liveReload_->opened();
        throw;
    }
    refresh();
    yearView_->showCurrentYear();
    liveReload_->opened();
}

void MainWindow::refreshAfterReload() {
    taskFilterBar_->refillCategories(session_->calendar().CategoryBoxItems());
    calendarBar_->showCaption(session_->calendar().Calendars().Caption());
    yearView_->rebuild();
    // The lists hold record numbers of the old file.
    if (view_ == View::Tasks)
        taskView_->refresh();
    else
        taskView_->clear();
    searchView_->repeat();
}

void MainWindow::openFileGuarded(const QString& file) {
    session_->guarded([this, &file] { openFile(file); });
}

void MainWindow::showTitle() {
    const QString caption = QStringLiteral("Datolino Pocket ") + Q(ProgramVersion());
    const QString file = session_->loadedFile();
    setWindowTitle(file.isEmpty() ? caption : session_->shownName() + QStringLiteral(" – ") + caption);
}

void MainWindow::showInfo() {
    QMessageBox::about(this, QStringLiteral("Info"),
                       QStringLiteral("Datolino für Pocket PC ") + Q(ProgramVersion()) +
                           QStringLiteral("\n"
                                          "Betrachter für Termin- und Aufgabendateien (*.dbdat) und\n"
                                          "iCalendar-Dateien (*.ics) und -Ordner\n"
                                          "Die geöffnete Datei wird nur gelesen, nie verändert.\n\n") +
                           Q(kFerienAttribution));
}

void MainWindow::quit() { close(); }

void MainWindow::chooseCalendars() {
    if (calendarDialog_->exec() != QDialog::Accepted) return;
    session_->calendar().ConfirmSelection();
    calendarBar_->showCaption(session_->calendar().Calendars().Caption());
    yearView_->rebuild();  // the selected day and the scrolled place stay
}

void MainWindow::updateTodayLine() {
    const QDateTime now = session_->now();
    todayLine_->setText(Q(TodayLineText(ToDay(now.date()), now.time().hour(), now.time().minute())));
    keepTodayLineWhole();
}

void MainWindow::keepTodayLineWhole() {
    // The window gets no narrower than its today line: at a high zoom its smallest size grows.
    const QMargins margins = todayLine_->contentsMargins();
    todayLine_->setMinimumWidth(QFontMetrics(todayLine_->font()).horizontalAdvance(todayLine_->text()) +
                                margins.left() + margins.right() + 2 * todayLine_->margin());
}

}  // namespace datolino
