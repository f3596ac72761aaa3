#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"

namespace greenhold {

// One row of a comma-separated text, with the line it starts on for error messages.
struct CsvRecord {
    SourceLine Source;
    std::vector<std::string> Cells;
};

// A cell in double quotes may hold commas, line breaks and doubled quotes. Blank lines and a byte order mark are
// skipped. Throws `DataError`, naming `file`, at a quote that is never closed or at text after a closing one.
std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& file);

} // namespace greenhold
