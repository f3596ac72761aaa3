#include "game/settlement/construction/BuildingTapAnswer.h"

#include "engine/async/Waits.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/CraftWindowItem.h"

namespace greenhold::settlement {
namespace {

constexpr float BounceSeconds = 0.45f;
// Wider and lower, then back through a smaller wobble.
constexpr Vec3 Squash{0.08f, -0.12f, 0.08f};

} // namespace

REGISTER(BuildingTapAnswer);

void BuildingTapAnswer::Inject(ChatBubblesFactory* bubbles, Buildings* buildings, LevelEstates* levelEstates) {
    if (bubbles) _bubbles = *bubbles;
    _buildings = buildings;
    _levelEstates = levelEstates;
}

void BuildingTapAnswer::Execute(Vec3) {
    if (OpensWindow() || !_bubbles || !_buildings || !_levelEstates) return;
    const BuildingPlace* place = Owner().GetInParents<BuildingPlace>();
    const EstateRecord* built = place ? _levelEstates->GetCurrentBuiltRecord(place->Group()) : nullptr;
    if (!built) return;
    Bounce();

    HideBubble();
    _bubble = _bubbles->Get(Owner(), ChatBubbleType::OverHead);
    _bubble->SetText(
        Owner(),
        Localize("Building_tapped", DisplayTitle(*_levelEstates, *built->Estate), _buildings->GetBuildingLevel(*place)),
        false, false, _bubbleHeight);
    After(&_telling, _bubbleSeconds, [this] { HideBubble(); });
}

bool BuildingTapAnswer::OpensWindow() const {
    const auto* opener = Owner().Get<ClickToOpenWindow>();
    return opener && opener->IsEnabled() && opener->CanOpen();
}

// A punch ends where it began, so a tap during one must not start another from a squashed scale.
void BuildingTapAnswer::Bounce() {
    if (_bounce.IsActive()) return;
    _bounce = Tween::PunchScale(this, Owner(), Squash * Owner().LocalScale(), BounceSeconds, 4, 0.6f);
}

void BuildingTapAnswer::HideBubble() {
    _telling.CancelWork();
    if (const auto bubble = std::exchange(_bubble, {}); bubble && _bubbles) _bubbles->Release(Owner(), bubble);
}

} // namespace greenhold::settlement
