/*
 * Shows how full the two water tanks are and lets the player collect the purified water by a
 * marker above the building. Changes of either storage drive the tank morphs, and those of the
 * purified one also set the marker's size and progress. A click on the marker goes to the
 * converter, which empties the tank. The marker has to exist before the purified tank's handler
 * first runs.
 */
#include "game/settlement/production/WaterConverterView.h"

#include "engine/particles/ParticleSystem.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/utility/Morphs.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/production/WaterConverter.h"

namespace greenhold::settlement {
namespace {

constexpr float FillSeconds = 0.8f;
constexpr int WorthCollecting = 8;

// From 0 to 1: 5 units of 20 give 0.25. A tank without capacity counts as empty, which avoids a
// division by zero.
float FillOf(const ISuppliesSource& tank) {
    return tank.Capacity() > 0 ? Clamp01(static_cast<float>(tank.Count()) / static_cast<float>(tank.Capacity())) : 0;
}

} // namespace

REGISTER(WaterConverterView);

void WaterConverterView::Inject(WaterConverter& waterConverter, Storages& storages,
                                InWorldIndicatorsFactory& indicators, const SuppliesSettings& suppliesSettings,
                                ConstructionSite& constructionSite) {
    _waterConverter = &waterConverter;
    _storages = &storages;
    _indicators = indicators;
    _suppliesSettings = &suppliesSettings;
    _constructionSite = &constructionSite;
}

InWorldIndicator* WaterConverterView::Indicator() const {
    return _indicator.Get();
}

Vec3 WaterConverterView::StartPosition() const {
    return _indicator->Owner().Position();
}

void WaterConverterView::OnStart() {
    _indicator = _indicators->Create(Owner(), Axis::Up * 4.f, _suppliesSettings->GetIcon(SupplyType::Water), 0.f);
    _indicator->Clicked.Subscribe(this, &WaterConverterView::OnIndicatorSelected);

    Storage& dirtyTank = (*_storages)[SupplyType::DirtyWater];
    Storage& purificatedTank = (*_storages)[SupplyType::PurificatedWater];
    dirtyTank.Changed.Subscribe(this, &WaterConverterView::OnDirtyChanged);
    purificatedTank.Changed.Subscribe(this, &WaterConverterView::OnPurificatedChanged);
    // The subscriptions report later changes only, so both handlers are called once for the
    // present amounts.
    OnDirtyChanged(dirtyTank);
    OnPurificatedChanged(purificatedTank);

    // Starting construction on the purifier's own estate clicks the marker, which collects the
    // water waiting in the tank.
    _constructionSite->Started.Subscribe(this, [this] {
        if (_constructionSite->Target()->Estate->Group() == EstateGroup::WATER_PURIFICATION) _indicator->OnClicked();
    });
}

void WaterConverterView::OnDestroy() {
    if (!_indicators || !_indicator) return;
    SetIndicatorScale(1);
    _indicators->Remove(_indicator, true);
}

void WaterConverterView::OnDirtyChanged(const ISuppliesSource& tank) {
    MorphTo(this, *_dirtyTankMesh, FillOf(tank) * 100, FillSeconds);
    if (tank.Count() <= 0)
        _dirtyWaterParticle->Stop();
    else if (!_dirtyWaterParticle->IsPlaying())
        _dirtyWaterParticle->Play();
}

void WaterConverterView::OnPurificatedChanged(const ISuppliesSource& tank) {
    const float fill = FillOf(tank);
    MorphTo(this, *_waterTankMesh, fill * 100, FillSeconds);
    if (tank.Count() < WorthCollecting || tank.Capacity() == 0) return SetIndicatorScale(0);

    _indicator->SetProgress(fill);
    // Also stops the pulse of an earlier change, so that a tank that stays full does not run two
    // at once.
    SetIndicatorScale(1);
    if (fill >= 1)
        Tween::Scale(this, _indicator->Owner(), 1.2f, 0.7f).Ease(Ease::InOutSine).Loops(Tween::Forever, Loop::Yoyo);
}

void WaterConverterView::OnIndicatorSelected() {
    // Read first, because emptying the tank leads to OnPurificatedChanged, which sets the scale to
    // 0. The shrinking starts after the gathering, since SetIndicatorScale would kill it. A marker
    // that was hidden does not flash up for it.
    const bool wasShown = _indicator->Owner().LocalScale().x > 0;
    _waterConverter->GatherPurificatedWater(*this);
    if (wasShown) Tween::Scale(this, _indicator->Owner(), 0.f, 0.3f).From(1);
}

void WaterConverterView::SetIndicatorScale(float scale) {
    Tween::KillAll(_indicator->Owner());
    _indicator->Owner().SetLocalScale(scale);
}

} // namespace greenhold::settlement
