/*
 * Loads a text file into records and a lookup table, and checks texts across all files. Loading
 * keeps both forms in one shared sheet: the records serve to merge files and to name the source of
 * an error, the table to find single texts. The checks go through one list of the readable files,
 * made at its first use.
 */
#include "game/core/localization/TextFile.h"

#include "engine/assets/Content.h"
#include "engine/assets/MadeOfText.h"
#include "engine/base/Strings.h"
#include "engine/storage/FileSystem.h"

namespace greenhold {

NEEDS_CONTENT("texts/");

namespace {

// The files that can be read, and whether those are all.
struct ReadableFiles {
    std::vector<const TextFile*> Files;
    bool AreAll = true;

    ReadableFiles() {
        for (const std::string& path : Global<Content>().List(TextFile::Folder)) {
            try {
                Files.push_back(&Content::Load<TextFile>(path));
            } catch (const Error&) {
                AreAll = false;
            }
        }
    }
};

} // namespace

REGISTER(TextFile);
REGISTER_FILES(TextFile, ".csv");

bool TextFile::AnyHas(std::string_view key) {
    const auto& [files, areAll] = Global<ReadableFiles>();
    // While some file is unreadable, every key counts as present. Otherwise a key needs a text in
    // the fallback language, and a row without one does not count.
    return !areAll || std::ranges::any_of(files, [&](const TextFile* file) {
        return !file->_sheet->Texts.Find(key, TextTable::FallbackLanguage).empty();
    });
}

void TextFile::CheckContent() const {
    // The languages on offer are known only from all files together, as the row that names them
    // may be in another file than this one.
    TextTable all;
    for (const TextFile* file : Global<ReadableFiles>().Files) all.Add(file->Records());
    all.DropUnfinishedLanguages();

    // Row 0 is the header.
    for (std::size_t row = 1; row < _sheet->Records.size(); ++row) {
        const std::string_view key = Trim(_sheet->Records[row].Cells[TextTable::KeyColumn(_sheet->Records.front())]);
        for (const std::string& language : all.Languages()) {
            if (_sheet->Texts.Find(key, language).empty())
                throw DataError(_sheet->Records[row].Source, fmt::format("'{}' has no text in {}", key, language));
        }
    }
}

void TextFile::Load(const Value& value, Reader&) {
    const Value* file = value.Find("file");
    auto text = file ? Global<FileSystem>().Read(file->AsText()) : std::nullopt;
    // Reached both without a "file" entry and when that file cannot be read.
    if (!text) value.Fail("the texts cannot be read");
    const std::string& name = *value.Source.File;
    _sheet = MadeOfText<Sheet>(name, std::move(*text), [&](const std::string& csv) {
        Sheet sheet{.Records = ParseCsv(csv, name)};
        // An emptied sheet would take all its texts with it unnoticed.
        if (sheet.Records.empty()) value.Fail("there are no texts, not even the header");
        sheet.Texts.Add(sheet.Records);
        return std::make_shared<const Sheet>(std::move(sheet));
    });
}

} // namespace greenhold
