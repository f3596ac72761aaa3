/*
 * Covers localized texts, from CSV tables and the choice of a language to labels, fonts, painted
 * signs and the download of sheets, and after that analytics, consent and formulas. The language
 * is switched through the shared LocalizationStrings instance, which announces the change, and
 * enabled labels and signs follow it. The analytics tests run on local services that write each
 * call into one common record, so a test can check both who received an event and in which order.
 */
#include "engine/render/Material.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Text.h"
#include "game/core/ads/AdServices.h"
#include "game/core/ads/Consent.h"
#include "game/core/analytics/AnalyticsStartup.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/formulas/Calculator.h"
#include "game/core/localization/LocalizationLoader.h"
#include "game/core/localization/LocalizationStrings.h"
#include "platform/DataDirectory.h"
#include "platform/LocalServices.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAre;

constexpr const char* Spanish = "Spanish (Latin Americas)";

class Texts : public EngineTest {};

TEST_F(Texts, LookupsFallBackAndTheDeviceChoosesTheFirstLanguage) {
    TextTable table;
    // The key stands in the first column and the languages begin at the fifth. Draft has an empty
    // Language_button cell, so it counts as unfinished and is dropped. Headings, keys and texts
    // are trimmed, which makes " yes " a second row for yes, and the later row wins: French gives
    // Oui, not Non.
    table.Add(
        ParseCsv("Key,a,b,c,English, French ,Draft\n"
                 "Language_button,,,,x,x,\nLang_Code,,,,en,fr,de\n"
                 "yes,,,,Yes,Non,\n yes ,,,,Yes, Oui ,\nno,,,,No,,\nblank,,,,,,\n",
                 "t.csv"));
    table.DropUnfinishedLanguages();
    EXPECT_THAT(table.Languages(), ElementsAre("English", "French"));
    // A text missing in French is taken from English, as for no. A key without any text, or
    // without a row, comes back as the key itself.
    for (const auto& [key, text] : {std::pair{"yes", "Oui"}, {"no", "No"}, {"blank", "blank"}, {"absent", "absent"}})
        EXPECT_EQ(table.Lookup(key, "French"), text);

    // fr_CA finds French although the table knows only the code fr. German ends in English because
    // the one column with the code de was dropped. Spanish, Portuguese and Chinese are not in the
    // table at all, so those answers depend on the region: es_MX gives the Latin American variant,
    // while es_ES falls back to English.
    const std::pair<DeviceLocale, const char*> devices[] = {
        {{"FR", "fr_CA"}, "French"},
        {{"de", "de_DE"}, "English"},
        {{"es", "es_MX"}, Spanish},
        {{"es", "es_ES"}, "English"},
        {{"", ""}, "English"},
        {{"pt", "pt_BR"}, "Portuguese (Brazil)"},
        {{"zh", "zh_TW"}, "Chinese (Traditional)"},
    };
    for (const auto& [locale, language] : devices) EXPECT_EQ(DefaultLanguageFor(locale, table), language);
}

TEST_F(Texts, LabelsFollowTheChosenLanguageWhileEnabledAndTheChoiceIsKept) {
    Global<Preferences>().SetString("CurrentLanguage", "english");
    ProvideLocalServices({"es", "es_ES"});
    Object& label = Spawn(
        "{Text: {}, LocalizedLabel: {localizationKey: ads_break_reward_in, colorStr: 5, additionalMultiplier: x2}}");
    // This label is active long enough to receive its English text and is then disabled, so it
    // misses the change to Spanish and catches up only when it is enabled. It has no value to fill
    // in, so {0} stays visible.
    Object& hidden = Spawn("{Text: {}, LocalizedLabel3D: {localizationKey: ads_break_reward_in}}");
    hidden.SetActive(false);
    EXPECT_EQ(label.Require<Text>().GetText(), "Reward in 5s x2");

    LocalizationStrings::Instance().SetLanguage(Spanish);
    // An unknown name is ignored and the language chosen before it stays.
    LocalizationStrings::Instance().SetLanguage("Unknown");
    EXPECT_EQ(label.Require<Text>().GetText(), "Recompensa en 5 s x2");
    EXPECT_EQ(hidden.Require<Text>().GetText(), "Reward in {0}s");
    hidden.SetActive(true);
    EXPECT_EQ(hidden.Require<Text>().GetText(), "Recompensa en {0} s");
    // A freshly constructed object finds the choice again, so it must have been kept outside the
    // instance that made it.
    EXPECT_EQ(LocalizationStrings().CurrentLanguage(), Spanish);
    // Doubled braces stand for one brace. A placeholder without a matching argument, here {1} with
    // a single argument, and a brace that is never closed are left as they are.
    EXPECT_EQ(FormatText("{{0}} {0} {1} {", std::array<std::string, 1>{"a"}), "{0} a {1} {");
}

