#include <gtest/gtest.h>

#include "core/records/SkippedRecords.h"

namespace datolino {
namespace {

// The header names a bad date as the reason only when every record has one; an iCalendar
// component left out for another reason says its own reason on its line.
TEST(SkippedRecords, TheHeaderNamesABadDateOnlyWhenThatIsTheReason) {
    const SkippedRecord badDate{0, "31.02.2026"};
    const SkippedRecord noStart{3, {}, "Kein Beginn (DTSTART) angegeben"};
    const SkippedRecord badExdate{5, {}, "„EXDATE:2026“ ist kein gültiges Datum (EXDATE) und wird übergangen", {}, true};
    struct Case {
        std::vector<SkippedRecord> skipped;
        const char* shown;
        const char* exported;
    };
    for (const Case& c : {
             Case{{badDate}, "Ein Eintrag wird nicht angezeigt, weil ein Datum ungültig ist:",
                  "Ein Eintrag wurde nicht exportiert, weil ein Datum ungültig ist:"},
             Case{{noStart}, "Ein Eintrag wird nicht angezeigt:", "Ein Eintrag wurde nicht exportiert:"},
             Case{{badDate, noStart}, "2 Einträge werden nicht angezeigt:", "2 Einträge wurden nicht exportiert:"},
             // A value passed over leaves its entry shown: it is not counted as missing.
             Case{{badExdate}, "Ein Wert wurde übergangen:", "Ein Wert wurde übergangen:"},
             Case{{noStart, badExdate, badExdate}, "Ein Eintrag wird nicht angezeigt; 2 Werte wurden übergangen:",
                  "Ein Eintrag wurde nicht exportiert; 2 Werte wurden übergangen:"},
         }) {
        for (const auto& [message, header] : {std::pair{SkippedRecordsMessage(c.skipped), c.shown},
                                              std::pair{SkippedExportMessage(c.skipped), c.exported}}) {
            EXPECT_EQ(message.substr(0, message.find('\n')), header);
            for (const SkippedRecord& s : c.skipped)
                EXPECT_NE(message.find(SkippedRecordLine(s)), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace datolino
