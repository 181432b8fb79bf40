#pragma once
#include <string>
#include <vector>

#include "yearview/YearList.h"

namespace datolino {

// "Datensatz 12: „31.02.2010“ ist kein gültiges Datum"
std::string SkippedRecordLine(const SkippedRecord& skipped);

// One message for all records a build left out, listing at most MaxLines of them.
std::string SkippedRecordsMessage(const std::vector<SkippedRecord>& skipped, std::size_t maxLines = 20);

}  // namespace datolino
