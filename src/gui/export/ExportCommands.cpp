#include "gui/export/ExportCommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <functional>

#include "core/files/SafeWrite.h"
#include "core/icalendar/write/IcsFileExport.h"
#include "core/records/SkippedRecords.h"
#include "core/text/Error.h"
#include "core/holidays/Regions.h"
#include "gui/export/PlannerPdf.h"
#include "gui/export/YearPdf.h"
#include "gui/planner/SessionPlanner.h"
#include "gui/look/Fit.h"
#include "gui/look/QtText.h"
#include "gui/session/WindowSession.h"

namespace datolino {
namespace {

void RequireFile(const WindowSession& session) {
    if (session.loadedFile().isEmpty()) throw DatolinoError("Es ist keine Kalenderdatei geöffnet.");
}

// A save dialog that refuses the opened file (or a place inside an opened folder) before it asks
// whether to overwrite, and stays open for another name.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const QString& title, const WindowSession& session)
        : QFileDialog(parent, title), session_(session) {}

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            if (const auto refusal = RefusedTarget(ToPath(files.constFirst()), ToPath(session_.loadedFile()))) {
                session_.showMessage(Q(*refusal));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    const WindowSession& session_;
};

// Where a save dialog was answered: the file, and which of its filters was chosen.
struct Target {
    QString file;  // "" when cancelled
    int filter = 0;
};

// The target chosen in a save dialog in the folder of the last export, else beside the opened
// file. The first filter is the one chosen at the start.
Target AskTarget(QWidget* parent, const WindowSession& session, const QString& title, const QStringList& filters,
                 const QString& suffix, const QString& suggestedName) {
    SaveDialog dialog(parent, title, session);
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffix);
    // The same dialog on every desktop, and one that tests can answer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString lastFolder = Q(session.options().ExportFolder);
    dialog.setDirectory(!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder
                                                                               : session.exportStartFolder());
    dialog.selectFile(suggestedName);
    look::FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {dialog.selectedFiles().constFirst(), static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}

// "beispiel-2026.pdf" for the year list, "beispiel-jahresplaner-2026.pdf" for the planner: the
// two exports of one year do not overwrite each other.
QString SuggestedPdfName(const WindowSession& session, const QString& kind, int year) {
    return session.exportBaseName() + QLatin1Char('-') + kind + Q(FourDigitYear(year)) + QStringLiteral(".pdf");
}

// The next export starts where this one went, in this run and the next.
void KeepFolderOf(WindowSession& session, const QString& target) {
    session.keepExportFolder(QFileInfo(target).absolutePath());
}

}  // namespace

void ExportIcsFromDialog(QWidget* parent, WindowSession& session) {
    RequireFile(session);
    if (!session.calendar().CanExportIcs()) throw DatolinoError(std::string(kAlreadyICalendar));
    const QString target = AskTarget(parent, session, QStringLiteral("Exportieren (iCalendar)"),
                                     {QStringLiteral("iCalendar-Dateien (*.ics)")}, QStringLiteral("ics"),
                                     session.exportBaseName() + QStringLiteral(".ics"))
                               .file;
    if (target.isEmpty()) return;
    const IcsFileExport result = session.calendar().ExportIcs();
    WriteFileSafely(ToPath(target), result.bytes, ToPath(session.loadedFile()));
    KeepFolderOf(session, target);
    if (!result.skipped.empty()) session.showMessage(Q(SkippedExportMessage(result.skipped)));
}

void ExportYearPdfFromDialog(QWidget* parent, WindowSession& session, const YearList& list) {
    RequireFile(session);
    const QString target = AskTarget(parent, session, QStringLiteral("Jahresübersicht als PDF"),
                                     {QStringLiteral("PDF-Dateien (*.pdf)")}, QStringLiteral("pdf"),
                                     SuggestedPdfName(session, QString(), list.year))
                               .file;
    if (target.isEmpty()) return;
    SaveYearPdf({list, session.calendar(), session.region(), Q(session.calendar().Calendars().Caption()),
                 session.shownName()},
                ToPath(target), ToPath(session.loadedFile()));
    KeepFolderOf(session, target);
}

void ExportPlannerPdfFromDialog(QWidget* parent, WindowSession& session, const YearList& list) {
    RequireFile(session);
    // The paper is a choice of the dialog's file types; A4 comes first.
    const Target target =
        AskTarget(parent, session, QStringLiteral("Jahresplaner als PDF"),
                  {QStringLiteral("PDF, A4 quer (*.pdf)"), QStringLiteral("PDF, A3 quer (*.pdf)")},
                  QStringLiteral("pdf"), SuggestedPdfName(session, QStringLiteral("jahresplaner-"), list.year));
    if (target.file.isEmpty()) return;
    const SessionPlanner shown = BuildSessionPlanner(session, list);
    SavePlannerPdf({shown.planner, session.calendar(), Q(kRegions[static_cast<std::size_t>(session.region())].name),
                    Q(session.calendar().Calendars().Caption()), session.shownName(), shown.note},
                   target.filter == 1 ? PlannerPaper::A3 : PlannerPaper::A4, ToPath(target.file),
                   ToPath(session.loadedFile()));
    KeepFolderOf(session, target.file);
}

}  // namespace datolino
