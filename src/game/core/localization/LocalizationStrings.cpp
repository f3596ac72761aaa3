/*
 * Gathers all text files into one table, chooses a language and answers every lookup from the two.
 * The lookups call `Initialize` first, so the texts load at whichever comes first. A change of
 * language is saved, then the extra fallback font is exchanged, and then listeners are told to
 * write their texts again. The free functions below fill arguments into texts and format numbers
 * for the current language.
 */
#include "game/core/localization/LocalizationStrings.h"

#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/di/Context.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Fonts.h"
#include "game/core/localization/TextFile.h"

namespace greenhold {

NEEDS_CONTENT("settings/language-fonts");

namespace {

// Players' choices are saved under this name, so another name would forget them.
constexpr std::string_view PreferenceKey = "CurrentLanguage";

// Without a device, or when its query fails, the choice of a language goes on with a default
// locale.
DeviceLocale QueryLocale() {
    try {
        const IDevice* device = Globals::Find<IDevice>();
        return device ? device->Locale() : DeviceLocale();
    } catch (const std::exception& error) {
        Log::Warning("[Loc] The device's locale query failed: {}", error.what());
        return {};
    }
}

} // namespace

struct LanguageFonts {
    // A part of a language's name.
    std::string LangId;
    // The path of a `Font`, which is loaded only for a player of that language.
    std::string FontAsset;

    DESCRIBE(LanguageFonts, (), LangId, FontAsset);
};

struct LanguageFontsSettings : Asset {
    static constexpr auto AssetPath = "settings/language-fonts";

    // Loads every font, since in play a wrong path would show only to players of that one
    // language.
    void CheckContent() const override {
        for (const auto& row : LanguageFonts)
            if (!row.FontAsset.empty()) Content::Load<Font>(row.FontAsset);
    }

    std::vector<greenhold::LanguageFonts> LanguageFonts;

