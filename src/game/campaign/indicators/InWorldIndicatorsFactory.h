#pragma once

#include <unordered_map>

#include "engine/base/CallbackPool.h"
#include "engine/scene/Template.h"
#include "game/campaign/progression/SpecialPartType.h"
#include "game/economy/supplies/InWorldSupplyIndicator.h"

namespace greenhold {

class AdsCounter;
class BattleLevelsProgression;

enum class InWorldIndicatorType {
    Common = 0,
    Supply = 10,
    Ads = 20,
    // Made from the caller's own template, and never pooled.
    Custom = 30,
    LevelsMap = 40,
    CryCapsule = 50,
    SpecialCharacterAttention = 60,
    DieWorker = 70,
    ManufactoryIndicator = 80,
};
DESCRIBE_ENUM(InWorldIndicatorType, Common, Supply, Ads, Custom, LevelsMap, CryCapsule, SpecialCharacterAttention,
              DieWorker, ManufactoryIndicator)

// Counts watched ads towards a goal. It stays unseen during the first levels of the first location.
class InWorldAdsIndicator : public InWorldIndicator {
public:
    void Inject(CameraController& camera, AdsCounter& adsCounter, BattleLevelsProgression& battleLevelsProgression);
    void Validate() const;

    void SetAdsGoal(int count);
    // So many ads in this location.
    void SetAdsGoalRAW(int rawCount);

private:
    void Refresh();

    Ref<CanvasGroup> _canvasGroup;
    Ref<Text> _label;
    AdsCounter* _adsCounter = nullptr;
    BattleLevelsProgression* _battleLevelsProgression = nullptr;
    int _goal = 0;

    DESCRIBE(InWorldAdsIndicator, (InWorldIndicator), _canvasGroup, _label);
};

// Shows the quest item that a level of the road gives.
class InWorldLevelsMapIndicator : public InWorldIndicator {
public:
    void ShowIcon(SpecialPartType type);
    void Dispose() override;

private:
    OrderedMap<SpecialPartType, Ref<Object>> _icons;

    DESCRIBE(InWorldLevelsMapIndicator, (InWorldIndicator), _icons);
};

// The layer of the world canvas that lends out indicators, from a pool for each type. Offsets are in metres.
// Keep an indicator as a `Ref`, and forget it on `Remove`: it will be lent to someone else.
class InWorldIndicatorsFactory : public Component {
public:
    InWorldIndicator& Create(Object& target, Vec3 offset, Sprite* icon, float startProgress);
    InWorldIndicator& Create(Object& target, Vec3 offset, Sprite* icon, Colour colour, float startProgress);
    InWorldSupplyIndicator& Create(Object& target, Vec3 offset, SupplyType type, Storage& storage);
    InWorldAdsIndicator& Create(Object& target, Vec3 offset, int rawAdsGoal, bool useZeroOffset);
    InWorldLevelsMapIndicator& Create(Object& target, Vec3 offset, SpecialPartType type);
    CryoCapsuleInWorldIndicator& CreateCryoCapsule(Object& target, Vec3 offset);
    InWorldIndicator& CreateSpecialCharacterAttention(Object& target, Vec3 offset);
    InWorldIndicator& CreateWorkerDieIndicator(Object& target, Vec3 offset);
    InWorldIndicator& CreateManufacturyIndicator(Object& target, Vec3 offset, Sprite* icon, float startProgress);
    // The template's root has an `InWorldIndicator` too, if T is none.
    template <class T>
    T& Create(const TemplateOf<T>& custom, Object& target, Vec3 offset) {
        T& made = Instantiate(custom, &Owner());
        Lend(made.Owner().template Require<InWorldIndicator>(), InWorldIndicatorType::Custom, target, offset);
        return made;
    }

    // Unless `immediately`, it first lets the ring come to rest. One that is not lent out is ignored.
    void Remove(Ref<InWorldIndicator> indicator, bool immediately = false);
    void CheckContent() const override;

private:
    using Pool = CallbackPool<Ref<InWorldIndicator>>;

    template <class T = InWorldIndicator>
    T& Take(InWorldIndicatorType type, Object& target, Vec3 offset);
    InWorldIndicator& TakeRing(InWorldIndicatorType type, Object& target, Vec3 offset, Sprite* icon, float progress);
    void Lend(InWorldIndicator& indicator, InWorldIndicatorType type, Object& target, Vec3 offset);
    Task<> RemoveWhenStill(Scope* loan, Ref<InWorldIndicator> indicator);

    OrderedMap<InWorldIndicatorType, TemplateOf<InWorldIndicator>> _templates;
    std::unordered_map<InWorldIndicatorType, Pool> _pool;
    std::unordered_map<Ref<InWorldIndicator>, InWorldIndicatorType> _activeIndicators;

    DESCRIBE(InWorldIndicatorsFactory, (Component), _templates);
};

} // namespace greenhold
