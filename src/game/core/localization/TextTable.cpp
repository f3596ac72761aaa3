/*
 * Merges the rows of text files into one map for each language, and picks the language that suits
 * a device. Names, keys and texts are trimmed on the way in, so lookups must use trimmed ones. An
 * empty text counts as a missing one, which lets a lookup go on to the fallback language and then
 * to the key itself.
 */
#include "game/core/localization/TextTable.h"

#include "engine/base/Strings.h"

namespace greenhold {

void TextTable::Add(const std::vector<CsvRecord>& file) {
    if (file.empty()) return;
    const std::vector<std::string>& header = file.front().Cells;
    const std::size_t keyColumn = KeyColumn(file.front());
    for (auto record = file.begin() + 1; record != file.end(); ++record) {
        if (record->Cells.size() != header.size()) {
            throw DataError(record->Source,
                            fmt::format("{} cells under {} headers", record->Cells.size(), header.size()));
        }
        for (std::size_t column = FirstLanguageColumn; column < header.size(); ++column) {
            // A language is listed once, at its first row, however many files have a column for
            // it.
            const auto [texts, isNew] = _texts.try_emplace(std::string(Trim(header[column])));
            if (isNew) _languages.push_back(texts->first);
            // A key that comes again replaces the earlier text, even with an empty one.
            texts->second[std::string(Trim(record->Cells[keyColumn]))] = Trim(record->Cells[column]);
        }
    }
}

void TextTable::DropUnfinishedLanguages() {
    std::erase_if(_languages, [this](const std::string& language) {
        // `erase` runs only for a language without that text, and removes its texts along with its
        // name.
        return Find("Language_button", language).empty() && _texts.erase(language) > 0;
    });
}

std::string_view TextTable::Find(std::string_view key, std::string_view language) const {
    const auto texts = _texts.find(language);
    if (texts == _texts.end()) return {};
    const auto text = texts->second.find(key);
    return text == texts->second.end() ? std::string_view() : text->second;
}

std::string TextTable::Lookup(std::string_view key, std::string_view language) const {
    for (const std::string_view source : {language, FallbackLanguage}) {
        if (const std::string_view text = Find(key, source); !text.empty()) return std::string(text);
    }
    return std::string(key);
}

std::size_t TextTable::KeyColumn(const CsvRecord& header) {
    for (std::size_t column = 0; column < header.Cells.size(); ++column) {
        if (Trim(header.Cells[column]) == "Key") return column;
    }
    throw DataError(header.Source, "no column is headed \"Key\"");
}

std::string DefaultLanguageFor(const DeviceLocale& locale, const TextTable& table) {
    const std::string code = ToLower(locale.LanguageCode);
    const std::string& identifier = locale.Identifier;
    // "zh-hant" gives "zh"; a code without a hyphen stays whole.
    const std::string spoken = code.substr(0, code.find('-'));

    // "es" with "es_MX" ends here, while "es" with "es_ES" goes on to the table's codes.
    if (code == "es-419" || (spoken == "es" && identifier != "es_ES")) return "Spanish (Latin Americas)";
    if (spoken == "pt") return identifier == "pt_BR" ? "Portuguese (Brazil)" : "Portuguese (Portugal)";
    if (spoken == "zh") {
        const bool traditional =
            code == "zh-hant" || identifier == "zh_TW" || identifier == "zh_HK" || identifier == "zh_MO";
        return traditional ? "Chinese (Traditional)" : "Chinese (Simplified)";
    }
    if (spoken == "ja") return "Japanese";

    // Labels cannot be set from right to left.
    if (!code.empty() && code != "he" && code != "ar") {
        for (const std::string& language : table.Languages()) {
            // The whole code is compared in lower case, so "fr-ca" does not match a language whose
            // code is "fr".
            if (table.Lookup("Lang_Code", language) == code) return language;
        }
    }
    return std::string(TextTable::FallbackLanguage);
}

} // namespace greenhold
