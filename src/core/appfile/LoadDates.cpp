#include "core/appfile/LoadDates.h"

#include "core/text/Error.h"

namespace datolino {

void LoadDates(AppointmentData& data, CalendarState& calendars, const std::filesystem::path& file,
               const GermanCollator& collator) {
    ReadAppointmentFile(data, file, collator);
    try {
        calendars.ResetForLoad(data.AdminList, collator);
    } catch (const DatolinoError& e) {
        data.DatesList.Clear();
        throw DatolinoError("Die Datei „" + file.string() + "“ kann nicht angezeigt werden. " + e.what());
    }
}

}  // namespace datolino
