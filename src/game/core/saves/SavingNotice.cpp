#include "game/core/saves/SavingNotice.h"

#include <array>

#include "engine/async/Waits.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/localization/LocalizedLabel.h"

namespace greenhold {

REGISTER(SavingNotice);

std::string SavedPartName(const std::string& file) {
    const std::string stem = std::filesystem::path(file).stem().string();
    const std::string key = "saves_part_" + stem;
    const std::string name = Localize(key);
    // A file that the game does not keep is named as it is, rather than by a key.
    return name == key ? stem : name;
}

void SavingNotice::OnEnable() {
    SaveStore& saves = Global<SaveStore>();
    // The device's preferences are kept apart from the game's saves, and a damaged one is told the same.
    const std::array<SaveStore*, 2> stores{&Global<Preferences>().Store(), &saves};
    _banner->SetActive(false);
    // A part that starts anew is the graver news, and is told last so that it stays.
    for (SaveStore* store : stores)
        if (!store->SetAsideFiles().empty()) ShowDamaged("saves_set_aside", store->SetAsideFiles().back());
    for (SaveStore* store : stores)
        if (!store->RestoredFiles().empty()) ShowDamaged("saves_restored", store->RestoredFiles().back());
    for (SaveStore* store : stores)
        if (!store->EmptiedFiles().empty()) ShowDamaged("saves_started_empty", store->EmptiedFiles().back());
    if (saves.IsFailing()) Show(true);
    saves.SavingFails.Subscribe(WhileEnabled(), [this](bool failing) { Show(failing); });
    for (SaveStore* store : stores) Hear(*store);
}

void SavingNotice::Hear(SaveStore& store) {
    store.FileStartsEmpty.Subscribe(WhileEnabled(),
                                    [this](const std::string& file) { ShowDamaged("saves_started_empty", file); });
    // A part that starts anew is not covered by one that was restored or set aside.
    store.FileRestored.Subscribe(WhileEnabled(), [this](const std::string& file) {
        if (!_isTellingEmptied) ShowDamaged("saves_restored", file);
    });
    store.FileSetAside.Subscribe(WhileEnabled(), [this](const std::string& file) {
        if (!_isTellingEmptied) ShowDamaged("saves_set_aside", file);
    });
}

void SavingNotice::Show(bool failing) {
    _hiding.CancelWork();
    _isTellingEmptied = false;
    _label->SetLocalizationKey(failing ? "saving_failed" : "saving_works_again");
    _banner->SetActive(true);
    if (!failing) HideLater(WorksAgainSeconds).Within(&_hiding);
}

void SavingNotice::ShowDamaged(std::string_view key, const std::string& file) {
    _hiding.CancelWork();
    _isTellingEmptied = key == "saves_started_empty";
    _label->ColorStr = SavedPartName(file);
    _label->SetLocalizationKey(std::string(key));
    _banner->SetActive(true);
    HideLater(DamagedSeconds).Within(&_hiding);
}

Task<> SavingNotice::HideLater(float seconds) {
    // Real time: a paused game still reads it.
    co_await RealDelay(seconds);
    if (Global<SaveStore>().IsFailing()) {
        _label->SetLocalizationKey("saving_failed");
    } else {
        _banner->SetActive(false);
    }
    _isTellingEmptied = false;
}

} // namespace greenhold
