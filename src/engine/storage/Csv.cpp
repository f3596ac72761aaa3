/*
 * Parses comma-separated text in one pass, each step taking what it recognises off the front of
 * the remaining view. The line number moves only in SkipLineBreak, so a break inside quotes has to
 * go through it too, or later errors would name the wrong line.
 */
#include "engine/storage/Csv.h"

#include <algorithm>

namespace greenhold {
namespace {

// Consumes a text from the front, counting the lines it passes.
class CsvReader {
public:
    CsvReader(std::string_view text, const std::string& file)
        : _rest(text), _at{std::make_shared<std::string>(file), 1} {
        Skip("\xEF\xBB\xBF");
    }

    std::vector<CsvRecord> ReadAll() {
        std::vector<CsvRecord> records;
        while (!_rest.empty()) {
            if (!SkipLineBreak()) records.push_back(ReadRecord());
        }
        return records;
    }

private:
    CsvRecord ReadRecord() {
        CsvRecord record{.Source = _at};
        // A comma promises another cell, so "a," gives two cells, the second one empty.
        do {
            record.Cells.push_back(Skip("\"") ? ReadQuotedCell() : ReadPlainCell());
        } while (Skip(","));
        // A plain cell stops only at a comma, a line break or the end, so other text here can only
        // follow a quoted one.
        if (!_rest.empty() && !SkipLineBreak()) throw DataError(_at, "text after a closing quote");
        return record;
    }

    std::string ReadPlainCell() {
        std::string cell(_rest.substr(0, std::min(_rest.find_first_of(",\r\n"), _rest.size())));
        _rest.remove_prefix(cell.size());
        return cell;
    }

    std::string ReadQuotedCell() {
        const SourceLine opening = _at;
        std::string cell;
        while (!_rest.empty()) {
            // The doubled quote is tested first, or its first half would close the cell. The input
            // "a""b" gives a"b.
            if (Skip("\"\"")) {
                cell += '"';
            } else if (Skip("\"")) {
                return cell;
            } else if (SkipLineBreak()) {
                cell += '\n';
            } else {
                cell += _rest.front();
                _rest.remove_prefix(1);
            }
        }
        throw DataError(opening, "a quote is never closed");
    }

    bool SkipLineBreak() {
        // The pair is tested first, so that it counts as one line and not two.
        if (!Skip("\r\n") && !Skip("\n") && !Skip("\r")) return false;
        ++_at.Line;
        return true;
    }

    bool Skip(std::string_view prefix) {
        if (!_rest.starts_with(prefix)) return false;
        _rest.remove_prefix(prefix.size());
        return true;
    }

    std::string_view _rest;
    SourceLine _at;
};

} // namespace

std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& file) {
    return CsvReader(text, file).ReadAll();
}

} // namespace greenhold
