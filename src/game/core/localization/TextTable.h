#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Csv.h"
#include "game/core/utility/Device.h"

namespace greenhold {

// Every text of every language, as read from the files in content/texts.
class TextTable {
public:
    static constexpr std::string_view FallbackLanguage = "English";
    // The columns before this one hold the key and notes for translators.
    static constexpr std::size_t FirstLanguageColumn = 4;

    // A later text replaces an earlier one of the same language and key. Throws `DataError` for a malformed file.
    void Add(const std::vector<CsvRecord>& file);
    // A language is offered to players only once its "Language_button" has a text.
    void DropUnfinishedLanguages();

    // In the order they were first met.
    const std::vector<std::string>& Languages() const { return _languages; }
    bool HasLanguage(std::string_view language) const { return _texts.contains(language); }

    // Empty when there is no translation.
    std::string_view Find(std::string_view key, std::string_view language) const;
    // Falls back to English, and then to the key.
    std::string Lookup(std::string_view key, std::string_view language) const;

    static std::size_t KeyColumn(const CsvRecord& header);

private:
    using Texts = std::map<std::string, std::string, std::less<>>;

    std::vector<std::string> _languages;
    std::map<std::string, Texts, std::less<>> _texts;
};

// The language of a first start. It need not be one that the table has.
std::string DefaultLanguageFor(const DeviceLocale& locale, const TextTable& table);

} // namespace greenhold
