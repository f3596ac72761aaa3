#pragma once

#include <memory>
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

    const std::vector<CsvRecord>& Records() const { return _sheet->Records; }
    // Every row must have every language that players are offered.
    void CheckContent() const override;

private:
    void Load(const Value& value, Reader& reader) override;

    struct Sheet {
        std::vector<CsvRecord> Records;
        TextTable Texts;
    };

    // The same for every game of the process while the file's text stays the same.
    std::shared_ptr<const Sheet> _sheet;

    DESCRIBE(TextFile, (Asset));
};

} // namespace greenhold
