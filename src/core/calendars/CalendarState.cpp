#include "core/calendars/CalendarState.h"

#include "core/calendars/CalendarTable.h"
#include "core/calendars/Password.h"
#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "core/text/StrictInt.h"

namespace datolino {

CalendarState::CalendarState() : caption_(kAllCalendarsCaption) {}

void CalendarState::ResetForLoad(const std::vector<CalendarEntry>& table, const GermanCollator& collator) {
    unlocked_.clear();
    unlockedFolded_.clear();
    items_.assign(1, Item{std::string(kAllCalendarsItem), false});
    itemIndex_.clear();

    BuildCalendarFlags(table, collator);

    for (const CalendarEntry& entry : table) items_.push_back(Item{entry.name, false});
    for (std::size_t i = 0; i < items_.size(); ++i) itemIndex_.emplace(FoldCase(items_[i].name), i);
    items_[0].ticked = true;
    caption_ = kAllCalendarsCaption;
}

void CalendarState::BuildCalendarFlags(const std::vector<CalendarEntry>& table, const GermanCollator& collator) {
    std::vector<std::string_view> protectedNames;
    std::size_t number = 0;
    for (const CalendarEntry& entry : table) {
        ++number;
        const auto flag = StrToIntStrict(entry.flag);
        if (flag && *flag != 0) protectedNames.push_back(entry.name);
        const auto flag2 = flag ? StrToIntStrict(entry.flag2) : std::nullopt;
        if (!flag || !flag2) {
            protected_.Assign(protectedNames, collator);
            const std::string& bad = flag ? entry.flag2 : entry.flag;
            throw DatolinoError("Kalendertabelle, Eintrag " + std::to_string(number) + " („" + entry.name +
                                "“): „" + bad + "“ ist keine gültige ganze Zahl.");
        }
    }
    protected_.Assign(protectedNames, collator);
}

std::optional<std::size_t> CalendarState::FindItem(std::string_view name) const {
    if (itemIndex_.empty()) {
        // Before the first load, or after a failed one: only "Alle Kalender" may be there.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (FoldCase(items_[i].name) == FoldCase(name)) return i;
        return std::nullopt;
    }
    const auto it = itemIndex_.find(FoldCase(name));
    if (it == itemIndex_.end()) return std::nullopt;
    return it->second;
}

bool CalendarState::IsUnlocked(std::string_view name) const { return unlockedFolded_.count(FoldCase(name)) != 0; }

bool CalendarState::CanShowCalendar(std::string_view kalender) const {
    if (kalender.empty()) return true;
    const int count = CountFields(',', kalender);
    if (ShowsAllCalendars()) {
        if (protected_.empty()) return true;
        bool shown = false;
        SplitFields(',', kalender, count, [&](std::string_view name) {
            if (!shown && (!IsProtected(name) || IsUnlocked(name))) shown = true;
        });
        return shown;
    }
    bool shown = false;
    SplitFields(',', kalender, count, [&](std::string_view name) {
        if (shown) return;
        if (const auto i = FindItem(name)) shown = items_[*i].ticked;
    });
    return shown;
}

void CalendarState::SetTicked(std::size_t item, bool ticked) {
    if (item < items_.size()) items_[item].ticked = ticked;
}

void CalendarState::SelectByName(const std::vector<std::string>& names) {
    SetTicked(0, false);
    for (std::size_t i = 1; i < items_.size(); ++i) {
        const std::string& name = items_[i].name;
        bool tick = false;
        for (const std::string& wanted : names) tick = tick || wanted == name;
        if (tick && IsProtected(name) && !IsUnlocked(name)) tick = false;
        items_[i].ticked = tick;
    }
    ConfirmSelection();
}

void CalendarState::ConfirmSelection() {
    if (!items_.empty() && items_[0].ticked) {
        caption_ = kAllCalendarsCaption;
        return;
    }
    std::string caption = "[";
    bool first = true;
    for (std::size_t i = 1; i < items_.size(); ++i) {
        if (!items_[i].ticked) continue;
        if (!first) caption += ',';
        caption += items_[i].name;
        first = false;
    }
    caption_ = caption + "]";
}

bool CalendarState::TryUnlock(const std::string& calendar, std::string_view typed,
                              const std::vector<CalendarEntry>& table, std::string_view key) {
    std::string stored = GetCalendarPassword(table, calendar, key);
    const bool right = PasswordsEqual(typed, stored);
    WipeSecret(stored);
    if (right && !IsUnlocked(calendar)) {
        unlocked_.push_back(calendar);
        unlockedFolded_.emplace(FoldCase(calendar), true);
    }
    return right;
}

void CalendarState::ClickCheck(std::optional<std::size_t> current, PasswordPrompt& prompt,
                               const std::vector<CalendarEntry>& table, std::string_view key) {
    // A tick refused for its password leaves the ticks as they were before it, "Alle Kalender"
    // included: the year is never left without a calendar by a wrong password.
    const std::vector<Item> before = items_;
    bool refused = false;
    if (!items_.empty() && current != std::size_t{0}) items_[0].ticked = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].ticked) continue;
        const std::string name = items_[i].name;
        if (!IsProtected(name) || IsUnlocked(name)) continue;
        std::optional<std::string> typed = prompt.Ask(name, PasswordInfoText(name));
        if (!typed) {
            items_[i].ticked = false;
            refused = refused || current == i;
            continue;
        }
        const bool right = TryUnlock(name, *typed, table, key);
        WipeSecret(*typed);
        if (!right) {
            prompt.WrongPassword();
            items_[i].ticked = false;
            refused = refused || current == i;
        }
    }
    if (refused) {
        items_ = before;
        items_[*current].ticked = false;
    }
}

std::string PasswordInfoText(std::string_view calendar) {
    return "Die Anzeige des Kalenders " + std::string(calendar) +
           " ist durch ein Passwort geschützt. Bitte geben Sie das richtige Passwort ein.";
}

}  // namespace datolino
