#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/dates/Date.h"
#include "core/icalendar/read/IcsDays.h"

typedef struct _icaltimezone icaltimezone;

namespace datolino {

// The time zones that the times of an opened calendar name, each known by a small number, and
// the conversions between their clock times and UTC (libical's zone data).
class IcsZones {
public:
    static constexpr std::uint32_t kFloating = 0;  // a clock time without zone: as written anywhere
    static constexpr std::uint32_t kUtc = 1;

    IcsZones() = default;
    IcsZones(IcsZones&& other) noexcept;
    IcsZones& operator=(IcsZones&& other) noexcept;
    IcsZones(const IcsZones&) = delete;
    IcsZones& operator=(const IcsZones&) = delete;
    ~IcsZones();

    // The zone that TZID names, as calendar clients read it: a zone of the tz database when
    // TZID names one ("Europe/Berlin", also behind a prefix like "/mozilla.org/20050126_1/", or
    // by its Windows name "W. Europe Standard Time"), whatever the file defines under that
    // name; else Definition, the text of the file's VTIMEZONE with that TZID (empty when the file
    // has none). A database name without area ("EST", "CET") gives way to a usable definition:
    // files use such short names for zones of their own. Nothing when neither gives a zone.
    std::optional<std::uint32_t> Resolve(std::string_view tzid, std::string_view definition);
    // What Resolve answered before for the same TZID and definition; nothing when it was not asked.
    std::optional<std::uint32_t> Find(std::string_view tzid, std::string_view definition) const;

    // Seconds since 01.01.1970 UTC of a clock time (seconds since 01.01.1970 00:00 on that
    // clock) in Zone. A time that a change to summer time skips counts with the UTC offset
    // before the change, one that the change back repeats means its first occurrence.
    std::int64_t ToUtc(std::uint32_t zone, std::int64_t clock) const;
    // The clock time in Zone at a UTC instant.
    std::int64_t ToClock(std::uint32_t zone, std::int64_t utc) const;
    // False for a clock time that a change to summer time skips in Zone.
    bool Exists(std::uint32_t zone, std::int64_t clock) const;

private:
    // The UTC offsets of one year of a zone: at its start, and each change in it. libical
    // answers one offset in about 0.2 microseconds; a year's changes, once found, answer in a
    // few nanoseconds, which counts where every day of a long series is placed.
    struct Change {
        std::int64_t utc;
        std::int32_t offset;  // from this instant on
    };
    struct YearOffsets {
        std::int32_t atStart = 0;
        std::vector<Change> changes;
    };
    struct Zone {
        icaltimezone* zone = nullptr;
        bool owned = false;
        std::unordered_map<int, YearOffsets> years;  // filled as years are asked for
    };

    std::int32_t OffsetAt(std::uint32_t zone, std::int64_t utc) const;
    std::uint32_t Add(icaltimezone* zone, bool owned);
    void Release() noexcept;

    // The database's answer for a TZID: its zone, and whether the name has no area.
    struct Known {
        std::optional<std::uint32_t> zone;
        bool bare = false;
    };
    const Known& DatabaseZone(std::string_view tzid);
    std::optional<std::uint32_t> Choose(const Known& known, std::string_view definition,
                                        const std::optional<std::uint32_t>& defined) const;

    // Looked up by the views of the text, without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename Value>
    using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

    mutable std::vector<Zone> zones_;  // [zone - 2]; the offsets are a cache
    TextMap<std::optional<std::uint32_t>> byDefinition_;  // the same VTIMEZONE text in many files
    TextMap<Known> byName_;
};

// The local day and minute of the day (TZ, else the system's zone) of a UTC instant.
struct LocalTime {
    DaySerial day;
    int minute;
};
LocalTime ToLocalTime(std::int64_t utc);

}  // namespace datolino
