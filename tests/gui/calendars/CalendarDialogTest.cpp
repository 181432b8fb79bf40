/*
 * Drives the main window's calendar-choice dialog, including the password prompt of a protected
 * calendar, and checks the year list and calendar caption afterwards. Modal dialogs are answered
 * by handlers that WhenModal registers before the call that opens them. RunDialog registers one
 * that acts on the dialog and then accepts or rejects it, then calls chooseCalendars. List row 0
 * is "Alle Kalender" and rows 1 to 3 are Arbeit, Privat and Familie. The effect is read from the
 * caption label and from the ids column of the year-list rows for 05.01. to 07.01.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTableView>

#include "core/calendars/Password.h"
#include "gui/calendars/CalendarDialog.h"
#include "gui/calendars/PasswordDialog.h"
#include "gui/support/GuiTest.h"
#include "gui/yearview/YearListModel.h"

namespace datolino::test {
namespace {

// Arbeit on 05.01.2026 (record 0), Privat (protected, "Geheim") on 06.01. (1), Familie on 07.01. (2).
std::string ThreeCalendars() {
    // Only Privat's part of the table carries a scrambled password, made from "Geheim". The table
    // separators are written as byte escapes between the fields.
    std::string table = "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x02\x01Privat\x02\x02\x02" "1\x02" "0\x02" +
                        ScramblePassword("Geheim", "ZEMKO") + "\x01" "Familie\x02\x02\x02" "0\x02" "0\x02";
    // Records get ids 0, 1 and 2 in this order, and the year list shows an id only while its
    // calendar is shown.
    return AppointmentText("", table,
                           RecordLine({{3, "05.01.2026"}, {10, "Arbeit"}, {36, "Arbeit"}}) + "\n" +
                               RecordLine({{3, "06.01.2026"}, {10, "Geheim"}, {36, "Privat"}}) + "\n" +
                               RecordLine({{3, "07.01.2026"}, {10, "Familie"}, {36, "Familie"}}));
}

class CalendarDialogTest : public ::testing::Test {
protected:
    void SetUp() override { f.Open(ThreeCalendars()); }
    // The row is the day of the year minus one, so 05.01. is row 4, 06.01. row 5 and 07.01. row 6.
    QString Ids(int row) const { return CellText(f.Grid("yearList"), row, YearListModel::IdsColumn); }

    // Opens the calendar dialog, lets Act change it, and closes it with OK or Abbrechen.
    void RunDialog(const std::function<void(CalendarDialog*)>& act, bool ok) {
        // The handler has to be registered before chooseCalendars opens the dialog. An ASSERT
        // inside the lambda leaves only the lambda, and the dialog then stays open.
        WhenModal("datolino::CalendarDialog", [&act, ok](QWidget* dialog) {
            auto* kalender = qobject_cast<CalendarDialog*>(dialog);
            ASSERT_NE(kalender, nullptr);
            act(kalender);
            if (ok)
                kalender->accept();
            else
                kalender->reject();
        });
        f.window->chooseCalendars();
    }
    static QListWidget* List(CalendarDialog* k) { return Find<QListWidget>(k, "calendarList"); }
    // Sets the check state directly, as a click would, and so triggers whatever the dialog does
    // when an item changes.
    static void Tick(CalendarDialog* k, int row, bool ticked) {
        List(k)->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // Registered before the Tick that makes the dialog ask. It checks that the input is masked and
    // that the prompt names Privat.
    static void AnswerPassword(const QString& typed, bool ok) {
        WhenModal("datolino::PasswordDialog", [typed, ok](QWidget* dialog) {
            auto* prompt = qobject_cast<PasswordDialog*>(dialog);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(Find<QLineEdit>(prompt, "passwordEdit")->echoMode(), QLineEdit::Password);
            EXPECT_EQ(Find<QLabel>(prompt, "passwordInfo")->text(),
                      QStringLiteral("Die Anzeige des Kalenders Privat ist durch ein Passwort geschützt. "
                                     "Bitte geben Sie das richtige Passwort ein."));
            Find<QLineEdit>(prompt, "passwordEdit")->setText(typed);
            if (ok)
                prompt->accept();
            else
                prompt->reject();
        });
    }

    MainWindowFixture f;
};

TEST_F(CalendarDialogTest, AProtectedCalendarIsHiddenUntilItsPasswordIsGiven) {
    // At the start every calendar except the protected one is shown, so 06.01. has no id.
    EXPECT_EQ(Ids(4), QStringLiteral("0"));
    EXPECT_EQ(Ids(5), QString());
    QString hint;
    QString wrongText;
    RunDialog(
        [&](CalendarDialog* k) {
            hint = Find<QLabel>(k, "hiddenHint")->text();
            // "geheim" differs from "Geheim" only in case and is rejected, so an error box
            // follows, which the next handler accepts.
            AnswerPassword(QStringLiteral("geheim"), true);  // letter case counts
            WhenModal("QMessageBox", [&wrongText](QWidget* box) {
                wrongText = qobject_cast<QMessageBox*>(box)->text();
                qobject_cast<QMessageBox*>(box)->accept();
            });
            Tick(k, 2, true);
            // After a wrong password the tick is taken back, while "Alle Kalender" keeps its tick.
            EXPECT_EQ(List(k)->item(2)->checkState(), Qt::Unchecked);
            EXPECT_EQ(List(k)->item(0)->checkState(), Qt::Checked);  // the selection that was there stays

            // Cancelling the prompt also leaves Privat unticked.
            AnswerPassword(QStringLiteral("Geheim"), false);  // "Abbruch"
            Tick(k, 2, true);
            EXPECT_EQ(List(k)->item(2)->checkState(), Qt::Unchecked);

            // Only the exact password lets the tick hold.
            AnswerPassword(QStringLiteral("Geheim"), true);
            Tick(k, 2, true);
            EXPECT_EQ(List(k)->item(2)->checkState(), Qt::Checked);
            Tick(k, 1, true);
        },
        true);
    // Before unlocking, the dialog's hint counts one calendar that may be hidden.
    EXPECT_EQ(hint, QStringLiteral("Evtl. ausgeblendet: 1"));
    EXPECT_EQ(wrongText, QStringLiteral("Falsches Passwort"));
    EXPECT_EQ(f.Label("calendarCaption")->text(), QStringLiteral("[Arbeit,Privat]"));
    EXPECT_EQ(Ids(4), QStringLiteral("0"));
    EXPECT_EQ(Ids(5), QStringLiteral("1"));
    // Familie was not ticked, so its record on 07.01. disappears.
    EXPECT_EQ(Ids(6), QString());

    // Back to all calendars: the unlocked one stays visible until the next file.
    RunDialog([](CalendarDialog* k) { Tick(k, 0, true); }, true);
    EXPECT_EQ(f.Label("calendarCaption")->text(), QStringLiteral("[Alle Kalender]"));
    EXPECT_EQ(Ids(5), QStringLiteral("1"));
    EXPECT_EQ(Ids(6), QStringLiteral("2"));

    // Opening another file locks Privat again, so its record is hidden even with all calendars
    // chosen.
    f.Open(ThreeCalendars(), "zweite.dbdat");
    EXPECT_EQ(Ids(5), QString());
    EXPECT_FALSE(f.session().calendar().Calendars().IsUnlocked("Privat"));
}

// A wrong password and then Ok: the year shows what it showed before, never an empty "[]".
TEST_F(CalendarDialogTest, AWrongPasswordThenOkKeepsTheSelectionThatWasThere) {
    // Runs once starting from all calendars and once starting from Familie alone, which is ticked
    // in row 3.
    for (const bool fromAll : {true, false}) {
        if (!fromAll) RunDialog([](CalendarDialog* k) { Tick(k, 3, true); }, true);
        const QString caption = f.Label("calendarCaption")->text();
        const QString familie = Ids(6);
        RunDialog(
            [](CalendarDialog* k) {
                AnswerPassword(QStringLiteral("falsch"), true);
                WhenModal("QMessageBox", [](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
                Tick(k, 2, true);
            },
            true);
        EXPECT_EQ(f.Label("calendarCaption")->text(), caption) << fromAll;
        EXPECT_EQ(Ids(6), familie) << fromAll;
        // Familie's record stays visible in both runs, so the wrong password left the earlier
        // choice in force.
        EXPECT_EQ(familie, QStringLiteral("2"));
    }
}

TEST_F(CalendarDialogTest, CaptionsFollowTheTicksOnOkOnly) {
    RunDialog(
        [](CalendarDialog* k) {
            // Ticking Arbeit clears "Alle Kalender", and unticking Arbeit then leaves nothing
            // ticked.
            Tick(k, 1, true);  // ticking a calendar unticks "Alle Kalender"
            EXPECT_EQ(List(k)->item(0)->checkState(), Qt::Unchecked);
            Tick(k, 1, false);
        },
        true);
    // With nothing ticked and OK pressed, the caption is "[]" and no record shows.
    EXPECT_EQ(f.Label("calendarCaption")->text(), QStringLiteral("[]"));
    EXPECT_EQ(Ids(4), QString());

    // Cancel: the caption and the list stay, the changed ticks are kept for the next opening.
    RunDialog([](CalendarDialog* k) { Tick(k, 3, true); }, false);
    EXPECT_EQ(f.Label("calendarCaption")->text(), QStringLiteral("[]"));
    EXPECT_EQ(Ids(6), QString());
    Qt::CheckState familie = Qt::Unchecked;
    // Opening again shows the Familie tick kept from the cancelled round, and OK applies it.
    RunDialog([&familie](CalendarDialog* k) { familie = List(k)->item(3)->checkState(); }, true);
    EXPECT_EQ(familie, Qt::Checked);
    EXPECT_EQ(f.Label("calendarCaption")->text(), QStringLiteral("[Familie]"));
    EXPECT_EQ(Ids(6), QStringLiteral("2"));

    RunDialog([](CalendarDialog* k) { Tick(k, 0, true); }, true);
    EXPECT_EQ(f.Label("calendarCaption")->text(), QStringLiteral("[Alle Kalender]"));
}

TEST(PasswordPrompt, ClearsTheEditWhenThePasswordIsTaken) {
    PasswordDialog dialog(QStringLiteral("Info"), nullptr);
    Find<QLineEdit>(&dialog, "passwordEdit")->setText(QStringLiteral("Geheim"));
    // takePassword returns the typed text and empties the edit. The info label keeps the text the
    // dialog was given.
    EXPECT_EQ(dialog.takePassword(), "Geheim");
    EXPECT_TRUE(Find<QLineEdit>(&dialog, "passwordEdit")->text().isEmpty());
    EXPECT_EQ(Find<QLabel>(&dialog, "passwordInfo")->text(), QStringLiteral("Info"));
}

}  // namespace
}  // namespace datolino::test
