#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/storage/Csv.h"
#include "game/core/localization/TextTable.h"

namespace greenhold {

// One feature's texts: a comma-separated file in "texts", with a row for each key and a column for each language.
class TextFile : public Asset {
public:
    static constexpr const char* Folder = "texts";

    // For the content check. A file that cannot be read might have the key, and is reported by itself.
    static bool AnyHas(std::string_view key);

    const std::vector<CsvRecord>& Records() const { return _records; }
    // Every row must have every language that players are offered.
    void CheckContent() const override;

private:
    void Load(const Value& value, Reader& reader) override;

    std::vector<CsvRecord> _records;
    TextTable _texts;

    DESCRIBE(TextFile, (Asset));
};

} // namespace greenhold