    DESCRIBE(LanguageFontsSettings, (Asset), LanguageFonts);
};
REGISTER(LanguageFontsSettings);

void LocalizationStrings::Initialize() {
    // `RebuildFontFallbacks` can raise the change event while loading is still under way. A
    // listener that then looks up a text comes back here, and `_initializing` keeps it from
    // starting a second load.
    if (_initialized || _initializing) return;
    _initializing = true;
    try {
        for (const TextFile* file : Content::LoadFolder<TextFile>(TextFile::Folder)) _allLanguages.Add(file->Records());
        // Has to wait until all files are added, as the row that names the languages may be in any
        // of them, and has to come before the choice, which is made among the languages that
        // remain.
        _allLanguages.DropUnfinishedLanguages();
        _currentLanguage = ChooseLanguage();
        RebuildFontFallbacks();
        // Set last, so that an exception anywhere above leaves it false and the next call tries
        // again.
        _initialized = true;
    } catch (const std::exception& error) {
        Log::Error("[Loc] Initialize EXCEPTION: {}", error.what());
    }
    _initializing = false;
}

std::string LocalizationStrings::GetLocalizedString(std::string_view key) {
    const std::string& language = CurrentLanguage();
    return _allLanguages.Lookup(key, language);
}

std::string LocalizationStrings::GetLocalizedStringForLang(std::string_view key, std::string_view language) {
    Initialize();
    return _allLanguages.Lookup(key, language);
}

const std::string& LocalizationStrings::CurrentLanguage() {
    Initialize();
    return _currentLanguage;
}

void LocalizationStrings::SetLanguage(std::string_view language) {
    Initialize();
    if (!_allLanguages.HasLanguage(Trim(language))) return;
    _currentLanguage = std::string(Trim(language));
    Global<Preferences>().SetString(PreferenceKey, _currentLanguage);
    Global<Preferences>().Flush();
    // Comes before the event, so that listeners write with the right font in place. It raises the
    // event itself when it sets a font, so a listener may be called twice for one change.
    RebuildFontFallbacks();
    _onLocalizationChanged.Raise();
}

const Font* LocalizationStrings::LoadFont(const std::string& path) {
    return Content::Find<Font>(path);
}

void LocalizationStrings::RebuildFontFallbacks() {
    // Removes only a fallback that was set here. Each early return below thus leaves the language
    // without an extra font.
    if (std::exchange(_hasExtraFont, false)) Global<Fonts>().SetExtraFallback(nullptr);
    const auto* settings = Content::Find<LanguageFontsSettings>(LanguageFontsSettings::AssetPath);
    if (!settings) return;
    const auto row = std::ranges::find_if(settings->LanguageFonts, [this](const LanguageFonts& each) {
        // A part of the name is enough: "Chinese" matches both "Chinese (Simplified)" and "Chinese
        // (Traditional)". The first match wins, so a narrower name must stand before a broader
        // one.
        return _currentLanguage.find(each.LangId) != std::string::npos;
    });
    if (row == settings->LanguageFonts.end() || row->FontAsset.empty()) return;

    try {
        const Font* font = LoadFont(row->FontAsset);
        if (!font) return;
        Global<Fonts>().SetExtraFallback(font);
    } catch (const Error& error) {
        return Log::Warning("[Loc] No extra font for {}: {}", _currentLanguage, error.what());
    }
    _hasExtraFont = true;
    _onLocalizationChanged.Raise();
}

// Prefers the saved name as it is, then one that differs only in case, so that "french" finds
// "French", and then the device's language. That last one is not looked for in the table; if it is
// missing there, lookups fall back to English.
std::string LocalizationStrings::ChooseLanguage() const {
    const std::string byDevice = DefaultLanguageFor(QueryLocale(), _allLanguages);
    const std::string chosen(Trim(Global<Preferences>().GetString(PreferenceKey, byDevice)));
    if (_allLanguages.HasLanguage(chosen)) return chosen;
    const auto& languages = _allLanguages.Languages();
    const auto alike = std::ranges::find(languages, ToLower(chosen), &ToLower);
    return alike == languages.end() ? byDevice : *alike;
}

std::vector<LocalizationStrings::LanguageEntry> LocalizationStrings::ListLanguages(std::string_view key) {
    Initialize();
    std::vector<LanguageEntry> entries;
    for (const std::string& language : _allLanguages.Languages())
        entries.push_back({language, _allLanguages.Lookup(key, language)});
    return entries;
}

std::vector<std::string> RichTextTagsOf(std::string_view text) {
    std::vector<std::string> tags;
    // In "a<b>x</b>" the pairs of `open` and `close` are 1 and 3, then 5 and 8. A '<' without a
    // later '>' ends the loop and gives no tag.
    for (std::size_t open = text.find('<'), close; open != text.npos && (close = text.find('>', open)) != text.npos;
         open = text.find('<', close))
        tags.emplace_back(text.substr(open, close - open + 1));
    return tags;
}

std::string LocalizedDecimal(float value, int decimals) {
    // Negative decimals count as 0, which leaves no point to replace.
    std::string text = fmt::format("{:.{}f}", value, std::max(decimals, 0));
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, Localize("decimal_separator"));
    return text;
}

std::string FormatText(std::string_view text, std::span<const std::string> arguments) {
    std::string result;
    while (!text.empty()) {
        const bool isPlaceholder = text.size() >= 3 && text[0] == '{' && text[2] == '}';
        // Anything but a placeholder becomes the largest index, and so does not pass the
        // comparison below. Only one digit is read, hence the limit of 10 there. "{1}" with a
        // single argument stays in the text as it is.
        const auto index = static_cast<std::size_t>(isPlaceholder ? text[1] - '0' : -1);
        if (index < std::min<std::size_t>(arguments.size(), 10)) {
            result += arguments[index];
            text.remove_prefix(3);
        } else {
            result += text.front();
            // "{{0}}" becomes "{0}": each doubled brace is copied once and skipped twice.
            // Arguments are not scanned again, so braces in them stay.
            text.remove_prefix(text.starts_with("{{") || text.starts_with("}}") ? 2 : 1);
        }
    }
    return result;
}

void TextKey::Read(const Value& value, Reader&) {
    Key = value.AsText();
    // Checked only during the content check; in play, a missing key is shown as it is. An empty
    // key is allowed and means no text.
    if (Global<Content>().IsChecking() && !IsEmpty() && !TextFile::AnyHas(Key))
        value.Fail("no file in {} has the key '{}'", TextFile::Folder, Key);
}

// For the project's context: loads the texts before the first scene, and lets services ask for them by injection.
class LocalizationInstaller : public Installer {
public:
    void Install(Container& container) override {
        LocalizationStrings::Instance().Initialize();
        // Injected services and callers of `Instance` share this one object, and with it the
        // language and the event.
        container.BindInstance(LocalizationStrings::Instance());
    }

    DESCRIBE(LocalizationInstaller, (Installer));
};

REGISTER(LocalizationInstaller);

} // namespace greenhold