TEST_F(Texts, ALanguageBringsItsExtraFontAndABrokenOneChangesNothing) {
    Content& content = Global<Content>();
    // The test needs this font file on the machine, because it holds a character that the fonts
    // loaded at the start lack.
    content.AddText("fonts/mono", "{type: Font, file: /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf}");
    content.AddText("fonts/lost", "{type: Font, file: /nowhere.ttf}");
    // The entry with the langId Latin is the one that choosing Spanish brings in. The entry for
    // English points to a file that does not exist.
    content.AddText("settings/language-fonts",
                    "{type: LanguageFontsSettings, languageFonts: [{langId: Latin, fontAsset: fonts/mono}, "
                    "{langId: English, fontAsset: fonts/lost}]}");
    // Index 0 is the glyph for a missing character, so any other index means that a loaded font
    // can draw U+1D670, the monospace capital A.
    const auto hasTypewriterA = [] { return Global<Fonts>().Find(U'\U0001D670', FontWeight::Bold).Index != 0; };
    Scope listener;
    int changes = 0;
    LocalizationStrings::OnLocalizationChanged().Subscribe(&listener, [&] { ++changes; });
    EXPECT_FALSE(hasTypewriterA());

    LocalizationStrings::Instance().SetLanguage(Spanish);
    EXPECT_TRUE(hasTypewriterA());
    EXPECT_EQ(changes, 2);
    // Leaving Spanish takes its font away again. The font for English can't be loaded, yet the
    // change still goes through and listeners hear of it once, which moves the running count from
    // 2 to 3.
    LocalizationStrings::Instance().SetLanguage("English");
    EXPECT_FALSE(hasTypewriterA());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(LocalizationStrings::LoadFont("fonts/absent"), nullptr);
}

TEST_F(Texts, ADecimalNumberTakesTheLanguagesMark) {
    Global<Preferences>().SetString("CurrentLanguage", "english");
    ProvideLocalServices({"en", "en_US"});
    EXPECT_EQ(LocalizedDecimal(10.66f, 1), "10.7");
    // The number of digits is fixed: 100 keeps its zero as 100.0, and with no digits the mark
    // disappears as well, in either language.
    EXPECT_EQ(LocalizedDecimal(100, 1), "100.0");
    EXPECT_EQ(LocalizedDecimal(3.4f, 0), "3");
    LocalizationStrings::Instance().SetLanguage(Spanish);
    EXPECT_EQ(LocalizedDecimal(10.66f, 1), "10,7");
    EXPECT_EQ(LocalizedDecimal(3.4f, 0), "3");
}

TEST_F(Texts, APaintedTextReleasesItsEarlierPicture) {
    Global<Content>().AddText("sign", "type: Material");
    Global<Content>().AddText("templates/bubble",
                              "{Canvas: {mode: World}, Text: {}, LocalizationBubbleTemplate: {label: .}}");
    Object& sign = Spawn(R"(
LocalizedMaterial: {localizationBubbleTemplate: templates/bubble, layerMask: UI, localizationKey: ads_watch,
                    material: sign, textCamera: Eye}
children: {Eye: {Camera: {}}})");
    // This is the loaded material that the sign paints on, not one of the test's own, so its
    // parameters show what the sign does.
    const ShaderParameters& parameters = Content::Load<Material>("sign").Parameters;
    // Held weakly, so that the test does not keep the picture alive itself. If anything still
    // owned the first picture after the repaints, expired would stay false.
    const std::weak_ptr<const Texture> first = parameters.FindTexture(parameter::BaseMap);
    ASSERT_FALSE(first.expired());
    for (const char* language : {Spanish, "English"}) LocalizationStrings::Instance().SetLanguage(language);
    EXPECT_TRUE(first.expired());
    // A disabled sign takes its picture out of the material, since others could go on using the
    // material.
    sign.SetActive(false);
    EXPECT_EQ(parameters.FindTexture(parameter::BaseMap), nullptr);
}

TEST_F(Texts, TheContentCheckNamesUnknownKeysAndMissingTranslations) {
    const TemporaryDirectory scratch;
    const std::filesystem::path folder = scratch.Path() / "content";
    Global<FileSystem>().Replace(folder / "texts/a.csv", "Key,,,,English,French\nLanguage_button,,,,x,x\nno,,,,No,\n");
    Global<FileSystem>().Replace(folder / "templates/a.yaml", "Text: {}\nLocalizedLabel: {localizationKey: yes_}\n");
    Global<Content>().Open(folder);
    EXPECT_THAT(Global<Content>().CheckAll(),
                UnorderedElementsAre(HasSubstr("texts/a.csv:3: 'no' has no text in French"),
                                     HasSubstr("templates/a.yaml:2: no file in texts has the key 'yes_'")));
}

