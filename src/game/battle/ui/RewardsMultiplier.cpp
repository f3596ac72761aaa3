/*
 * Swings an arrow back and forth over zones that each carry a multiplier, and runs the block of
 * rewards with its buttons. While the arc is active, each update moves its time, derives the angle
 * from it and raises Ticked with the multiplier; Stop leaves the angle where it was. The container
 * needs its items, from Load or SetItems, before Animate builds a sequence from them. Later
 * rewards are matched to those items by index, either at once or as flights started one after
 * another.
 */
#include "game/battle/ui/RewardsMultiplier.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widget.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/utility/Interface.h"

namespace greenhold::battle {
namespace {

// Folds angles above 180 to negative ones, so that a marker at 350 reads -10 and sorts below one
// at 10.
float ZTurn(const Object& marker) {
    const float z = EulerAngles(marker.Rotation()).z;
    return z > 180 ? z - 360 : z;
}

} // namespace

// The decimal point becomes a comma: 2.5 reads "x2,5".
std::string MultiplierLabel(float value) {
    std::string text = fmt::format("x{}", value);
    std::ranges::replace(text, '.', ',');
    return text;
}

float MultiplierZone::Min() const {
    return ZTurn(*_min);
}

float MultiplierZone::Max() const {
    return ZTurn(*_max);
}

void RewardsMultiplierArc::OnCreate() {
    // GetMultiplierByAngle falls back to the first zone, so an empty list has to be refused here.
    if (_zones.empty()) throw Error("'{}' has no zones", Owner().Path());
    for (MultiplierZone& zone : _zones)
        if (zone.Label) zone.Label->SetText(MultiplierLabel(zone.Value));
    // Gives the angle a place on the arc before the first Advance.
    _currentAngle = _anglesRange.Min + Clamp(_ease.Evaluate(_time), 0.f, 1.f) * (_anglesRange.Max - _anglesRange.Min);
}

void RewardsMultiplierArc::OnUpdate() {
    Advance(Time::Delta());
    // A developer's aid for trying the zones.
    if (IsCheats::WasAidKeyPressed(Key::Up)) Resume();
    if (IsCheats::WasAidKeyPressed(Key::Down)) {
        Stop();
        Log::Info("Angle {} MULTIPLIER {}", _currentAngle, Multiplier());
    }
}

// The first zone that holds the angle wins, so order matters where zones overlap. An angle in a
// gap between zones gets the first zone's value.
float RewardsMultiplierArc::GetMultiplierByAngle(float angle) const {
    for (const MultiplierZone& zone : _zones)
        if (zone.Holds(angle)) return zone.Value;
    return _zones.front().Value;
}

void RewardsMultiplierArc::Stop() {
    // The exchange makes a repeated Stop do nothing, so the label is punched once per stop.
    if (!std::exchange(_isActive, false)) return;
    for (const MultiplierZone& zone : _zones)
        if (zone.Holds(_currentAngle)) {
            if (zone.Label) Tween::PunchScale(this, &zone.Label->Owner(), Vec3(0.6f), 0.5f, 6);
            return;
        }
}

void RewardsMultiplierArc::Advance(float seconds) {
    if (!_isActive) return;
    float t = _time + _direction * (seconds / _duration);
    // At either end the arrow turns round and the overshoot is dropped: from 0.95, a step of 0.1
    // is held at 1 and the next one leads to 0.9.
    if (t <= 0 || t >= 1) {
        _direction = -_direction;
        t = Clamp(t, 0.f, 1.f);
    }
    _time = t;
    // The clamp keeps a curve that overshoots from carrying the arrow out of its range. With a
    // range of -60 to 60, an eased 0.75 gives -60 + 0.75 * 120 = 30.
    const float eased = Clamp(_ease.Evaluate(t), 0.f, 1.f);
    _currentAngle = _anglesRange.Min + eased * (_anglesRange.Max - _anglesRange.Min);
    if (_arrow) _arrow->SetLocalRotation(Euler({0, 0, _currentAngle}));
    Ticked.Raise(Multiplier());
}

void RewardsMultiplierContainer::Load(const std::vector<SpriteTextPair>& rewards, bool isRewardFree,
                                      std::function<void()> getReward, std::function<void()> backToBase) {
    _isRewardFree = isRewardFree;
    for (const SpriteTextPair& reward : rewards) {
        RewardItem& item = Instantiate(_rewardItemPrefab, _rewardsContainer.Get());
        item.Load(reward.Icon, reward.Text);
        _items.emplace_back(&item);
    }
    SetClickHandler(*_backButton, this, std::move(backToBase));
    auto& backGroup = _backButton->Owner().GetOrAdd<CanvasGroup>();
    // Alpha only hides the button, so input is switched off as well. Animate gives all three back,
    // and only when the reward is not free.
    backGroup.Alpha = 0;
    backGroup.Interactable = false;
    backGroup.BlocksRaycasts = false;

    _getFreeRewardButton->Owner().SetActive(isRewardFree);
    _getRewardButton->Owner().SetActive(!isRewardFree);
    if (isRewardFree) {
        SetClickHandler(*_getFreeRewardButton, this, std::move(getReward));
    } else {
        GetRewardButton().RefreshAvailable();
        // The ad button's own listener plays the ad; this one only says that it was pressed.
        AddClickHandler(*_getRewardButton, this, std::move(getReward));
    }
}

AdsButton& RewardsMultiplierContainer::GetRewardButton() const {
    return _getRewardButton->Owner().Require<AdsButton>();
}

void RewardsMultiplierContainer::SetItems(std::vector<RewardItem*> items) {
    _items.assign(items.begin(), items.end());
}

// The back button comes last and late. With three items the reward button is in at 0.25 + 0.9 +
// 0.3 = 1.45 seconds, and the back button takes clicks from 1.45 + 2.85 + 0.15 = 4.45.
Tween RewardsMultiplierContainer::Animate() {
    const Vec3 place = Owner().Position();
    Tween sequence =
        Tween::Sequence(this).Append(Tween::Move(this, &Owner(), place, 0.25f).From(Vec3(place.x, -place.y, place.z)));
    for (const Ref<RewardItem>& item : _items) sequence.Append(Pop(this, &item->Owner(), Ease::InSine));
    Button& shown = _isRewardFree ? *_getFreeRewardButton : *_getRewardButton;
    sequence.Append(Pop(this, &shown.Owner(), Ease::InQuad));
    if (!_isRewardFree) {
        Ref<CanvasGroup> back = &_backButton->Owner().GetOrAdd<CanvasGroup>();
        sequence.AppendInterval(2.85f)
            .Append(Tween::To(this, back, &CanvasGroup::Alpha, 1.f, 0.15f))
            .AppendCallback([back] {
                if (!back) return;
                back->Interactable = true;
                back->BlocksRaycasts = true;
            });
    }
    return sequence;
}

void RewardsMultiplierContainer::UpdateRewards(const std::vector<CurrencyRewardInfo>& rewards) {
    // Rewards beyond the items, and items beyond the rewards, are left alone.
    for (std::size_t i = 0; i < std::min(rewards.size(), _items.size()); ++i)
        if (_items[i]) _items[i]->Load(rewards[i].Icon, rewards[i].Text);
}

void RewardsMultiplierContainer::AnimateRewards(std::vector<CurrencyRewardInfo> rewards) {
    FlyIn(std::move(rewards));
}

// The rewards are taken by value because the coroutine goes on after its caller has returned.
Task<> RewardsMultiplierContainer::FlyIn(std::vector<CurrencyRewardInfo> rewards) {
    if (!_attractorFactory)
        if (Canvas* canvas = Canvas::RootOf(Owner()))
            _attractorFactory = canvas->Owner().GetInChildren<SuppliesAttractorFactory>();
    if (_attractorFactory) _strategy = std::make_unique<DefaultAttractorFactory>(*_attractorFactory);
    for (std::size_t i = 0; i < std::min(rewards.size(), _items.size()); ++i) {
        Ref<RewardItem> item = _items[i];
        const CurrencyRewardInfo reward = rewards[i];
        // Copies of the item reference and the reward go with the callback, which can run after
        // this loop has moved on. The new count appears only on landing.
        auto land = [item, reward, this](int) {
            if (!item) return;
            item->Load(reward.Icon, reward.Text);
            Tween::Scale(this, &item->CountRectTransform(), 1.f, 0.25f).From(1.3f).Ease(Ease::InSine);
        };
        if (_strategy && item)
            _flights.push_back(_strategy->Create(reward.Type, 8, StartPosition(), true, item->Owner(), land));
        // When no flight was created, the empty entry is dropped and the count is shown at once;
        // the same happens without a strategy.
        if (!_flights.empty() && !_flights.back()) _flights.pop_back(), land(0);
        if (!_strategy) land(0);
        // Spaces the rewards out: the third one starts 2.5 seconds after the first.
        co_await Delay(1.25f);
    }
}

REGISTER(RewardsMultiplierArc);
REGISTER(RewardsMultiplierContainer);

} // namespace greenhold::battle
