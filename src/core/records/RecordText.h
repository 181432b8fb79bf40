#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datolino {

// One entry of a record line as lists show it: start time, a blank and the subject for a timed
// entry (Ganztags exactly "0"), the subject alone otherwise.
std::string EntryText(std::string_view recordLine);

// What the day details show of one entry, whatever kind of file it comes from.
struct EntryDetails {
    bool task = false;
    std::string calendars;  // "" for none: shown as every calendar
    std::string subject;
    std::string endDate;                // "" where the entry ends on its day
    std::string_view repeat;            // RepeatName, "Wiederholung", or "" for none
    std::string until;                  // "" where not shown
    std::string place;                  // "" for none
    std::optional<std::string> clock;   // "09:00 - 10:00"; nothing for an all-day entry
    std::string category;
    std::string_view note;
    char noteBreak = '\n';              // what ends a line of the note
};

// A repetition by its step, 1 (daily) to 4 (yearly), as the details name it; "" for any other.
std::string_view RepeatName(int step);

// The details, one labelled line per field: "Termin"/"Aufgabe", "Kalender: ", "Betreff: ",
// "End-Datum: ", the repetition and "Endet am: ", "Ort: ", "Uhrzeit: ", "Kategorie: ", then the
// note, a line for each of its lines (an empty note still adds its empty line).
std::vector<std::string> EntryDetailsLines(const EntryDetails& details);

// The details of a record line of an appointment file.
std::vector<std::string> RecordDetailsLines(std::string_view recordLine);

}  // namespace datolino
