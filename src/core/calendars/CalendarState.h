#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/calendars/CalendarTable.h"
#include "core/text/NameList.h"

namespace datolino {

inline constexpr std::string_view kAllCalendarsItem = "Alle Kalender";
inline constexpr std::string_view kAllCalendarsCaption = "[Alle Kalender]";

// Asks the user for a calendar's password; the GUI shows a dialog, the command line reads stdin.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // The typed password, or nothing when the prompt was cancelled.
    virtual std::optional<std::string> Ask(const std::string& calendar, const std::string& info) = 0;
    virtual void WrongPassword() = 0;
};

// The calendars of the open file and which of them are shown: the tick list of the calendar
// dialog (item 0 "Alle Kalender"), the caption of the calendar bar that tells the mode, and the
// protected and unlocked calendars.
class CalendarState {
public:
    struct Item {
        std::string name;
        bool ticked = false;
    };

    CalendarState();

    // The calendar step of a load, from the file's calendar table. Throws DatolinoError when a
    // protection flag is no integer; the list then holds only "Alle Kalender", unticked, and the
    // entries read before the bad one.
    void ResetForLoad(const std::vector<CalendarEntry>& table, const GermanCollator& collator);

    bool CanShowCalendar(std::string_view kalender) const;

    const std::string& Caption() const { return caption_; }
    bool ShowsAllCalendars() const { return caption_ == kAllCalendarsCaption; }
    const std::vector<Item>& Items() const { return items_; }
    void SetTicked(std::size_t item, bool ticked);

    // OK in the calendar dialog: the caption follows the ticks.
    void ConfirmSelection();

    // The one selection rule of the command line and of a file read again: the calendars named
    // (bytes compared) are ticked, every other one and "Alle Kalender" unticked, a protected
    // calendar that is not unlocked stays off; then the caption follows the ticks.
    void SelectByName(const std::vector<std::string>& names);

    const NameList& ProtectedCalendars() const { return protected_; }
    const std::vector<std::string>& UnlockedCalendars() const { return unlocked_; }
    bool IsProtected(std::string_view name) const { return protected_.Contains(name); }
    bool IsUnlocked(std::string_view name) const;

    // Checks Typed against the stored password of Calendar in Table; unlocks it when they match.
    bool TryUnlock(const std::string& calendar, std::string_view typed, const std::vector<CalendarEntry>& table,
                   std::string_view key);

    // After the user toggled a tick (Current = the item they toggled): unticks "Alle Kalender"
    // unless that was the item, then asks for the password of every ticked protected calendar that
    // is still locked, unticking it when the answer is wrong or the prompt is cancelled. When that
    // refuses Current's own tick, every tick is as it was before the click.
    void ClickCheck(std::optional<std::size_t> current, PasswordPrompt& prompt,
                    const std::vector<CalendarEntry>& table, std::string_view key);

private:
    // Rebuilds ProtectedCalendars from the table; throws at the first flag that is no integer,
    // keeping the entries read before it.
    void BuildCalendarFlags(const std::vector<CalendarEntry>& table, const GermanCollator& collator);
    std::optional<std::size_t> FindItem(std::string_view name) const;

    std::vector<Item> items_;
    std::unordered_map<std::string, std::size_t> itemIndex_;  // folded name -> first item
    std::string caption_;
    NameList protected_;
    std::vector<std::string> unlocked_;
    std::unordered_map<std::string, bool> unlockedFolded_;
};

// The text of the password prompt for Calendar.
std::string PasswordInfoText(std::string_view calendar);

}  // namespace datolino
