#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Describe.h"
#include "engine/base/Event.h"
#include "engine/base/Global.h"
#include "game/core/localization/TextTable.h"

namespace greenhold {

struct Font;

// Every text that the player reads, in the language that the player chose or else the device's. A text without a
// translation is shown in English, and one without English as its key. One for the run; it loads at its first use.
class LocalizationStrings {
public:
    struct LanguageEntry {
        std::string Language;
        std::string Text;
    };

    static LocalizationStrings& Instance() { return Global<LocalizationStrings>(); }
    static Event<>& OnLocalizationChanged() { return Instance()._onLocalizationChanged; }

    // A failure is logged, and the next lookup tries again.
    void Initialize();

    std::string GetLocalizedString(std::string_view key);
    std::string GetLocalizedStringForLang(std::string_view key, std::string_view language);

    const std::string& CurrentLanguage();
    // Remembered at once. An unknown language is ignored.
    void SetLanguage(std::string_view language);
    // Each language with its own name for itself, for the menu.
    std::vector<LanguageEntry> GetLangs() { return ListLanguages("Language_button_2"); }
    std::vector<LanguageEntry> GetLangsCodes() { return ListLanguages("Lang_Code"); }

    // Null when there is no such asset.
    static const Font* LoadFont(const std::string& path);

private:
    void RebuildFontFallbacks();
    std::string ChooseLanguage() const;
    std::vector<LanguageEntry> ListLanguages(std::string_view key);

    Event<> _onLocalizationChanged;
    TextTable _allLanguages;
    std::string _currentLanguage{TextTable::FallbackLanguage};
    bool _hasExtraFont = false;
    bool _initialized = false;
    bool _initializing = false;
};

// Puts the arguments in place of "{0}", "{1}" and so on; a doubled brace gives a single one.
std::string FormatText(std::string_view text, std::span<const std::string> arguments);
// The rich-text tags of a text as authored, in order: each shortest run from a '<' to the next '>'. A window whose
// label is styled so passes them as arguments after its own, which keeps the styling out of the translations.
std::vector<std::string> RichTextTagsOf(std::string_view text);

// The text of a key in the current language: `Localize("level", 5)` is "Level 5".
template <class... Args>
std::string Localize(std::string_view key, const Args&... arguments) {
    const std::string text = LocalizationStrings::Instance().GetLocalizedString(key);
    if constexpr (sizeof...(Args) == 0)
        return text;
    else
        return FormatText(text, std::array{fmt::to_string(arguments)...});
}

// A number with that many decimals, with the current language's mark between its whole part and its decimals.
std::string LocalizedDecimal(float value, int decimals);

// A text key in content. The content check reports one that no file in "texts" has.
struct TextKey {
    TextKey() = default;
    TextKey(std::string key) : Key(std::move(key)) {}
    TextKey(const char* key) : Key(key) {}

    operator std::string_view() const { return Key; }
    bool IsEmpty() const { return Key.empty(); }
    bool operator==(const TextKey&) const = default;

    void Read(const Value& value, Reader& reader);
    Value Write(Writer&) const { return Key; }

    std::string Key;
};

} // namespace greenhold
