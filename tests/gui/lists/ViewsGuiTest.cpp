#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include "gui/support/GuiTest.h"
#include "gui/lists/RecordListModel.h"
#include "gui/details/TF_Details.h"

namespace datolino::test {
namespace {

std::string Task(const char* date, const char* subject, const char* category, const char* done) {
    return RecordLine({{2, "1"}, {3, date}, {10, subject}, {12, category}, {15, done}});
}

// 0 beta, 1 Alpha (done), 2 appointment "Arzt", 3 alpha, 4 Ärger (bad date), 5 Zebra (no date)
std::string Tasks() {
    return AppointmentText("*.* Alle~0\nArbeit~1\nPrivat~2", "",
                           Task("02.02.2026", "beta", "Arbeit", "0") + "\n" + Task("01.02.2026", "Alpha", "Privat", "1") +
                               "\n" + RecordLine({{2, "0"}, {3, "15.01.2026"}, {10, "Arzt"}, {12, "Privat"}}) + "\n" +
                               Task("03.02.2026", "alpha", "Privat", "0") + "\n" +
                               Task("31.02.2026", "Ärger mit Arzt", "Arbeit", "") + "\n" + Task("", "Zebra", "Arbeit", "2"));
}

QStringList Column(const QTableView* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row) texts << CellText(grid, row, column);
    return texts;
}

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override { f.Open(Tasks()); }
    MainWindowFixture f;
};

TEST_F(ViewsTest, TaskListFiltersSortsAndFollowsItsSwitches) {
    TFMain& w = *f.window;
    EXPECT_EQ(w.cbTask->count(), 3);
    EXPECT_EQ(w.cbTask->currentText(), QStringLiteral("*.* Alle"));
    w.mnu_ViewTaskClick();
    EXPECT_EQ(Column(w.sgTask, 1), (QStringList{"3", "4", "0", "5"}));
    EXPECT_EQ(Column(w.sgTask, 2), (QStringList{"alpha", "Ärger mit Arzt", "beta", "Zebra"}));

    w.cbErl->click();  // show done tasks too
    EXPECT_EQ(Column(w.sgTask, 1), (QStringList{"1", "3", "4", "0", "5"}));  // equal subjects: "1" < "3"

    w.cbTask->setCurrentIndex(2);
    w.cbTaskSelect();
    EXPECT_EQ(w.CurrentCategory, "Privat");
    EXPECT_EQ(Column(w.sgTask, 1), (QStringList{"1", "3"}));
    w.cbErl->click();
    EXPECT_EQ(Column(w.sgTask, 1), (QStringList{"3"}));

    w.cbTask->setCurrentIndex(1);
    w.cbTaskSelect();
    w.cbErl->click();
    w.cbErl->click();
    EXPECT_EQ(Column(w.sgTask, 1), (QStringList{"4", "0", "5"}));
}

TEST_F(ViewsTest, AnEmptyListHasOneEmptyRowThatOpensNothing) {
    TFMain& w = *f.window;
    w.mnu_ViewTaskClick();
    EXPECT_EQ(w.sgTask->model()->rowCount(), 4);
    w.mnu_FindClick();
    w.edFind->setText(QStringLiteral("gibtesnicht"));
    w.bnFindClick();
    EXPECT_EQ(w.sgFind->model()->rowCount(), 1);
    EXPECT_EQ(CellText(w.sgFind, 0, 1), QString());
    w.sgFind->setCurrentIndex(w.sgFind->model()->index(0, 2));
    w.bnDetailsClick();  // no dialog: the test would hang on it otherwise
    SUCCEED();
}

TEST_F(ViewsTest, SearchFindsFoldsOnlyAToZAndReportsBadDatesOnce) {
    TFMain& w = *f.window;
    ASSERT_EQ(f.messages.size(), 1);  // the year list's report of the same record
    f.messages.clear();
    w.mnu_FindClick();
    w.edFind->setText(QStringLiteral("ARZT"));
    w.bnFindClick();
    EXPECT_EQ(Column(w.sgFind, 1), (QStringList{"2", "4"}));
    EXPECT_EQ(Column(w.sgFind, 0), (QStringList{"T", "A"}));
    EXPECT_EQ(Column(w.sgFind, 2), (QStringList{"15.01.2026 Arzt", "31.02.2026 Ärger mit Arzt"}));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("Datensatz 4"))) << f.messages[0].toStdString();

    // Ticking the done switch in the search view searches again and leaves the task filter alone.
    w.edFind->setText(QStringLiteral("alpha"));
    w.bnFindClick();
    EXPECT_EQ(Column(w.sgFind, 1), (QStringList{"3"}));
    w.cbErl->click();
    EXPECT_EQ(Column(w.sgFind, 1), (QStringList{"1", "3"}));
    EXPECT_EQ(w.CurrentView(), TFMain::View::Search);
    EXPECT_EQ(w.CurrentCategory, "*.* Alle");

    // Choosing a category there switches to the task view.
    w.cbTask->setCurrentIndex(1);
    w.cbTaskSelect();
    EXPECT_EQ(w.CurrentView(), TFMain::View::Tasks);
}

TEST_F(ViewsTest, DetailsFromAListShowTheEntrysOwnDate) {
    TFMain& w = *f.window;
    w.mnu_FindClick();
    w.edFind->setText(QStringLiteral("arzt"));
    w.bnFindClick();
    w.sgFind->setCurrentIndex(w.sgFind->model()->index(0, 2));
    QString header, memo;
    WhenModal([&](QWidget* dialog) {
        auto* details = qobject_cast<TF_Details*>(dialog);
        ASSERT_NE(details, nullptr);
        header = details->pnDate->text();
        memo = details->Memo1->toPlainText();
        details->reject();
    });
    w.bnDetailsClick();
    EXPECT_EQ(header, QStringLiteral("15.01.2026"));
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Termin\n"))) << memo.toStdString();
}

TEST_F(ViewsTest, ANewFileClearsTheSearchResults) {
    TFMain& w = *f.window;
    w.mnu_FindClick();
    w.edFind->setText(QStringLiteral("arzt"));
    w.bnFindClick();
    ASSERT_EQ(w.sgFind->model()->rowCount(), 2);
    f.Open(AppointmentText("", "", RecordLine({{3, "01.01.2026"}, {10, "Arzt"}})), "neu.dbdat");
    w.mnu_FindClick();
    EXPECT_EQ(w.sgFind->model()->rowCount(), 1);
    EXPECT_EQ(CellText(w.sgFind, 0, 1), QString());
    EXPECT_EQ(w.edFind->text(), QStringLiteral("arzt"));
}

}  // namespace
}  // namespace datolino::test
