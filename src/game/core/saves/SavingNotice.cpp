#include "game/core/saves/SavingNotice.h"

#include "engine/async/Waits.h"
#include "engine/storage/SaveStore.h"
#include "game/core/localization/LocalizedLabel.h"

namespace greenhold {

REGISTER(SavingNotice);

void SavingNotice::OnEnable() {
    SaveStore& store = Global<SaveStore>();
    _banner->SetActive(store.IsFailing());
    if (store.IsFailing()) Show(true);
    store.SavingFails.Subscribe(WhileEnabled(), [this](bool failing) { Show(failing); });
}

void SavingNotice::Show(bool failing) {
    _hiding.CancelWork();
    _label->SetLocalizationKey(failing ? "saving_failed" : "saving_works_again");
    _banner->SetActive(true);
    if (!failing) HideLater().Within(&_hiding);
}

Task<> SavingNotice::HideLater() {
    // Real time: a paused game still reads it.
    co_await RealDelay(WorksAgainSeconds);
    _banner->SetActive(false);
}

} // namespace greenhold
