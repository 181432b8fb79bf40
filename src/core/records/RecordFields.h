#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace datolino {

// The 52 fields of a record line by name, each numbered as the line counts it (from 1). The
// names are those of the Appointment members they fill.
enum class RecordField : int {
    Feld1 = 1, Art, Datum, ZeitVon, ZeitBis, Feld6, Feld7, Feld8, Feld9, Betreff, Notiz, Kategorie, Feld13,
    Feld14, Erledigt, Wiederholung, Intervall, EndetAm, Feld19, Feld20, Feld21, Ort, Feld23, Ganztags, Feld25,
    Feld26, Feld27, Feld28, Feld29, Feld30, Feld31, Feld32, Feld33, Feld34, Feld35, Kalender, EndDatum, Feld38,
    Feld39, Feld40, Feld41, Feld42, Feld43, Feld44, Feld45, Feld46, Feld47, Feld48, Feld49, Feld50, Feld51,
    Feld52,
};
inline constexpr int kRecordFieldCount = 52;

constexpr int FieldNumber(RecordField f) { return static_cast<int>(f); }
static_assert(FieldNumber(RecordField::Art) == 2 && FieldNumber(RecordField::Betreff) == 10 &&
              FieldNumber(RecordField::Erledigt) == 15 && FieldNumber(RecordField::Ort) == 22 &&
              FieldNumber(RecordField::Ganztags) == 24 && FieldNumber(RecordField::Kalender) == 36 &&
              FieldNumber(RecordField::EndDatum) == 37 && FieldNumber(RecordField::Feld52) == kRecordFieldCount);

// The fields of one record line, found in one pass over the line and only as far as asked: a
// list that reads the date and repeat kind of every record reads the fields behind them only of
// the records it may list. Reads every field as GetField with chr(1) would.
class RecordFields {
public:
    RecordFields() = default;
    explicit RecordFields(std::string_view line, RecordField need = RecordField::Feld52) { Scan(line, need); }

    // Starts on Line and finds its fields up to Need.
    void Scan(std::string_view line, RecordField need = RecordField::Feld52) {
        line_ = line;
        count_ = 0;
        pos_ = 0;
        ScanTo(need);
    }
    // Goes on along the same line up to field Need.
    void ScanTo(RecordField need);

    // A field up to the Need scanned to: "" when the line has no such field.
    std::string_view operator[](RecordField f) const {
        const int n = FieldNumber(f);
        if (n - 1 > count_) return {};
        const std::size_t begin = n == 1 ? 0 : sep_[static_cast<std::size_t>(n - 2)] + 1;
        const std::size_t end = n <= count_ ? sep_[static_cast<std::size_t>(n - 1)] : line_.size();
        return line_.substr(begin, end - begin);
    }

    std::string_view Line() const { return line_; }

private:
    static constexpr int kBlock = 64;  // the most bytes looked at in one step

    std::string_view line_;
    std::size_t pos_ = 0;  // where the scan goes on
    int count_ = 0;        // separators found so far
    // Their offsets, one block's worth spare; only the first Count are ever read, so the array is
    // left unset for the many short-lived readers.
    std::array<std::uint32_t, kRecordFieldCount + kBlock> sep_;
};

// One field of a record line, for a reader that needs no more than that.
std::string_view RecordFieldOf(std::string_view line, RecordField f);

// Art read as a whole number (0 when it is none) is 1: the record is a task.
bool IsTaskKind(std::string_view art);

// Erledigt is exactly "1": the task is done.
inline bool IsDoneFlag(std::string_view erledigt) { return erledigt == "1"; }

}  // namespace datolino