TEST_F(Texts, ASheetThatFailsToDownloadKeepsItsEarlierFile) {
    // Tells the sheets apart by the end of the address: the one with gid=1 succeeds and any other
    // gets a 404.
    struct Fetcher : IFetcher, Scope {
        Task<Response> Get(std::string address) override {
            co_return address.ends_with("gid=1") ? Response{Outcome::Success, "Key,,,,English\nLanguage_button,,,,x\n"}
                                                 : Response{Outcome::HttpError, "404"};
        }
    } fetcher;
    const TemporaryDirectory folder;
    Global<FileSystem>().Replace(folder.Path() / "2.csv", "old");
    Global<Content>().AddText("sheets", "{type: LocalizationLoader, sheets: [1, 2]}");
    // One failed sheet makes the whole call return false, but the sheets are handled one by one,
    // so the first is still written. The fetcher answers without suspending, so the result is
    // there without a frame having to pass.
    EXPECT_FALSE(
        Content::Load<LocalizationLoader>("sheets").DownloadAndSaveAllSheetsAsync(&fetcher, folder.Path()).Result());
    EXPECT_EQ(Global<FileSystem>().Read(folder.Path() / "1.csv"), "Key,,,,English\nLanguage_button,,,,x\n");
    EXPECT_EQ(Global<FileSystem>().Read(folder.Path() / "2.csv"), "old");
    EXPECT_THAT(TakeErrors(), ElementsAre("export?format=csv&gid=2: HTTP Error: 404"));
}

// A reply that is not the sheet, or only part of it, leaves the texts as they were and the tool fails.
TEST_F(Texts, ADownloadThatIsNoSheetOrLosesTextsIsRefused) {
    // Reports success for whatever Body holds, so a refusal has to come from looking at the
    // content and not from the outcome of the request.
    struct Fetcher : IFetcher, Scope {
        std::string Body;
        Task<Response> Get(std::string) override { co_return Response{Outcome::Success, Body}; }
    } fetcher;
    const std::string old = "Key,,,,English,French\nLanguage_button,,,,English,Français\nyes,,,,Yes,Oui\n";
    // Each reply goes with a part of the reason given for refusing it. The sign-in page contains a
    // comma and would pass for a row of two cells, so the heading is what gives it away. The
    // picture is built with its length, 16, because it contains zero bytes at which a plain string
    // would end. Two replies are well formed but lose something the old file has: the row yes or
    // the column French. The last is one byte over the limit.
    const struct {
        std::string Body;
        std::string Said;
    } replies[] = {
        {"<!DOCTYPE html><html><body>Sign in, to continue</body></html>", "no column is headed \"Key\""},
        {"Key,,,,English,French\nyes,,,,\"Yes,Oui\n", "a quote is never closed"},
        {"Key,,,,English,French\nLanguage_button,,,,English\nyes,,,,Yes,Oui\n", "5 cells under 6 headers"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is not text"},
        {std::string("Key,,,,English\n\xff\xfe,,,,x\n"), "is not text"},
        {"", "is empty"},
        {"Key,a,b,c\nyes,,,\n", "has no column for a language"},
        {"Key,,,,English,French\nLanguage_button,,,,English,Français\n", "has no row for 'yes'"},
        {"Key,,,,English\nLanguage_button,,,,English\nyes,,,,Yes\n", "has no column for French"},
        {std::string(LocalizationLoader::MostBytes + 1, 'x'), "is over"},
    };
    const TemporaryDirectory folder;
    Global<Content>().AddText("sheets", "{type: LocalizationLoader, sheets: [texts]}");
    auto& loader = Content::Load<LocalizationLoader>("sheets");
    for (const auto& [body, said] : replies) {
        // Cut to 40 characters, because the longest reply would flood the output of a failure.
        SCOPED_TRACE(body.substr(0, 40));
        // Written anew for each reply, so that every case starts from the same file, even if an
        // earlier case replaced it.
        Global<FileSystem>().Replace(folder.Path() / "texts.csv", old);
        fetcher.Body = body;
        EXPECT_FALSE(loader.DownloadAndSaveAllSheetsAsync(&fetcher, folder.Path()).Result());
        EXPECT_EQ(Global<FileSystem>().Read(folder.Path() / "texts.csv"), old);
        EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("texts.csv: kept as it was"), HasSubstr(said))));
    }

    // A sheet may gain rows and languages.
    fetcher.Body = old + "no,,,,No,Non\n";
    EXPECT_TRUE(loader.DownloadAndSaveAllSheetsAsync(&fetcher, folder.Path()).Result());
    EXPECT_EQ(Global<FileSystem>().Read(folder.Path() / "texts.csv"), fetcher.Body);
}

