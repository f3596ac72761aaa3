/*
 * Lends out indicators that hang over objects in the world and takes them back for reuse. A Create
 * call takes an indicator from its type's pool, or instantiates the caller's own template, and
 * Lend records it with its type and attaches it to the target. Remove uses that record to tell a
 * lent indicator from a stranger and to choose between returning it to a pool and destroying it.
 * Because pooled indicators pass from one borrower to the next, what a borrower set has to be
 * undone in Dispose or overwritten at the next loan.
 */
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/utility/TemplatePool.h"

namespace greenhold {
namespace {

// Compared with CurrentLevelIndex as it stands: indices 0 to 4 hide the ads indicator, 5 shows it.
constexpr int FirstLevelWithAds = 5;

// Binds the factory found among the canvas's children, so that other objects can have it injected.
// Install dereferences the result of the search without a test, so CheckContent is where a canvas
// without a factory gets reported.
class WorldUIInstaller : public Installer {
public:
    void CheckContent() const override {
        if (!Factory()) throw Error("The canvas has no InWorldIndicatorsFactory");
    }

private:
    void Install(Container& container) override { container.BindInstance(*Factory()); }
    InWorldIndicatorsFactory* Factory() const { return Owner().GetInChildren<InWorldIndicatorsFactory>(); }

