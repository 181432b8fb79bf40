#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include "core/holidays/Holidays.h"
#include "core/text/LineList.h"
#include "gui/details/TF_Details.h"
#include "gui/support/DialogLayout.h"

namespace datolino::test {
namespace {

TEST(DetailsLayout, MatchesTheTableAndGivesTheRoomToTheText) {
    LineList dates;
    HolidayTable holidays;
    TF_Details dialog(QStringLiteral("24.12.2026"), {}, dates, holidays, nullptr);
    ExpectLayout(dialog, QStringLiteral("Details"), QSize(210, 268),
                 {{"pnDate", QRect(0, 0, 210, 19)},
                  {"lbDates", QRect(0, 20, 210, 48)},
                  {"Memo1", QRect(0, 69, 210, 199)}});
    dialog.resize(300, 400);
    QApplication::processEvents();
    EXPECT_EQ(dialog.lbDates->geometry(), QRect(0, 20, 300, 48));
    EXPECT_EQ(dialog.Memo1->geometry(), QRect(0, 69, 300, 331));
}

}  // namespace
}  // namespace datolino::test
