#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "gui/support/GuiTest.h"

namespace datolino::test {
namespace {

const char* kFerienD =
    "Ferien=Winter;Ostern;Sommer\r\n"
    "Jahr=2025\r\nBayern=2025-03-03:03.03.-07.03.;;2025-08-01:01.08.-15.09.\r\nENDE\r\n"
    "Jahr=2026\r\nInfo=Quelle\r\nBayern=2026-02-16:16.02.-20.02.;2026-03-30:30.03.-10.04.;"
    "2026-08-03:03.08.-14.09. und noch viel mehr Text\r\nBerlin=;x:y\r\nENDE\r\n"
    "Jahr=2027\r\nBayern=a:b\r\nENDE\r\n";

class FerienViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.Write("FerienD.dat", kFerienD);
        f.session().setProgramDir(QString::fromStdString(program.path().string()) + QLatin1Char('/'));
    }
    QTableWidget* Table() const { return f.Child<QTableWidget>("schoolHolidayTable"); }
    // The table as the user reads it: row 0 the captions and column 0 the regions, which the
    // widget keeps in its headers (the corner holds the first caption).
    int RowCount() const { return Table()->rowCount() + 1; }
    int ColumnCount() const { return Table()->columnCount() + 1; }
    int ColumnWidth(int c) const { return c == 0 ? Table()->verticalHeader()->width() : Table()->columnWidth(c - 1); }
    QString Cell(int row, int c) const {
        const QTableWidgetItem* item = row == 0 && c == 0 ? nullptr
                                       : row == 0         ? Table()->horizontalHeaderItem(c - 1)
                                       : c == 0           ? Table()->verticalHeaderItem(row - 1)
                                                          : Table()->item(row - 1, c - 1);
        if (row == 0 && c == 0) {
            const QList<QLabel*> labels = Table()->findChildren<QLabel*>();
            return labels.isEmpty() ? QString() : labels.constFirst()->text();
        }
        return item ? item->text() : QString();
    }
    QStringList Row(int row) const {
        QStringList cells;
        for (int c = 0; c < ColumnCount(); ++c) cells << Cell(row, c);
        return cells;
    }

    TempDir program;
    MainWindowFixture f;
};

TEST_F(FerienViewTest, TheFirstOpeningShowsTheCurrentYearOfGermany) {
    MainWindow& w = *f.window;
    w.showSchoolHolidays();
    EXPECT_EQ(f.Combo("yearBox")->count(), 3);
    EXPECT_EQ(f.Combo("yearBox")->currentText(), QStringLiteral("2026"));
    ASSERT_EQ(RowCount(), 3);
    ASSERT_EQ(ColumnCount(), 4);
    EXPECT_EQ(Row(0), (QStringList{"  Region / Zeit", "  Winter", "  Ostern", "  Sommer"}));
    EXPECT_EQ(Row(1), (QStringList{"  Bayern", "  16.02.-20.02.", "  30.03.-10.04.",
                                   "  03.08.-14.09. und noch viel mehr Text"}));
    EXPECT_EQ(Row(2), (QStringList{"  Berlin", "  -", "  y", "  -"}));
    EXPECT_EQ(ColumnWidth(0), 130);
    EXPECT_GE(ColumnWidth(1), 90);
    // Only a data cell widens its column.
    EXPECT_GT(ColumnWidth(3), ColumnWidth(1));

    // Another opening keeps what the last load left.
    f.Choose("yearBox", 2);
    w.showDates();
    w.showSchoolHolidays();
    EXPECT_EQ(Row(1), (QStringList{"  Bayern", "  b", "  -", "  -"}));
}

TEST_F(FerienViewTest, MissingAndEmptyFilesLeaveTheTableAsItWas) {
    MainWindow& w = *f.window;
    w.showSchoolHolidays();
    f.Choose("countryBox", 1);
    EXPECT_EQ(f.Combo("yearBox")->count(), 3);
    EXPECT_EQ(RowCount(), 3);

    program.Write("FerienCH.dat", "");
    f.Choose("countryBox", 2);
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("FerienCH.dat"))) << f.messages[0].toStdString();
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(FerienViewTest, AYearWithoutBlockShowsOnlyTheCaptions) {
    MainWindow& w = *f.window;
    w.showSchoolHolidays();
    f.Combo("yearBox")->addItem(QStringLiteral("1999"));
    f.Choose("yearBox", f.Combo("yearBox")->count() - 1);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0).at(1), QStringLiteral("  Winter"));
}

