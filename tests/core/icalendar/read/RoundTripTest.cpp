// The example file exported as iCalendar and read back: every record the export writes gives the
// same fields and, in 2024 to 2027, the same days as the year list of the file itself.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/appfile/AppointmentFile.h"
#include "core/calendars/CalendarState.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/records/RecordFields.h"
#include "core/text/Collation.h"
#include "core/text/Fields.h"
#include "core/yearlist/YearList.h"
#include "support/CliRun.h"
#include "support/SettingsHome.h"

namespace datolino {
namespace {

// The source directory macro is a string literal, so it joins the path at compile time.
const std::string kExample = DATOLINO_SOURCE_DIR "/examples/beispiel.dbdat";

// The export names each component by the record it comes from: UID "<hash>-<record>@datolino".
std::size_t DbdatRecordOf(const IcsCalendar& ics, std::size_t r) {
    // Only the first UID property counts; the record number is the text between the last '-' and
    // "@datolino", e.g. "ab12-7@datolino" gives dash 4, at 6, substr(5, 1) = "7".
    for (const auto& [name, value] : ics.Properties(r))
        if (name == "UID") {
            const std::size_t dash = value.rfind('-'), at = value.find("@datolino");
            return std::stoul(value.substr(dash + 1, at - dash - 1));
        }
    // Without a UID the failure is recorded and SIZE_MAX comes back, which the caller's ASSERT_LT
    // against the record count then stops on.
    ADD_FAILURE() << "no UID in record " << r;
    return SIZE_MAX;
}

TEST(IcsRoundTrip, TheExportOfTheExampleReadsBackAsTheExample) {
    const test::SettingsHome settings;
    const test::CliResult exported = test::RunCommand({"export-ics", kExample});
    // Status 3 is accepted because the export still writes every record it can when it reports
    // others on stderr.
    ASSERT_TRUE(exported.status == 0 || exported.status == 3) << exported.err;

    const GermanCollator collator;
    AppointmentData data;
    CalendarState calendars;
    ReadAppointmentFile(data, kExample, collator);
    // The year list needs the calendar table loaded with the same collator as the records.
    calendars.ResetForLoad(ReadCalendarTable(data.AdminList), collator);

    const IcsCalendar ics = IcsCalendar::FromText(exported.out, "beispiel.ics");
    EXPECT_TRUE(ics.Skipped().empty());
    ASSERT_GT(ics.RecordCount(), 10u);

    // dbdatOf maps each iCalendar record to its file record, so that occurrences, which carry the
    // iCalendar index, can be compared by file record.
    std::vector<std::size_t> dbdatOf(ics.RecordCount());
    std::set<std::size_t> exportedRecords;
    for (std::size_t r = 0; r < ics.RecordCount(); ++r) {
        const std::size_t record = dbdatOf[r] = DbdatRecordOf(ics, r);
        ASSERT_LT(record, data.DatesList.size());
        exportedRecords.insert(record);
        using F = RecordField;
        const RecordFields fields(data.DatesList[record]);
        std::string note(fields[F::Notiz]);
        // The file separates lines inside a field with kSubSep; the reader gives them back as
        // '\n'.
        for (char& c : note)
            if (c == kSubSep) c = '\n';
        std::vector<std::string> names;
        SplitFields(',', fields[F::Kalender], 1000, [&](std::string_view n) { names.emplace_back(n); });
        EXPECT_EQ(ics.Subject(r), fields[F::Betreff]) << record;
        EXPECT_EQ(ics.Place(r), fields[F::Ort]) << record;
        EXPECT_EQ(ics.Category(r), fields[F::Kategorie]) << record;
        EXPECT_EQ(ics.Note(r), note) << record;
        EXPECT_EQ(ics.Calendars(r), names) << record;
        EXPECT_EQ(ics.IsTask(r), fields[F::Art] == "1") << record;
    }

    // Only records the export wrote are expected; sets per record make the order of rows and
    // repeated days on one row irrelevant.
    for (int year = 2024; year <= 2027; ++year) {
        std::map<std::size_t, std::set<DaySerial>> expected, got;
        const YearList list = BuildYearList(data.DatesList, calendars, year);
        for (int row = 0; row < list.RowCount(); ++row)
            for (const std::uint32_t record : list.Entries(row))
                if (exportedRecords.count(record)) expected[record].insert(list.DateOfRow(row).Serial());
        // Both ends of the range are days of the year, so the whole year is covered.
        for (const IcsOccurrence& o : ics.Occurrences(SerialOf(year, 1, 1), SerialOf(year, 12, 31)).list)
            got[dbdatOf[o.record]].insert(o.day);
        EXPECT_EQ(got, expected) << year;
    }
}

}  // namespace
}  // namespace datolino
