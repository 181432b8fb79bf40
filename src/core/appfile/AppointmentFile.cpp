/*
 * Splits a .dbdat appointment file into its header and its record lines. The header runs from the
 * second line up to the record marker and is divided into sections by "-@Mode:" lines; only the
 * category and administration sections are kept, the other marked lists are passed over.
 * Categories are gathered as views into the lines and handed to CategoryList before the header
 * lines are dropped, leaving DatesList with only the record lines.
 */
#include "core/appfile/AppointmentFile.h"

#include <array>

#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "core/text/TextFile.h"

namespace datolino {
namespace {

enum class Section { None, Categories, Admin, Ignored, Records };

Section MarkerSection(std::string_view line) {
    struct Marker {
        std::string_view text;
        Section section;
    };
    static constexpr std::array<Marker, 8> kMarkers = {{
        {"-@Mode:Kategorien", Section::Categories},
        {"-@Mode:Verwaltung", Section::Admin},
        {"-@Mode:Betreffliste_Termin", Section::Ignored},
        {"-@Mode:Betreffliste_Aufgabe", Section::Ignored},
        {"-@Mode:Ortliste", Section::Ignored},
        {"-@Mode:Projektliste", Section::Ignored},
        {"-@Mode:Zeitbereichliste", Section::Ignored},
        {kRecordMarker, Section::Records},
    }};
    // An unknown "-@Mode:" line counts as None, so it is handled like any content line of the
    // current section.
    if (!line.starts_with("-@Mode:")) return Section::None;
    for (const Marker& m : kMarkers)
        if (line == m.text) return m.section;
    return Section::None;
}

}  // namespace

void ReadAppointmentFile(AppointmentData& data, const std::filesystem::path& file,
                         const GermanCollator& collator) {
    // Cleared first, so when reading the file throws, DatesList is already empty while the other
    // lists keep their former content.
    data.DatesList.Clear();
    ReadAppointmentText(data, ReadFileUtf8Buffer(file), file.string(), collator);
}

void ReadAppointmentText(AppointmentData& data, std::string text, const std::string& file,
                         const GermanCollator& collator) {
    ReadAppointmentText(data, TextBuffer(std::move(text)), file, collator);
}

void ReadAppointmentText(AppointmentData& data, TextBuffer text, const std::string& file,
                         const GermanCollator& collator) {
    LineList& lines = data.DatesList;
    lines.Clear();
    lines.Assign(std::move(text));
    // Throws before AdminList and CategoryList are touched, so after an empty text they keep what
    // they held.
    if (lines.empty()) throw DatolinoError("Die Datei „" + file + "“ ist leer.");

    data.AdminList.clear();
    std::vector<std::string_view> categories;
    Section current = Section::None;
    std::size_t walked = lines.size();  // without a record marker every line is header
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const Section marker = MarkerSection(line);
        if (marker == Section::Records) {
            walked = i + 1;
            break;
        }
        if (marker != Section::None) {
            current = marker;
        } else if (current == Section::Categories) {
            categories.push_back(line);
        } else if (current == Section::Admin) {
            data.AdminList.emplace_back(line);
        }
    }
    // Lines before the first marker and lines of ignored sections have been passed over without
    // being stored.
    data.CategoryList.Assign(categories, collator);
    lines.DropFront(walked);
}

std::vector<std::string> CategoryBoxItems(const NameList& categories) {
    std::vector<std::string> items;
    items.reserve(categories.size());
    // One item per category, in CategoryList's order, so an index into the box is an index into
    // CategoryList.
    for (std::size_t i = 0; i < categories.size(); ++i) items.emplace_back(GetField('~', categories[i], 1));
    return items;
}

}  // namespace datolino
