#include "game/core/saves/SavingNotice.h"

#include "engine/async/Waits.h"
#include "engine/storage/SaveStore.h"
#include "game/core/localization/LocalizedLabel.h"

namespace greenhold {

REGISTER(SavingNotice);

void SavingNotice::OnEnable() {
    SaveStore& store = Global<SaveStore>();
    _banner->SetActive(false);
    if (!store.EmptiedFiles().empty()) ShowStartedEmpty(store.EmptiedFiles().back());
    if (store.IsFailing()) Show(true);
    store.SavingFails.Subscribe(WhileEnabled(), [this](bool failing) { Show(failing); });
    store.FileStartsEmpty.Subscribe(WhileEnabled(), [this](const std::string& file) { ShowStartedEmpty(file); });
}

void SavingNotice::Show(bool failing) {
    _hiding.CancelWork();
    _label->SetLocalizationKey(failing ? "saving_failed" : "saving_works_again");
    _banner->SetActive(true);
    if (!failing) HideLater(WorksAgainSeconds).Within(&_hiding);
}

void SavingNotice::ShowStartedEmpty(const std::string& file) {
    _hiding.CancelWork();
    _label->ColorStr = std::filesystem::path(file).stem().string();
    _label->SetLocalizationKey("saves_started_empty");
    _banner->SetActive(true);
    HideLater(StartedEmptySeconds).Within(&_hiding);
}

Task<> SavingNotice::HideLater(float seconds) {
    // Real time: a paused game still reads it.
    co_await RealDelay(seconds);
    if (Global<SaveStore>().IsFailing()) {
        _label->SetLocalizationKey("saving_failed");
    } else {
        _banner->SetActive(false);
    }
}

} // namespace greenhold
