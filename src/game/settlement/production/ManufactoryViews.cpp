/*
 * Shows a mill's state in the scene: which props and signs stand in its yard, an effect restarted
 * by animation events, and a storage drawn as stacks. `SawmillStorageView` redraws from the
 * storage's count at the start and upon each change, so its stacks hold no count of their own.
 */
#include "game/settlement/production/ManufactoryViews.h"

#include "engine/scene/Object.h"
#include "game/economy/supplies/Storage.h"
#include "game/economy/supplies/SupplyView.h"

namespace greenhold::settlement {

void ManufactoryBuildingsView::SetLevel(int level) {
    // Once all the slots are open no clutter is left to show, and 0 hides every prop.
    SetItems(_propsPerLevel, level < MostBenches ? level : 0);
    SetItems(_signsPerLevel, level);
}

void ManufactoryBuildingsView::Validate() const {
    if (Slots.size() != MostBenches || SleepingVfx.size() != MostBenches)
        throw Error("it needs {} slots, and a sleeping effect for each", MostBenches);
}

void ManufactoryBuildingsView::SetItems(const std::vector<Ref<Object>>& objects, int level) {
    const int count = static_cast<int>(objects.size());
    // At most one object shows. Of 3 objects, level 2 shows the second, level 5 stays with the
    // last, and level 0 gives index -1, which matches none.
    for (int i = 0; i < count; ++i) objects[i]->SetActive(i == std::min(level, count) - 1);
}

void PlayVfxFromAnimation::PlayCallback() {
    // Particles left from the last run are removed first, so the effect starts from nothing.
    _vfx->Clear();
    _vfx->Play();
}

void PlayVfxFromAnimation::OnCreate() {
    Owner().Require<Animation>().On("PlayCallback").Subscribe(this, &PlayVfxFromAnimation::PlayCallback);
}

void SawmillStorageView::Validate() const {
    const auto isHollow = [](const StorageStep& step) { return step.Capacity <= 0 || step.Items.empty(); };
    if (_fillSteps.empty() || std::ranges::any_of(_fillSteps, isHollow))
        throw Error("it needs fillSteps, each with a capacity and items");
}

Task<> SawmillStorageView::Put(Ref<SupplyView> item, Scope*) {
    // The stacks are the view's own models, so nothing would ever take this one away.
    if (item) item->Utilize();
    co_return;
}

SupplyView* SawmillStorageView::TryGetLast() {
    SupplyView& item = _suppliesFactory->Create(GetStorage()->Type());
    // `Validate` guarantees a first step with an item in it, so neither `front` meets an empty
    // list.
    item.Owner().SetPosition(_fillSteps.front().Items.front()->Position());
    item.Owner().SetRotation(NoRotation);
    return &item;
}

void SawmillStorageView::SetStorage(Storage& storage) {
    // Without this a change in the former storage would still redraw the view.
    if (Storage* former = GetStorage()) former->Changed.Unsubscribe(this);
    StorageView::SetStorage(storage);
    storage.Changed.Subscribe(this, &SawmillStorageView::UpdateView);
}

void SawmillStorageView::UpdateView() {
    constexpr float nearlyFull = 0.9f;
    int left = GetStorage() ? GetStorage()->CountFolded() : 0;
    for (const StorageStep& step : _fillSteps) {
        const int units = Clamp(left, 0, step.Capacity);
        const float share = static_cast<float>(units) / static_cast<float>(step.Capacity);
        // With steps of 20 each, 39 units fill the first and leave 19 for the second; that share
        // of 0.95 is shown as full.
        ShowShare(step.Items, share > nearlyFull ? 1 : share);
        left -= units;
    }
}

REGISTER(ManufactoryBuildingsView);
REGISTER(PlayVfxFromAnimation);
REGISTER(SawmillStorageView);
REGISTER(WorkingPos);

} // namespace greenhold::settlement
