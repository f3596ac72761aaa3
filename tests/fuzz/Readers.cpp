// Feeds arbitrary bytes to the readers of outside text. Each may refuse its input, but only with its documented error.

#include <cstdint>
#include <cstdlib>

#include "engine/assets/Content.h"
#include "engine/assets/Document.h"
#include "engine/storage/Csv.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Formula.h"
#include "engine/storage/Json.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Zip.h"
#include "engine/ui/RichText.h"
#include "game/core/localization/TextTable.h"
#include "game/devtools/saves/ArchiveList.h"

namespace greenhold {
namespace {

template <class Refusal>
void MayRefuse(auto read) {
    try {
        read();
    } catch (const Refusal&) { // NOLINT(bugprone-empty-catch)
    }
}

struct Record {
    int Level = 0;
    std::vector<std::string> Tags;
    std::map<std::string, double> Scores;
    DESCRIBE(Record, (), Level, Tags, Scores);
};

// Whatever was read from a save must come back when it is written and read again. Read as records, as a save of the
// game is, it is salvaged around what does not fit, and what the records did not know goes back in where they are.
void ReadSave(std::string_view text) {
    std::optional<Value> value;
    MayRefuse<DataError>([&] { value = ParseJson(text, SaveStore::MaxValuesPerFile); });
    if (!value) return;
    const std::string written = ToJson(*value);
    if (ToJson(ParseJson(written)) != written) std::abort();

    Salvage salvage;
    Reader reader;
    reader.Salvaging = &salvage;
    std::map<std::string, std::vector<Record>> records;
    bool isRead = false;
    MayRefuse<DataError>([&] {
        Read(*value, records, reader);
        isRead = true;
    });
    if (isRead && !salvage.Path.empty()) std::abort();
    Value rewritten = ToValue(records);
    salvage.Restore(rewritten);
    ParseJson(ToJson(rewritten));
}

// Chance would never get past an archive's signatures, so the bytes are also laid over a sound one.
void ReadArchive(std::string_view bytes) {
    MayRefuse<StorageError>([&] { ReadZip(bytes); });
    // As a download from the developers' saves service is judged, before anything is unpacked.
    MayRefuse<StorageError>([&] {
        for (const std::string& name : ZipEntryNames(bytes)) IsBareFileName(name);
    });
    static const std::string Sound = PackZip(std::array{NamedBytes{"A.es3", R"({"Wood": 20})"}, NamedBytes{"B.es3"}});
    std::string damaged = Sound;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        damaged[static_cast<uint8_t>(bytes[i]) % damaged.size()] = bytes[i + 1];
    MayRefuse<StorageError>([&] { ReadZip(damaged); });
    MayRefuse<StorageError>([&] { ZipEntryNames(damaged); });
    // As the save exchange takes a download: every entry a save file by its name, then each read as one, before any
    // replaces the game's.
    for (const std::string_view archive : {bytes, std::string_view(damaged)})
        MayRefuse<StorageError>([&] {
            for (const std::string& name : ZipEntryNames(archive))
                if (!IsBareFileName(name) || !name.ends_with(SaveStore::Extension)) return;
            for (const NamedBytes& file : ReadZip(archive))
                MayRefuse<DataError>([&] { ParseJson(file.Bytes, SaveStore::MaxValuesPerFile); });
        });
}

void ReadFormula(std::string_view text) {
    const FormulaVariables variables{{"x", [] { return 3.f; }}};
    const FormulaFunctions functions{{"f", [](const std::string& name) { return static_cast<float>(name.size()); }}};
    MayRefuse<FormulaError>([&] { EvaluateFormula(text, variables, functions); });
}

// The saves service's listing: every name that it keeps is one that may be asked for and stand in the saves' folder.
void ReadArchiveListing(std::string_view answer) {
    for (const std::string& name : ReadArchiveList(answer)) {
        const bool isBlank = name.find_first_not_of(" \t\r\n") == std::string::npos;
        if (name.find(';') != std::string::npos || (!isBlank && (!IsSafeArchiveName(name) || !IsBareFileName(name))))
            std::abort();
    }
}

// Texts downloaded to replace a table of the game's, judged as they are before they are taken.
void ReadTexts(std::string_view csv) {
    MayRefuse<DataError>([&] {
        const std::vector<CsvRecord> records = ParseCsv(csv, "fuzz.csv");
        if (records.empty()) return;
        TextTable table;
        table.Add(records);
        // Every row has the header's cells once the table has taken them, the key's among them.
        const std::size_t key = TextTable::KeyColumn(records.front());
        for (const std::string& language : table.Languages())
            for (auto record = records.begin() + 1; record != records.end(); ++record)
                table.Lookup(record->Cells.at(key), language);
        table.DropUnfinishedLanguages();
    });
}

} // namespace
} // namespace greenhold

// The first byte picks the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace greenhold;
    if (size == 0) return 0;
    Globals run;
    Global<Content>().AddText("settings/palette", "{type: Palette, colours: {ink: '#101820'}}");
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 8) {
        case 0: ReadSave(text); break;
        case 1: ReadArchive(text); break;
        case 2: MayRefuse<DataError>([&] { ParseCsv(text, "fuzz.csv"); }); break;
        case 3: ParseRichText(text, 40); break;
        // Content as a modder or a bad merge might leave it, aliases that copy each other included.
        case 4: MayRefuse<DataError>([&] { ParseYaml(std::string(text), "fuzz.yaml"); }); break;
        case 5: ReadFormula(text); break;
        case 6: ReadArchiveListing(text); break;
        default: ReadTexts(text);
    }
    return 0;
}