// Row 0 and column 0 stay where they are when the table scrolls, also after a change of country,
// and cannot be selected; beyond the start size the region column fits its longest name.
TEST_F(FerienViewTest, CaptionsAndRegionsStayInPlaceAndUnselectable) {
    program.Write("FerienA.dat",
                  "Ferien=Semester;Ostern;Sommer\r\nJahr=2026\r\nNiederösterreich=a:1;b:2;c:3\r\n"
                  "Mecklenburg-Vorpommern=a:1;b:2;c:3 und noch viel mehr Text, der weit nach rechts reicht\r\nENDE\r\n");
    MainWindow& w = *f.window;
    w.resize(240, 320);
    w.showSchoolHolidays();
    QApplication::processEvents();
    EXPECT_EQ(ColumnWidth(0), 130);  // Bayern and Berlin need less
    QHeaderView* regions = Table()->verticalHeader();
    QHeaderView* captions = Table()->horizontalHeader();
    Table()->horizontalScrollBar()->setValue(Table()->horizontalScrollBar()->maximum());
    Table()->verticalScrollBar()->setValue(Table()->verticalScrollBar()->maximum());
    f.Choose("countryBox", 1);
    QApplication::processEvents();
    ASSERT_EQ(Row(1).at(0), QStringLiteral("  Niederösterreich"));
    EXPECT_TRUE(regions->isVisible());
    EXPECT_TRUE(captions->isVisible());
    EXPECT_EQ(regions->geometry().left(), 0);  // beside the scrolled cells, not scrolled away
    EXPECT_EQ(captions->geometry().top(), 0);
    EXPECT_EQ(Row(0).at(0), QStringLiteral("  Region / Zeit"));

    Table()->selectAll();
    EXPECT_FALSE(regions->sectionsClickable());
    EXPECT_FALSE(captions->sectionsClickable());
    for (const QModelIndex& index : Table()->selectionModel()->selectedIndexes())
        EXPECT_FALSE(Cell(index.row() + 1, index.column() + 1).startsWith(QStringLiteral("  Region")));

    // The region column fits its longest name at every size, the start size included.
    const QFontMetrics metrics(regions->font());
    for (const QSize size : {QSize(1000, 320), QSize(240, 320)}) {
        w.resize(size);
        QApplication::processEvents();
        EXPECT_GE(ColumnWidth(0), metrics.horizontalAdvance(QStringLiteral("  Mecklenburg-Vorpommern"))) << size.width();
    }
}

// The year box offers the years of the chosen country's file, those of the shipped data too.
TEST_F(FerienViewTest, TheYearBoxOffersTheYearsOfTheCountrysFile) {
    auto years = [this] {
        QStringList shown;
        for (int i = 0; i < f.Combo("yearBox")->count(); ++i) shown << f.Combo("yearBox")->itemText(i);
        return shown;
    };
    f.window->showSchoolHolidays();
    EXPECT_EQ(years(), (QStringList{"2025", "2026", "2027"}));

    MainWindowFixture shipped;
    shipped.session().setProgramDir(QStringLiteral(DATOLINO_SOURCE_DIR "/data/ferien/"));
    shipped.window->showSchoolHolidays();
    EXPECT_EQ(shipped.Combo("yearBox")->itemText(0), QStringLiteral("2010"));
    EXPECT_EQ(shipped.Combo("yearBox")->itemText(shipped.Combo("yearBox")->count() - 1), QStringLiteral("2031"));
    EXPECT_EQ(shipped.Combo("yearBox")->currentText(), QStringLiteral("2026"));
}

// A cell wider than the view comes fully into sight by the arrow keys before they move on.
TEST_F(FerienViewTest, TheArrowKeysBringAWideCellFullyIntoSight) {
    program.Write("FerienD.dat",
                  "Ferien=Winter;Sommer;Herbst\r\nJahr=2026\r\nBayern=a:1;b:ein sehr langer Text, der weit über "
                  "den Rand der Ansicht hinaus nach rechts reicht, bis zum Ende;c:3\r\nENDE\r\n");
    f.window->resize(240, 320);
    f.window->showSchoolHolidays();
    QApplication::processEvents();
    QTableWidget* table = Table();
    table->setFocus();
    table->setCurrentCell(0, 1);
    const int view = table->viewport()->width();
    ASSERT_GT(table->columnWidth(1), view);
    for (int i = 0; i < 40 && table->visualRect(table->currentIndex()).right() >= view; ++i)
        QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->currentColumn(), 1);
    EXPECT_LT(table->visualRect(table->currentIndex()).right(), view);
    // Back through it to its start, then on to the next cell.
    ASSERT_LT(table->visualRect(table->currentIndex()).left(), 0);
    for (int i = 0; i < 40 && table->visualRect(table->currentIndex()).left() < 0; ++i) QTest::keyClick(table, Qt::Key_Left);
    EXPECT_EQ(table->currentColumn(), 1);
    EXPECT_EQ(table->visualRect(table->currentIndex()).left(), 0);
    QTest::keyClick(table, Qt::Key_Left);
    EXPECT_EQ(table->currentColumn(), 0);
}

TEST_F(FerienViewTest, ScrollsByPixelsShowsWholeCellsAndNamesTheSource) {
    f.window->showSchoolHolidays();
    auto* table = f.Child<QTableWidget>("schoolHolidayTable");
    EXPECT_EQ(table->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    ASSERT_GT(table->rowCount(), 0);
    const QFontMetrics metrics(table->font());
    for (int c = 0; c < table->columnCount(); ++c) {
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem* item = table->item(r, c);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->toolTip(), item->text().trimmed());
            EXPECT_LE(metrics.horizontalAdvance(item->text()), table->columnWidth(c)) << item->text().toStdString();
        }
    }
    EXPECT_EQ(f.Label("schoolHolidaySource")->text(),
              QStringLiteral("Schulferien: OpenHolidays API (openholidaysapi.org), ODbL 1.0"));
    QString info;
    WhenModal("QMessageBox", [&info](QWidget* box) {
        info = qobject_cast<QMessageBox*>(box)->text();
        qobject_cast<QMessageBox*>(box)->accept();
    });
    f.window->showInfo();
    EXPECT_TRUE(info.contains(QStringLiteral("OpenHolidays API (openholidaysapi.org), ODbL 1.0"))) << info.toStdString();
}

}  // namespace
}  // namespace datolino::test
