#pragma once
#include <libical/ical.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates/Date.h"

namespace datolino::test {

// An iCalendar stream as libical reads it, freed with the object.
class IcalStream {
public:
    explicit IcalStream(const std::string& text);
    ~IcalStream();
    IcalStream(const IcalStream&) = delete;
    IcalStream& operator=(const IcalStream&) = delete;

    bool Parsed() const { return root_ != nullptr; }
    // X-LIC-ERROR properties: what libical could not read.
    int ErrorCount() const;

    // The VEVENT and VTODO components, in stream order.
    std::vector<icalcomponent*> Components() const;

    // Per record number (from the UID), the days in Year on which a calendar starts the entry:
    // the occurrences libical expands from the component without RECURRENCE-ID (its DTSTART,
    // RRULE and RDATEs), each instance that an override names replaced by the override's start.
    std::map<std::size_t, std::vector<Day>> StartDays(int year) const;

private:
    icalcomponent* root_ = nullptr;
};

// The record number in a UID "HASH-N@datolino"; SIZE_MAX for any other form.
std::size_t RecordOfUid(std::string_view uid);

// The text of the first property Kind of Component, "" when it has none.
std::string PropertyText(icalcomponent* component, icalproperty_kind kind);

Day DayOf(const icaltimetype& t);

}  // namespace datolino::test
