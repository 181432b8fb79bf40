#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace datolino {

// A record that a list left out because one of its dates is no valid date, or for another reason
// its kind of file gives.
struct SkippedRecord {
    std::size_t record;   // record number
    std::string text;     // the bad date text as stored
    std::string reason = {};  // why, when it is not a bad date (German)
    std::string file = {};    // of a folder of files: the record's file, from the folder
    bool passedOver = false;  // only one of its values was left out: the entry itself is shown
};

// How many of Skipped are entries left out, not values passed over in shown ones.
std::size_t LeftOutCount(const std::vector<SkippedRecord>& skipped);

// "Datensatz 12: „31.02.2010“ ist kein gültiges Datum"; with its file "arbeit/a.ics: Datensatz 12: ..."
std::string SkippedRecordLine(const SkippedRecord& skipped);

// The one form of a message about bad dates: Header, an empty line, then a line each for at most
// MaxLines of the records, and "… und 3 weitere." for the rest. Each caller words its own header.
std::string SkippedRecordsText(std::string_view header, const std::vector<SkippedRecord>& skipped,
                               std::size_t maxLines);

// One message for all records a build left out, listing at most MaxLines of them.
std::string SkippedRecordsMessage(const std::vector<SkippedRecord>& skipped, std::size_t maxLines = 20);

// The same after an export: which records the written file lacks, and why.
std::string SkippedExportMessage(const std::vector<SkippedRecord>& skipped, std::size_t maxLines = 20);

}  // namespace datolino
