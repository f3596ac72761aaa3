/*
 * Puts masks on survivors outside the green and lets resting ones speak. A survivor in the in-game
 * list gets its mask at once and again whenever its biome changes. Speech is a loop that starts a
 * separate task for each phrase, both in one scope, so that hiding stops them together.
 */
#include "game/settlement/survivors/Masks.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

constexpr auto MaskBone = "Head";
// A head whose clips move the face has it.
constexpr auto MaskSubBone = "nose";

} // namespace

REGISTER(MasksSettings);
REGISTER(MessageBubblesActivator);

Masks::Masks(const MasksSettings& settings, LocationSurvivors& survivors, LevelEstates& levelEstates,
             VFXFactory& vfxFactory)
    : _settings(settings), _levelEstates(levelEstates), _vfxFactory(vfxFactory) {
    survivors.InGame.SubscribeForEach(this, [this](const Ref<InGameSurvivor>& survivor) {
        survivor->BiomeReactor().Changed.Subscribe(this, [this, survivor] { Apply(*survivor); });
        Apply(*survivor);
    });
}

// Kinds are compared by address. Zezeziv is checked before the exclusion list, so being on that
// list as well changes nothing for that kind.
Template* Masks::GetMaskPrefab(const InGameSurvivor& survivor) const {
    const SurvivorData* data = &survivor.Soul().Data;
    if (data == _settings.Zezeziv && !_settings.Masks.empty()) return _settings.Masks.back().Prefab;
    if (std::ranges::count(_settings.DontUseMasks, data) > 0) return nullptr;

    const int level = _levelEstates.GetGroupLevel(_settings.EstateGroup);
    const MaskLevelData* best = nullptr;
    // The highest unlocked level wins wherever it stands in the list, and the later entry wins a
    // tie: with unlock levels 0, 2 and 5 and a group level of 3, the mask of level 2 is chosen.
    for (const MaskLevelData& mask : _settings.Masks)
        if (mask.UnlockedByEstateLevel <= level && (!best || mask.UnlockedByEstateLevel >= best->UnlockedByEstateLevel))
            best = &mask;
    return best ? best->Prefab : nullptr;
}

void Masks::Apply(InGameSurvivor& survivor) {
    // The old mask goes first, so that applying again does not leave two on the bone.
    survivor.GetAttachments().RemoveFrom(MaskBone);
    const Template* mask = survivor.BiomeReactor().IsGreen() ? nullptr : GetMaskPrefab(survivor);
    if (!mask) return;
    survivor.GetAttachments().Attach(*mask, MaskBone, MaskSubBone).Require<Attachment>().CopyScale = true;
    _vfxFactory.Create(VFXType::ChangeMask, survivor.Position() + Axis::Up * 2.f, NoRotation, true);
}

void MessageBubblesActivator::Inject(ChatBubblesFactory& factory, InGameSurvivor& survivor) {
    _factory = &factory;
    _survivor = &survivor;
}

void MessageBubblesActivator::TryShow() {
    if (_survivor->Soul().Data.RestPhrases.empty()) return;
    TryHide();
    Chatter().Within(&_chattering);
}

void MessageBubblesActivator::TryHide() {
    // Cancelling also cuts off a phrase in the middle of its delay, before it can release its
    // bubble, so the bubble is released here. The exchange makes a second call harmless.
    _chattering.CancelWork();
    if (const auto bubble = std::exchange(_chatBubble, nullptr)) _factory->Release(Owner(), bubble);
}

Task<> MessageBubblesActivator::Chatter() {
    // The first wait is a quarter of a drawn delay: a draw of 8 seconds gives 2. Phrases are not
    // awaited, so a bubble may still be up at the next turn, which then only waits again.
    for (co_await Delay(_showDelay.Random() * 0.25f);; co_await Delay(_showDelay.Random())) {
        if (_factory->HasActive(Owner())) continue;
        // Picked even when the crowd already talks enough, so that a seeded game draws the same numbers.
        std::string phrase = Localize(Random::Pick(_survivor->Soul().Data.RestPhrases));
        if (_factory->HasRoomForChatter()) Say(std::move(phrase)).Within(&_chattering);
    }
}

Task<> MessageBubblesActivator::Say(std::string phrase) {
    const float height = _survivor->SkinController().CurrentSkin()->Height / _offsetHeightDivider;
    _chatBubble = _factory->Get(Owner(), ChatBubbleType::OverHead);
    _chatBubble->SetText(Owner(), std::move(phrase), false, false, height);
    co_await Delay(static_cast<float>(_activeDuration));
    _factory->Release(Owner(), std::exchange(_chatBubble, nullptr));
}

} // namespace greenhold::settlement
