// The main window's school-holiday view.
#include <QComboBox>
#include <QScreen>
#include <QTableWidget>
#include <filesystem>

#include "gui/look/QtText.h"
#include "gui/mainwindow/TFMain.h"
#include "core/holidays/SchoolHolidays.h"

namespace datolino {

// Returns an empty string when the country has no file name or the path is not a regular file.
// Callers treat an empty result as "nothing to load".
QString TFMain::FerienFile(const QString& country) const {
    const std::string_view name = FerienFileName(country.toStdString());
    if (name.empty()) return {};
    const auto dir = FerienDir(ProgramDir.toStdString(), DATOLINO_DATA_DIR);
    const auto path = dir / std::string(name);
    return std::filesystem::is_regular_file(path) ? QString::fromStdString(path.string()) : QString();
}

void TFMain::LadeFerienJahr(const QString& year) {
    // The width is set before the early return, so the region column gets 180 pixels even when no
    // file exists.
    sgFerien->setColumnWidth(0, 180);
    const QString file = FerienFile(cbState->currentText());
    if (file.isEmpty()) return;
    const FerienTable table = LoadFerienTable(file.toStdString(), year.toStdString());

    const QFontMetrics metrics(sgFerien->font());
    // With no screen, the default column width is worked out for a 240-pixel width.
    const int screenWidth = screen() ? screen()->geometry().width() : 240;
    // The previous widths are passed in and the result is stored, so column widths carry over from
    // one loaded year to the next. Text is measured in the grid's own font.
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
    // Only columns that have a computed width are set; any others keep the grid's default width.
    for (int c = 0; c < table.columnCount && c < static_cast<int>(ferienWidths_.size()); ++c)
        sgFerien->setColumnWidth(c, ferienWidths_[static_cast<std::size_t>(c)]);
}

void TFMain::SelectCurrentHolidayYear() {
    // If the current year is not in the box, findText gives −1. setCurrentIndex(−1) then clears
    // the choice, and LadeFerienJahr receives an empty year.
    cbHolYear->setCurrentIndex(cbHolYear->findText(QString::number(Now().date().year())));
}

void TFMain::cbStateSelect() {
    const QString file = FerienFile(cbState->currentText());
    if (file.isEmpty()) return;
    const std::vector<std::string> years = ReadFerienYears(file.toStdString());
    cbHolYear->clear();
    for (const std::string& year : years) cbHolYear->addItem(Q(year));
    // Once this is set, MenuItem3Click no longer reads the year list again.
    ferienYearsRead_ = true;
    SelectCurrentHolidayYear();
    LadeFerienJahr(cbHolYear->currentText());
}

void TFMain::cbHolYearSelect() { LadeFerienJahr(cbHolYear->currentText()); }

void TFMain::MenuItem3Click() {
    ShowView(View::Holidays);
    // When any year other than the first entry is chosen, reopening the view keeps that choice and
    // its table as they are.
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

}  // namespace datolino
