#include "core/records/SkippedRecords.h"

#include "core/dates/Date.h"

namespace datolino {

std::string SkippedRecordLine(const SkippedRecord& skipped) {
    return (skipped.file.empty() ? std::string() : skipped.file + ": ") + "Datensatz " + std::to_string(skipped.record) + ": " +
           (skipped.reason.empty() ? InvalidDateMessage(skipped.text) : skipped.reason);
}

std::string SkippedRecordsText(std::string_view header, const std::vector<SkippedRecord>& skipped,
                               std::size_t maxLines) {
    std::string text(header);
    text += '\n';
    for (std::size_t i = 0; i < skipped.size() && i < maxLines; ++i) text += "\n" + SkippedRecordLine(skipped[i]);
    if (skipped.size() > maxLines) text += "\n… und " + std::to_string(skipped.size() - maxLines) + " weitere.";
    return text;
}

std::string SkippedRecordsMessage(const std::vector<SkippedRecord>& skipped, std::size_t maxLines) {
    return SkippedRecordsText(skipped.size() == 1 ? "Ein Eintrag wird nicht angezeigt, weil ein Datum ungültig ist:"
                                                  : std::to_string(skipped.size()) +
                                                        " Einträge werden nicht angezeigt, weil ein Datum ungültig ist:",
                              skipped, maxLines);
}

std::string SkippedExportMessage(const std::vector<SkippedRecord>& skipped, std::size_t maxLines) {
    return SkippedRecordsText(skipped.size() == 1
                                  ? "Ein Eintrag wurde nicht exportiert, weil ein Datum ungültig ist:"
                                  : std::to_string(skipped.size()) +
                                        " Einträge wurden nicht exportiert, weil ein Datum ungültig ist:",
                              skipped, maxLines);
}

}  // namespace datolino