class Analytics : public EngineTest {
protected:
    Analytics() { ProvideLocalServices(); }

    // The lines in the order of sending, each beginning with the name of the service that received
    // it.
    static const std::deque<std::string>& Recorded() { return Global<AnalyticsRecord>().Lines(); }
};

TEST_F(Analytics, EachEventGoesToItsOwnServices) {
    CustomEvents::ConstructionFinished("A", 95);
    CustomEvents::IAPPurchaseSuccess("gems", "EUR", 4.99f);
    CustomEvents::SendAdRevenueReceived({.AdType = "Rewarded", .Revenue = 0.5});
    EXPECT_THAT(Logged, Contains("Send: craft_finish; name=A, time=95"));
    // The whole list is compared in order, so a recipient too many fails as well as one too few.
    // The finished construction goes to three services, the purchase to analytics only and the ad
    // revenue to the platform only. Fields not set for the ad are still written: an empty network
    // name and location, and USD as the currency.
    EXPECT_THAT(Recorded(),
                ElementsAre("analytics: craft_finish: name=A, time=95", "attribution: craft_finish: name=A, time=95",
                            "platform: craft_finish: name=A, time=95",
                            "analytics: iap_purchase_success: product_id=gems, currency=EUR, price=4.99",
                            "platform: ad_impression: adUnitIdentifier=Rewarded, currency=USD, networkName=, "
                            "value=0.5, location="));
}

TEST_F(Analytics, AttributionReportsThePlayDayAndErrorsReachTheCrashReporter) {
    Spawn("AttributionStarter: {devKey: secret}");
    // Only one starter may remain: the second is gone after two frames, and the first goes on to
    // report the play day.
    const Ref<Object> second = Spawn("AttributionStarter: {}");
    CrashReportingService().Initialize();
    Step(2);
    EXPECT_FALSE(second);
    EXPECT_THAT(Recorded(), Contains("analytics: play_day: 0"));
    EXPECT_THAT(Recorded(), Contains(HasSubstr("network=organic, campaign=unknown")));
    EXPECT_THAT(Logged, Not(Contains(HasSubstr("secret"))));

    Log::Warning("only a warning");
    // There is no 30 February, so reading the install time fails. That error must reach the crash
    // reporter, while the warning logged before it must not.
    Outside<IAttribution>().ConversionDataReceived.Raise(R"({"install_time": "2021-02-30"})");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("invalid format")));
    // The message, a line break, and the stack that raised it.
    EXPECT_THAT(Recorded(), Contains(AllOf(HasSubstr("crashes: exception: [Attribution] The install time"),
                                           HasSubstr("format\n"), HasSubstr("AttributionStarter::"))));
    EXPECT_THAT(Recorded(), Not(Contains(HasSubstr("only a warning"))));
}

TEST_F(Analytics, AConsentFailureStillLetsTheGameGoOn) {
    Object& loading = Spawn("{Context: {}, CoreRunStateInstaller: {}, MediatorConsent: {}}");
    auto& step = loading.Require<MediatorConsent>();
    step.RunProcess();
    EXPECT_FALSE(step.IsReady());
    // A failure to reach the consent service counts as an answer: the step becomes ready and the
    // privacy state says that consent is finished. Otherwise whatever waits for this step could
    // not go on.
    Outside<IConsentManager>().InfoUpdateFailed.Raise("InternalError");
    EXPECT_TRUE(step.IsReady() &&
                loading.Require<Context>().GetContainer().Resolve<PrivacyState>().IsConsentFinished());
    EXPECT_THAT(Logged, Contains(HasSubstr("proceeding without consent")));
}

TEST(Calculator, ReadsCurrentValuesFromTheLaterProvider) {
    // Offers x as a function that reads the field, not as a value. It captures this, so a provider
    // has to outlive the calculator, which the order of the declarations here ensures.
    struct Provider : IVariablesProvider {
        FormulaVariables AddVariables() override {
            return {{"x", [this] { return X; }}};
        }
        float X = 1;
    } earlier, later;
    Calculator calculator;
    calculator.Inject({&earlier, &later}, {});
    // Changed after Inject, and still the formula sees it. Both providers offer x and the later
    // one wins: 3 * 100 = 300, where the earlier one would give 100.
    later.X = 3;
    EXPECT_EQ(calculator.GetValue("x*100"), 300);
}

} // namespace
} // namespace greenhold
