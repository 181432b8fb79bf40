#include <gtest/gtest.h>

#include <deque>

#include "core/calendars/CalendarState.h"
#include "core/calendars/Password.h"

namespace datolino {
namespace {

// A table line: entries "name", flag, second flag and the stored password.
std::string Table(std::initializer_list<std::tuple<std::string, std::string, std::string>> entries) {
    std::string value = "Kalender=";
    bool first = true;
    for (const auto& [name, flag, password] : entries) {
        if (!first) value += '\x01';
        value += name + "\x02\x02\x02" + flag + "\x02" + "0\x02" + ScramblePassword(password, "ZEMKO");
        first = false;
    }
    return value;
}

class CalendarStateTest : public ::testing::Test {
protected:
    void LoadTable(std::initializer_list<std::tuple<std::string, std::string, std::string>> entries) {
        admin = {Table(entries)};
        state.ResetForLoad(ReadCalendarTable(admin), collator);
    }
    void Select(std::initializer_list<std::size_t> ticked) {
        for (std::size_t i = 0; i < state.Items().size(); ++i) state.SetTicked(i, false);
        for (std::size_t i : ticked) state.SetTicked(i, true);
        state.ConfirmSelection();
    }

    GermanCollator collator;
    std::vector<std::string> admin;
    CalendarState state;
};

TEST_F(CalendarStateTest, ALoadListsTheTableAndShowsAllCalendars) {
    LoadTable({{"Arbeit", "0", ""}, {"Privat", "1", "geheim"}, {"privat", "2", ""}});
    ASSERT_EQ(state.Items().size(), 4u);
    EXPECT_EQ(state.Items()[0].name, "Alle Kalender");
    EXPECT_TRUE(state.Items()[0].ticked);
    EXPECT_FALSE(state.Items()[2].ticked);
    EXPECT_EQ(state.Caption(), "[Alle Kalender]");
    EXPECT_EQ(state.ProtectedCalendars().size(), 1u);  // Privat and privat are one name
}

TEST_F(CalendarStateTest, AllCalendarsModeHidesOnlyLockedProtectedCalendars) {
    LoadTable({{"Arbeit", "0", ""}, {"Privat", "1", "geheim"}});
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true}, {"Arbeit", true}, {"Unbekannt", true}, {"Privat", false}, {"PRIVAT", false},
        {"Privat,Arbeit", true}, {"Privat,Privat", false},
    };
    for (const auto& [field, shown] : cases) EXPECT_EQ(state.CanShowCalendar(field), shown) << field;

    LoadTable({{"Arbeit", "1", "a"}, {"Privat", "1", "geheim"}});
    EXPECT_FALSE(state.CanShowCalendar("Privat,Arbeit"));
    EXPECT_TRUE(state.TryUnlock("Privat", "geheim", ReadCalendarTable(admin), "ZEMKO"));
    EXPECT_TRUE(state.CanShowCalendar("Privat,Arbeit"));
    EXPECT_TRUE(state.CanShowCalendar("privat"));

    // The next load locks it again, also under the same name.
    LoadTable({{"Privat", "1", "geheim"}});
    EXPECT_FALSE(state.CanShowCalendar("Privat"));
}

TEST_F(CalendarStateTest, SelectionModeShowsTickedCalendarsOnly) {
    LoadTable({{"Arbeit", "0", ""}, {"Privat", "0", ""}});
    Select({1});
    EXPECT_EQ(state.Caption(), "[Arbeit]");
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Privat,Arbeit", true}, {"Privat, Arbeit", false}, {"arbeit", true}, {"Privat", false},
        {"Fremd", false}, {"", true},
    };
    for (const auto& [field, shown] : cases) EXPECT_EQ(state.CanShowCalendar(field), shown) << field;

    Select({});
    EXPECT_EQ(state.Caption(), "[]");
    EXPECT_FALSE(state.CanShowCalendar("Arbeit"));
    EXPECT_TRUE(state.CanShowCalendar(""));

    Select({1, 2});
    EXPECT_EQ(state.Caption(), "[Arbeit,Privat]");
    Select({0, 1});
    EXPECT_EQ(state.Caption(), "[Alle Kalender]");

    Select({2});
    LoadTable({{"Arbeit", "0", ""}});
    EXPECT_EQ(state.Caption(), "[Alle Kalender]");
    EXPECT_TRUE(state.Items()[0].ticked);
}