    DESCRIBE(WorldUIInstaller, (Installer));
};

REGISTER(WorldUIInstaller);

} // namespace

REGISTER(InWorldAdsIndicator);
REGISTER(InWorldLevelsMapIndicator);
REGISTER(InWorldIndicatorsFactory);

// Has to run before a goal is set, because Refresh and SetAdsGoalRAW use both pointers without a
// test. The subscription then redraws the label whenever the counter changes, with no help from
// the borrower.
void InWorldAdsIndicator::Inject(CameraController& camera, AdsCounter& adsCounter,
                                 BattleLevelsProgression& battleLevelsProgression) {
    InWorldIndicator::Inject(camera);
    _adsCounter = &adsCounter;
    _battleLevelsProgression = &battleLevelsProgression;
    adsCounter.Changed.Subscribe(this, &InWorldAdsIndicator::Refresh);
}

void InWorldAdsIndicator::Validate() const {
    InWorldIndicator::Validate();
    if (!_canvasGroup || !_label) throw Error("An ads indicator needs a canvasGroup and a label");
}

void InWorldAdsIndicator::SetAdsGoal(int count) {
    _goal = count;
    Refresh();
}

// The counter turns the raw number into one on the scale of its Count, and the result takes the
// same path as an ordinary goal.
void InWorldAdsIndicator::SetAdsGoalRAW(int rawCount) {
    SetAdsGoal(_adsCounter->RawCountToCountWithZeroOffset(rawCount));
}

void InWorldAdsIndicator::Refresh() {
    // The level matters in the Main scene alone; in any other scene the indicator shows at once.
    // Hiding works through alpha, so the object stays active and its label stays up to date.
    const bool tooEarly =
        Owner().GetScene().Name() == "Main" && _battleLevelsProgression->CurrentLevelIndex() < FirstLevelWithAds;
    _canvasGroup->Alpha = tooEarly ? 0 : 1;
    _label->SetText("{0}/{1}", _adsCounter->Count(), _goal);
}

// Switches an icon on without switching others off, so it relies on Dispose having cleared the
// previous loan. A type without an icon shows nothing.
void InWorldLevelsMapIndicator::ShowIcon(SpecialPartType type) {
    if (const Ref<Object>* icon = _icons.Find(type)) (*icon)->SetActive(true);
}

// Without this the next borrower from the pool would get the last one's icon beside its own.
void InWorldLevelsMapIndicator::Dispose() {
    InWorldIndicator::Dispose();
    for (const auto& [type, icon] : _icons) icon->SetActive(false);
}

// Goes through every type but Custom, whose template comes from the caller. The kinds with a class
// of their own must carry that component on the template's root, since the Create methods cast to
// it by reference and a wrong kind would throw std::bad_cast.
void InWorldIndicatorsFactory::CheckContent() const {
    const auto rootOf = [this](InWorldIndicatorType type) -> const Object& {
        if (!_templates.Contains(type)) throw Error("There is no template for {}", ToValue(type).AsText());
        return _templates.At(type)->Prototype();
    };
    for (const auto type : {InWorldIndicatorType::Common, InWorldIndicatorType::SpecialCharacterAttention,
                            InWorldIndicatorType::DieWorker, InWorldIndicatorType::ManufactoryIndicator})
        rootOf(type);
    rootOf(InWorldIndicatorType::Supply).Require<InWorldSupplyIndicator>();
    rootOf(InWorldIndicatorType::Ads).Require<InWorldAdsIndicator>();
    rootOf(InWorldIndicatorType::LevelsMap).Require<InWorldLevelsMapIndicator>();
    rootOf(InWorldIndicatorType::CryCapsule).Require<CryoCapsuleInWorldIndicator>();
}

// Builds the pool of a type at its first request and reuses it from then on. The indicator is
// recorded and attached before it is handed out, so callers need only set its content.
template <class T>
T& InWorldIndicatorsFactory::Take(InWorldIndicatorType type, Object& target, Vec3 offset) {
    if (!_pool.contains(type)) _pool.emplace(type, MakeTemplatePool(_templates.At(type), Owner()));
    InWorldIndicator& indicator = *_pool.at(type).Take();
    Lend(indicator, type, target, offset);
    return dynamic_cast<T&>(indicator);
}

InWorldIndicator& InWorldIndicatorsFactory::TakeRing(InWorldIndicatorType type, Object& target, Vec3 offset,
                                                     Sprite* icon, float progress) {
    InWorldIndicator& indicator = Take(type, target, offset);
    // A pooled ring may still have the colour of an earlier borrower, so the fill is reset from
    // the Common template, for supply and manufactory rings too.
    indicator.SetFillColor(_templates.At(InWorldIndicatorType::Common).Prototype().FillColor());
    indicator.SetIcon(icon);
    indicator.SetProgress(progress, true);
    return indicator;
}

void InWorldIndicatorsFactory::Lend(InWorldIndicator& indicator, InWorldIndicatorType type, Object& target,
                                    Vec3 offset) {
    // Remove finds the right pool through this entry, and ignores an indicator that has none.
    _activeIndicators[indicator] = type;
    indicator.AttachTo(target, offset);
}

InWorldIndicator& InWorldIndicatorsFactory::Create(Object& target, Vec3 offset, Sprite* icon, float startProgress) {
    return TakeRing(InWorldIndicatorType::Common, target, offset, icon, startProgress);
}

InWorldIndicator& InWorldIndicatorsFactory::Create(Object& target, Vec3 offset, Sprite* icon, Colour colour,
                                                   float startProgress) {
    InWorldIndicator& indicator = Create(target, offset, icon, startProgress);
    // Must follow the other Create, which ends with the default colour already set.
    indicator.SetFillColor(colour);
    return indicator;
}

InWorldSupplyIndicator& InWorldIndicatorsFactory::Create(Object& target, Vec3 offset, SupplyType type,
                                                         Storage& storage) {
    // The ring starts with no icon and a progress of 1. SetSupply comes last, so TakeRing can't
    // overwrite what it sets.
    auto& indicator =
        dynamic_cast<InWorldSupplyIndicator&>(TakeRing(InWorldIndicatorType::Supply, target, offset, nullptr, 1));
    indicator.SetSupply(type, storage);
    return indicator;
}

InWorldAdsIndicator& InWorldIndicatorsFactory::Create(Object& target, Vec3 offset, int rawAdsGoal, bool useZeroOffset) {
    auto& indicator = Take<InWorldAdsIndicator>(InWorldIndicatorType::Ads, target, offset);
    if (useZeroOffset)
        indicator.SetAdsGoalRAW(rawAdsGoal);
    else
        indicator.SetAdsGoal(rawAdsGoal);
    return indicator;
}

InWorldLevelsMapIndicator& InWorldIndicatorsFactory::Create(Object& target, Vec3 offset, SpecialPartType type) {
    auto& indicator = Take<InWorldLevelsMapIndicator>(InWorldIndicatorType::LevelsMap, target, offset);
    indicator.ShowIcon(type);
    return indicator;
}

CryoCapsuleInWorldIndicator& InWorldIndicatorsFactory::CreateCryoCapsule(Object& target, Vec3 offset) {
    return Take<CryoCapsuleInWorldIndicator>(InWorldIndicatorType::CryCapsule, target, offset);
}

InWorldIndicator& InWorldIndicatorsFactory::CreateSpecialCharacterAttention(Object& target, Vec3 offset) {
    return Take(InWorldIndicatorType::SpecialCharacterAttention, target, offset);
}

InWorldIndicator& InWorldIndicatorsFactory::CreateWorkerDieIndicator(Object& target, Vec3 offset) {
    return Take(InWorldIndicatorType::DieWorker, target, offset);
}

InWorldIndicator& InWorldIndicatorsFactory::CreateManufacturyIndicator(Object& target, Vec3 offset, Sprite* icon,
                                                                       float startProgress) {
    return TakeRing(InWorldIndicatorType::ManufactoryIndicator, target, offset, icon, startProgress);
}

// A ring still in motion stays recorded as lent while RemoveWhenStill waits, and comes back here
// with immediately set. Otherwise the record is erased first, so a second Remove for the same loan
// finds nothing and the indicator can't enter the pool twice.
void InWorldIndicatorsFactory::Remove(Ref<InWorldIndicator> indicator, bool immediately) {
    const auto active = _activeIndicators.find(indicator);
    if (active == _activeIndicators.end()) return;
    if (indicator && !immediately && indicator->IsPlaying())
        return void(RemoveWhenStill(indicator->WhileLent(), indicator));

    // The type is copied out because erasing the entry invalidates the iterator.
    const InWorldIndicatorType type = active->second;
    _activeIndicators.erase(active);
    // If the indicator itself is already gone, dropping its record is all that is left to do.
    if (!indicator) return;
    indicator->Dispose();
    // A Custom indicator has no pool, so it is destroyed. For the other types the pool must exist,
    // as Take made it before lending.
    if (type == InWorldIndicatorType::Custom)
        Destroy(indicator->Owner());
    else
        _pool.at(type).Return(indicator);
}

// It ends with the loan, so that it never takes the indicator from its next borrower.
Task<> InWorldIndicatorsFactory::RemoveWhenStill(Scope*, Ref<InWorldIndicator> indicator) {
    co_await While([indicator] { return indicator->IsPlaying(); });
    // Passing true skips the test for motion, so this call ends the loan instead of starting
    // another wait.
    Remove(indicator, true);
}

} // namespace greenhold
