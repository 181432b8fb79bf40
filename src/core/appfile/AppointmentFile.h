#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/LineList.h"
#include "core/text/TextBuffer.h"
#include "core/text/NameList.h"

namespace datolino {

inline constexpr std::string_view kRecordMarker = "-@Mode:Datensatz";

// What a load keeps of an appointment file.
struct AppointmentData {
    LineList DatesList;                  // the record lines; record number = index
    NameList CategoryList;               // the category lines, German order, no duplicates
    std::vector<std::string> AdminList;  // the key=value lines of the administration part
};

// Reads File into Data: the record lines after the record marker, the category and the
// administration sections of the header. Throws DatolinoError for an unreadable or empty file;
// DatesList is then empty and the other lists are as before.
void ReadAppointmentFile(AppointmentData& data, const std::filesystem::path& file,
                         const GermanCollator& collator);

// The same from text that is already UTF-8 (the file name only names it in messages).
void ReadAppointmentText(AppointmentData& data, std::string text, const std::string& file,
                         const GermanCollator& collator);
void ReadAppointmentText(AppointmentData& data, TextBuffer text, const std::string& file,
                         const GermanCollator& collator);

// The entries of the task view's category box: the first "~" field of every category line.
std::vector<std::string> CategoryBoxItems(const NameList& categories);

}  // namespace datolino