class ScriptedPrompt : public PasswordPrompt {
public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> asked;
    int wrong = 0;
    std::optional<std::string> Ask(const std::string& calendar, const std::string& info) override {
        asked.push_back(calendar);
        EXPECT_EQ(info, "Die Anzeige des Kalenders " + calendar +
                            " ist durch ein Passwort geschützt. Bitte geben Sie das richtige Passwort ein.");
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void WrongPassword() override { ++wrong; }
};

TEST_F(CalendarStateTest, TickingALockedCalendarAsksForItsPassword) {
    LoadTable({{"Arbeit", "0", ""}, {"Privat", "1", "Geheim"}});
    ScriptedPrompt prompt;

    state.SetTicked(2, true);
    prompt.answers = {std::string("geheim")};  // letter case counts
    state.ClickCheck(2, prompt, ReadCalendarTable(admin), "ZEMKO");
    EXPECT_FALSE(state.Items()[2].ticked);
    EXPECT_TRUE(state.Items()[0].ticked);  // the refused tick takes nothing away: all calendars stay
    EXPECT_EQ(prompt.wrong, 1);

    state.SetTicked(2, true);
    prompt.answers = {std::nullopt};  // "Abbruch"
    state.ClickCheck(2, prompt, ReadCalendarTable(admin), "ZEMKO");
    EXPECT_FALSE(state.Items()[2].ticked);
    EXPECT_TRUE(state.Items()[0].ticked);
    EXPECT_EQ(prompt.wrong, 1);

    // From a choice of calendars, a refused tick keeps that choice.
    state.SetTicked(0, false);
    state.SetTicked(1, true);
    state.SetTicked(2, true);
    prompt.answers = {std::string("falsch")};
    state.ClickCheck(2, prompt, ReadCalendarTable(admin), "ZEMKO");
    EXPECT_FALSE(state.Items()[0].ticked);
    EXPECT_TRUE(state.Items()[1].ticked);
    EXPECT_FALSE(state.Items()[2].ticked);
    EXPECT_EQ(prompt.wrong, 2);
    state.SetTicked(0, true);
    state.SetTicked(1, false);

    state.SetTicked(2, true);
    prompt.answers = {std::string("Geheim")};
    state.ClickCheck(2, prompt, ReadCalendarTable(admin), "ZEMKO");
    EXPECT_TRUE(state.Items()[2].ticked);
    EXPECT_TRUE(state.IsUnlocked("Privat"));

    // Unticking and ticking again asks nothing until the next load.
    state.SetTicked(2, false);
    state.ClickCheck(2, prompt, ReadCalendarTable(admin), "ZEMKO");
    state.SetTicked(2, true);
    state.ClickCheck(2, prompt, ReadCalendarTable(admin), "ZEMKO");
    EXPECT_EQ(prompt.asked.size(), 4u);

    // Ticking "Alle Kalender" itself leaves the other ticks alone.
    state.SetTicked(0, true);
    state.ClickCheck(0, prompt, ReadCalendarTable(admin), "ZEMKO");
    EXPECT_TRUE(state.Items()[0].ticked);
    EXPECT_TRUE(state.Items()[2].ticked);
}

TEST_F(CalendarStateTest, AnEmptyStoredPasswordIsUnlockedByAnEmptyAnswer) {
    LoadTable({{"Leer", "1", ""}});
    ScriptedPrompt prompt;
    prompt.answers = {std::string()};
    state.SetTicked(1, true);
    state.ClickCheck(1, prompt, ReadCalendarTable(admin), "ZEMKO");
    EXPECT_TRUE(state.IsUnlocked("Leer"));
}

}  // namespace
}  // namespace datolino
