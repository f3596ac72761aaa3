#include "game/core/localization/TextFile.h"

#include "engine/assets/Content.h"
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
    return !areAll || std::ranges::any_of(files, [&](const TextFile* file) {
        return !file->_texts.Find(key, TextTable::FallbackLanguage).empty();
    });
}

void TextFile::CheckContent() const {
    TextTable all;
    for (const TextFile* file : Global<ReadableFiles>().Files) all.Add(file->_records);
    all.DropUnfinishedLanguages();

    for (std::size_t row = 1; row < _records.size(); ++row) {
        const std::string_view key = Trim(_records[row].Cells[TextTable::KeyColumn(_records.front())]);
        for (const std::string& language : all.Languages()) {
            if (_texts.Find(key, language).empty())
                throw DataError(_records[row].Source, fmt::format("'{}' has no text in {}", key, language));
        }
    }
}

void TextFile::Load(const Value& value, Reader&) {
    const Value* file = value.Find("file");
    const auto text = file ? Global<FileSystem>().Read(file->AsText()) : std::nullopt;
    if (!text) value.Fail("the texts cannot be read");
    _records = ParseCsv(*text, *value.Source.File);
    // An emptied sheet would take all its texts with it unnoticed.
    if (_records.empty()) value.Fail("there are no texts, not even the header");
    _texts.Add(_records);
}

} // namespace greenhold
