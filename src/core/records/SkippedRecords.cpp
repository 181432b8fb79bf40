#include "core/records/SkippedRecords.h"

#include <algorithm>

#include "core/dates/Date.h"

namespace datolino {

std::string SkippedRecordLine(const SkippedRecord& skipped) {
    return (skipped.file.empty() ? std::string() : skipped.file + ": ") + "Datensatz " + std::to_string(skipped.record) + ": " +
           (skipped.reason.empty() ? InvalidDateMessage(skipped.text) : skipped.reason);
}

std::size_t LeftOutCount(const std::vector<SkippedRecord>& skipped) {
    return static_cast<std::size_t>(
        std::count_if(skipped.begin(), skipped.end(), [](const SkippedRecord& s) { return !s.passedOver; }));
}

std::string SkippedRecordsText(std::string_view header, const std::vector<SkippedRecord>& skipped,
                               std::size_t maxLines) {
    std::string text(header);
    text += '\n';
    for (std::size_t i = 0; i < skipped.size() && i < maxLines; ++i) text += "\n" + SkippedRecordLine(skipped[i]);
    if (skipped.size() > maxLines) text += "\n… und " + std::to_string(skipped.size() - maxLines) + " weitere.";
    return text;
}

namespace {

// "Ein Eintrag wird nicht angezeigt, weil ein Datum ungültig ist:"; the reason is named in the
// header only when it is the same for every record, else each line says its own. Values passed
// over in entries that are shown are counted apart: those entries are not missing.
std::string SkippedHeader(const std::vector<SkippedRecord>& skipped, std::string_view one, std::string_view many) {
    const std::size_t leftOut = LeftOutCount(skipped), passedOver = skipped.size() - leftOut;
    const bool badDates =
        std::all_of(skipped.begin(), skipped.end(), [](const SkippedRecord& s) { return s.reason.empty(); });
    std::string header;
    if (leftOut > 0) header = leftOut == 1 ? std::string(one) : std::to_string(leftOut) + std::string(many);
    if (passedOver > 0) {
        const std::string values = passedOver == 1 ? std::string(header.empty() ? "Ein" : "ein") + " Wert wurde übergangen"
                                                   : std::to_string(passedOver) + " Werte wurden übergangen";
        header += (header.empty() ? "" : "; ") + values;
    }
    return header + (badDates ? ", weil ein Datum ungültig ist:" : ":");
}

}  // namespace

std::string SkippedRecordsMessage(const std::vector<SkippedRecord>& skipped, std::size_t maxLines) {
    return SkippedRecordsText(
        SkippedHeader(skipped, "Ein Eintrag wird nicht angezeigt", " Einträge werden nicht angezeigt"), skipped,
        maxLines);
}

std::string SkippedExportMessage(const std::vector<SkippedRecord>& skipped, std::size_t maxLines) {
    return SkippedRecordsText(
        SkippedHeader(skipped, "Ein Eintrag wurde nicht exportiert", " Einträge wurden nicht exportiert"), skipped,
        maxLines);
}

}  // namespace datolino
