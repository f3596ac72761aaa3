/*
 * Plays out a spin that WheelOfFortuneSystem has already drawn and carries the winnings to their
 * storages. A button calls the system's Spin; its OnSpinStart event brings the sector back to
 * StartSpin, which turns the disc, pauses and then calls the system's GiveReward. The window never
 * picks a sector or a reward itself. Supplies come back through RewardPopupClosed to PutSupplies,
 * while the reward popup runs its content's callback as it unloads. Loops and delayed steps run in
 * scopes (_spinning, _lighting, _handWait, _animation), and cancelling a scope is how they are
 * stopped.
 */
#include "game/offers/wheel/WheelOfFortuneWindow.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/OfferHosts.h"
#include "game/offers/wheel/WheelOfFortune.h"
#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold {
namespace {

constexpr float LampBlink = 0.225f;
// Twice LampBlink, which is one full fade in and out, so the lamps' delayed starts spread evenly
// over a single cycle.
constexpr float LampWave = 0.45f;
constexpr float RewardPause = 0.5f;
constexpr float TopPrizeGrow = 0.85f;
constexpr Vec2 TopPrizeSize{400, 400};
constexpr float SliderGlide = 0.5f;
constexpr float HandDelay = 0.5f;
constexpr Vec2 HandOffset{0, -25};

// One matching type is enough for the whole reward to count; an empty filter matches nothing.
bool Contains(const std::vector<SupplyType>& filter, const OrderedMap<SupplyType, int>& reward) {
    for (const auto& [type, amount] : reward)
        if (std::ranges::find(filter, type) != filter.end()) return true;
    return false;
}

} // namespace

REGISTER(WheelFortuneSlot);
REGISTER(WheelOfFortuneWindow);
REGISTER(WheelOfFortuneRewardPopup);

// A zero size means that none is configured for the sprite, and the icon then keeps the size it
// has. The glow copies the icon's size after that choice and is scaled by 2, so it must come last.
void WheelFortuneSlot::FillSlot(Sprite* sprite, int amount, Vec2 size) {
    SwitchVisibility(true);
    _rewardIcon->SetSprite(sprite);
    _amountText->SetText(NumberConverter::ToAbbreviationString(amount));
    Rect& icon = Rect::Of(_rewardIcon->Owner());
    if (size != Vec2{}) icon.SetSize(size);
    if (_glowIcon) {
        Rect::Of(_glowIcon->Owner()).SetSize(icon.Size());
        _glowIcon->Owner().SetLocalScale(Vec3{2});
    }
}

void WheelFortuneSlot::OnLateUpdate() {
    // The slot turns on the disc, which turns in the wheel: the amount undoes both.
    const Object* disc = Owner().Parent();
    // Parent rotation goes on the left. With the disc at -90 degrees and the slot at 45 about z,
    // the product is -45 and the text gets +45, which leaves it level.
    const Quat turned = (disc ? disc->LocalRotation() : Quat{}) * Owner().LocalRotation();
    _amountText->Owner().SetLocalRotation(glm::inverse(turned));
}

// Switches the icon and the optional glow; the amount's own active flag is not touched.
// PlayTopPrize hides slot 0 this way, and FillSlot shows a slot again.
void WheelFortuneSlot::SwitchVisibility(bool visible) {
    _rewardIcon->Owner().SetActive(visible);
    if (_glowIcon) _glowIcon->Owner().SetActive(visible);
}

void WheelOfFortuneWindow::Inject(WheelOfFortuneSystem& wheel, IconsStorage& icons, IPrizeSupplies& prizes,
                                  Storages& storages, WindowsManager& windows, TreasureShop& treasureShop,
                                  Feedbacks& feedbacks, IPointingHand& hand, ChestRewardsGranter& granter) {
    _wheel = &wheel;
    _icons = &icons;
    _prizes = &prizes;
    _storages = &storages;
    _windows = &windows;
    _treasureShop = &treasureShop;
    _feedbacks = &feedbacks;
    _hand = &hand;
    _granter = &granter;
    // The handlers are bound at injection, not when the window loads, so they do not depend on
    // LoadResources having run.
    _wheel->OnSpinStart.Subscribe(this, &WheelOfFortuneWindow::StartSpin);
    _wheel->RewardPopupClosed.Subscribe(this, &WheelOfFortuneWindow::PutSupplies);
    _wheel->StabilizationChanged.Subscribe(this, &WheelOfFortuneWindow::OnStabilizationChanged);
}

void WheelOfFortuneWindow::Validate() const {
    if (!_adsButton || !_spinGemButton || !_spinButtonText || !_freeSpinSlider || !_freeSpinProgressText ||
        !_crossButton || !_legendaryRectTransform || !_chestInfoButton || !_wheelTransform)
        throw Error("the wheel's buttons, texts, slider, top prize and wheel are needed");
    // OnCreate divides 360 by this number, and PlayTopPrize takes the first slot without asking
    // whether there is one.
    if (_numberOfSectors < 1) throw Error("numberOfSectors must be above 0");
    if (static_cast<int>(_slots.size()) != _numberOfSectors) throw Error("there must be a slot for each sector");
}

// With 8 sectors and 5 full turns, sector 3 gives 45 * 3 + 1800 = 1935 degrees. Relies on
// _sectorAngle, which OnCreate derives from the number of sectors.
float WheelOfFortuneWindow::SpinAngle(int sector) const {
    return _sectorAngle * static_cast<float>(sector) + static_cast<float>(_wheel->Data().FullSpinNumbers) * 360.f;
}

void WheelOfFortuneWindow::OnCreate() {
    _sectorAngle = 360.f / static_cast<float>(_numberOfSectors);
    _adsButton->AdsResult.Subscribe(this, &WheelOfFortuneWindow::AdsResult);
    // Spin makes its own checks and changes nothing when it refuses, so the click needs no
    // condition here.
    _spinGemButton->Clicked.Subscribe(this, [this] { _wheel->Spin(SpinType::Gems); });
    _chestInfoButton->Clicked.Subscribe(this, &WheelOfFortuneWindow::ShowChestPresentationPopup);
    // Remembered before any animation has moved or resized the prize; PlayTopPrize starts from
    // these values each time.
    _legendaryStart = _legendaryRectTransform->AnchoredPosition();
    _legendarySize = _legendaryRectTransform->Size();
    _legendaryRectTransform->Owner().SetActive(false);
    (*_storages)[SupplyType::Gems].Changed.Subscribe(this, [this](ISuppliesSource&) { UpdateTexts(); });
}

// Rewards are asked for again on every load, because their amounts depend on the player's level at
// that moment. The stabilized state is applied by hand as well, since the event tells only of
// later changes.
Task<> WheelOfFortuneWindow::LoadResources(Scope* operation) {
    FillSlots(_wheel->GetWheelReward());
    UpdateTexts();
    OnStabilizationChanged(_wheel->IsStabilized());
    return Window::LoadResources(operation);
}

void WheelOfFortuneWindow::AfterAnimationPlay() {
    _feedbacks->Play(FeedbackType::FemaleHello);
    // The hand is for players whose first spin is still ahead. It waits in _handWait so that
    // HideTutorialHand can call it off before it appears.
    if (!_wheel->FirstActivation) ShowTutorialHand().Within(&_handWait);
    CustomEvents::SendEvent(WheelOfFortuneEventsCreator::CreatePopupEventData());
}

void WheelOfFortuneWindow::UnloadResources() {
    HideTutorialHand();
    Window::UnloadResources();
}

Vec2 WheelOfFortuneWindow::SizeOf(const Sprite* sprite) const {
    // The map's keys are non-const pointers; the cast serves the lookup alone and the sprite is
    // not modified.
    const Vec2* size = _iconsSizeMap.Find(const_cast<Sprite*>(sprite));
    return size ? *size : Vec2{};
}

// Stops at the shorter of the two lists. A reward of several supplies shows the icon of the first
// type written and the sum of all: 100 and 50 show as 150. A reward of an unknown kind is logged
// and its slot is left as it was.
void WheelOfFortuneWindow::FillSlots(const std::vector<WheelReward>& rewards) {
    for (std::size_t i = 0; i < rewards.size() && i < _slots.size(); ++i) {
        const WheelReward& reward = rewards[i];
        Sprite* sprite = nullptr;
        int amount = 0;
        if (reward.IsSupplies()) {
            sprite = _icons->GetWheelOfFortuneSupplyIcon(reward.Supplies.begin()->first);
            // The sum is widened to 64 bits so that the addition itself cannot overflow before it
            // is brought back to int.
            for (const auto& [type, count] : reward.Supplies) amount = SaturateToInt(std::int64_t{amount} + count);
        } else if (const auto* card = dynamic_cast<const wheel::HeroCardReward*>(reward.Source)) {
            sprite = _icons->GetWheelOfFortuneHeroesCardsIcon(ToRarity(card->ChestRewardType));
            amount = 1;
        } else if (const auto* chest = dynamic_cast<const wheel::ChestReward*>(reward.Source)) {
            sprite = _icons->GetWheelOfFortuneChestIcon(chest->ChestRewardConfig.Rarity);
            amount = chest->ChestRewardConfig.Price;
        } else {
            Log::Error("Cant load image {}", reward.Source ? reward.Source->Path() : std::string("?"));
            continue;
        }
        _slots[i]->FillSlot(sprite, amount, SizeOf(sprite));
    }
}

// Sets looks only: a grey button still takes clicks, as Interactable belongs to
// OnStabilizationChanged. Runs on load, at each spin start and whenever the gems change.
void WheelOfFortuneWindow::UpdateTexts() {
    const bool isFree = _wheel->CanFreeSpin();
    const bool canSpin = isFree || _wheel->CanSpinWithDiamonds();
    if (Graphic* background = _spinGemButton->Owner().Get<Graphic>())
        background->SetColour(canSpin ? _greenButtonColour : _grayButtonColour);
    _spinButtonText->SetText(isFree ? Localize("Free") : std::to_string(_wheel->GetDiamondCost()));
    if (_spinPriceIcon) _spinPriceIcon->SetActive(!isFree);
    const int total = _wheel->Data().FreeSpinCount;
    _freeSpinProgressText->SetText(fmt::format("{}/{}", _wheel->SpinCount, total));

    const float target = static_cast<float>(_wheel->SpinCount) / static_cast<float>(total);
    // An earlier glide would go on writing its old target over the new fill.
    _sliderMove.Kill();
    // The bar glides upwards only. At 3 of 6 the target is 0.5: from a fill of 0.33 it glides,
    // from 1 it jumps back at once, and in an inactive window it is set directly.
    if (_freeSpinSlider->Fill() > target || !Owner().IsActiveInHierarchy())
        _freeSpinSlider->SetFill(target);
    else
        _sliderMove = Tween::To(this, _freeSpinSlider, &Graphic::Fill, &Graphic::SetFill, target, SliderGlide)
                          .Ease(Ease::InOutQuad);
}

void WheelOfFortuneWindow::StartSpin(int sector) {
    HideTutorialHand();
    _feedbacks->Play(FeedbackType::WheelOfFortuneSpin);
    Turn(sector).Within(&_spinning);
    UpdateTexts();
    LightLamps(true);
}

Task<> WheelOfFortuneWindow::Turn(int sector) {
    // SpinAngle counts from zero, so the rest left by the previous spin has to be cleared or the
    // disc would land on a wrong sector.
    _wheelTransform->SetLocalRotation(Quat{});
    const Easing* curves[] = {&_defaultCurve, &_barelyEnterCurve, &_overshootCurve};
    // The curve changes how the disc moves, not where it lands: the sector was drawn before this
    // runs.
    const Easing& curve = *curves[Random::Range(0, 3)];
    // The angle is negated, so sector 3 of 8 with 5 full turns ends at -1935 degrees. Beyond360
    // keeps those whole turns as part of the movement.
    co_await Tween::LocalRotate(this, _wheelTransform, Vec3{0, 0, -SpinAngle(sector)}, _wheel->Data().SpinDuration,
                                Turn::Beyond360)
        .Ease(curve);
    LightLamps(false);
    co_await GiveReward(sector);
}

// The handout comes last, after the player has seen the result. Sector 0 takes 0.5 + 0.85 + 0.5 =
// 1.85 seconds to get there, the others 0.5.
Task<> WheelOfFortuneWindow::GiveReward(int sector) {
    co_await Delay(RewardPause);
    if (sector == 0) co_await PlayTopPrize();
    _wheel->GiveReward();
}

// Hides the slot's own icon and flies a separate prize image in its place, from its authored spot
// to anchored position zero while it grows to TopPrizeSize. Halfway, a width of 100 has become
// 250.
Task<> WheelOfFortuneWindow::PlayTopPrize() {
    WheelFortuneSlot& slot = *_slots.front();
    slot.SwitchVisibility(false);
    Rect& prize = *_legendaryRectTransform;
    prize.SetAnchoredPosition(_legendaryStart);
    prize.SetSize(_legendarySize);
    prize.Owner().SetActive(true);
    const Vec2 from = _legendaryStart, size = _legendarySize;
    co_await Tween::Between(this, 0.f, 1.f, TopPrizeGrow, [&prize, from, size](float t) {
        prize.SetAnchoredPosition(from * (1 - t));
        prize.SetSize(size + (TopPrizeSize - size) * t);
    }).Ease(Ease::InOutQuad);
    co_await Delay(RewardPause);
    slot.SwitchVisibility(true);
    prize.Owner().SetActive(false);
}

void WheelOfFortuneWindow::LightLamps(bool running) {
    // The blinking loops never end by themselves; left running, they would overwrite the steady
    // alpha of 1 set below, or double up on the next spin.
    _lighting.CancelWork();
    const float count = static_cast<float>(std::max<std::size_t>(_lamps.size(), 1));
    for (std::size_t i = 0; i < _lamps.size(); ++i) {
        CanvasGroup& lamp = *_lamps[i];
        lamp.Alpha = running ? 0.f : 1.f;
        if (!running) continue;
        // With 8 lamps each starts 0.45 / 8 = 0.056 seconds after the one before, which makes the
        // light appear to run round.
        Tween::To(&_lighting, _lamps[i], &CanvasGroup::Alpha, 1.f, LampBlink)
            .Ease(Ease::InOutSine)
            .Loops(Tween::Forever, Loop::Yoyo)
            .Delay(LampWave / count * static_cast<float>(i));
    }
}

// The window is held open through a spin because its own Turn task is what calls the wheel's
// GiveReward. LockClose bars closing in addition to the disabled cross button.
void WheelOfFortuneWindow::OnStabilizationChanged(bool stabilized) {
    _adsButton->Owner().GetOrAdd<CanvasGroup>().Interactable = stabilized;
    _spinGemButton->Interactable = stabilized;
    _crossButton->Interactable = stabilized;
    LockClose(!stabilized);
}

// The whole reward takes one route, chosen by any matching type. The extra filter is asked first
// and hands everything to the prize box, even if a special type is present too. Otherwise each
// type goes to its storage, at once for a special reward or with this window as the source; types
// without an available storage are skipped.
void WheelOfFortuneWindow::PutSupplies(const OrderedMap<SupplyType, int>& reward) {
    // PutFromSource receives this window as its source, and StartPosition answers with this value,
    // so it is set before anything is put.
    _startPosition = Owner().Position();
    const WheelOfFortuneData& data = _wheel->Data();
    if (Contains(data.ExtraSupplyTypesFilter, reward)) return _prizes->AddPrize(reward);
    const bool isSpecial = Contains(data.SpecialSupplyTypesFilter, reward);
    for (const auto& [type, amount] : reward) {
        if (!_storages->IsStorageAvailable(type)) continue;
        if (isSpecial)
            (*_storages)[type].PutImmediately(type, amount);
        else
            (*_storages)[type].PutFromSource(*this, amount);
        // With the wheel's word that they are put away.
        _granter->SaveCount(type);
    }
}

void WheelOfFortuneWindow::AdsResult(bool success) {
    if (success) _wheel->Spin(SpinType::Advertisement);
}

void WheelOfFortuneWindow::ShowChestPresentationPopup() {
    _treasureShop->ShowChestInfo(HeroRarity::Legendary, Owner());
}

Task<> WheelOfFortuneWindow::ShowTutorialHand() {
    co_await Delay(HandDelay);
    // Set after the delay, together with showing the hand, so a wait that was cancelled leaves
    // nothing to hide.
    _isTutorialMode = true;
    _hand->ShowHandOnUI(Rect::Of(_spinGemButton->Owner()), HandOffset);
}

// Covers both stages: a hand still waiting is cancelled, one already shown is hidden. The flag is
// cleared as it is read, so calling this again, at spin start and then at unload, does not hide
// the hand twice.
void WheelOfFortuneWindow::HideTutorialHand() {
    _handWait.CancelWork();
    if (std::exchange(_isTutorialMode, false)) _hand->HideHand();
}

void WheelOfFortuneRewardPopup::Validate() const {
    if (!_rewardImage || !_rewardAmountText || !_tapButton || !_tapToContinue || !_glowImage || !_sparksParent)
        throw Error("the reward's icon, amount, glow, sparks and tap button are needed");
}

// Without content, or with an empty reward, the icon and amount are left alone, but the starting
// pose is still set: everything at scale or alpha zero and the tap button off until Animate has
// finished.
Task<> WheelOfFortuneRewardPopup::LoadResources(Scope* operation) {
    if (const auto* content = Content<WheelOfFortuneRewardPopupContent>(); content && !content->Reward.empty()) {
        Sprite* sprite = _icons->GetWheelOfFortuneSupplyIcon(content->Reward.begin()->first);
        _rewardImage->SetSprite(sprite);
        std::int64_t total = 0;
        for (const auto& [type, amount] : content->Reward) total += amount;
        _rewardAmountText->SetText(std::to_string(total));
        if (const Vec2* size = _iconsSizeMap.Find(sprite)) Rect::Of(_rewardImage->Owner()).SetSize(*size);
    }
    _rewardImage->Owner().SetLocalScale(Vec3{0});
    _sparksParent->SetLocalScale(Vec3{0});
    _glowImage->Owner().SetLocalScale(Vec3{0});
    _rewardAmountText->Owner().GetOrAdd<CanvasGroup>().Alpha = 0;
    _tapToContinue->Alpha = 0;
    _tapButton->Interactable = false;
    return Window::LoadResources(operation);
}

void WheelOfFortuneRewardPopup::AfterAnimationPlay() {
    // Ends any earlier run first, so that two sets of endless loops never drive the same images.
    _animation.CancelWork();
    Animate().Within(&_animation);
}

// Awaited tweens set the pace, the others run alongside. The tap button wakes after 0.25 + 0.2 +
// 0.5 + 0.4 = 1.35 seconds.
Task<> WheelOfFortuneRewardPopup::Animate() {
    co_await Tween::Scale(&_animation, _rewardImage->Owner(), 1.f, 0.25f).Ease(Ease::InOutBounce);
    Tween::Scale(&_animation, _sparksParent, 1.f, 0.2f).Ease(Ease::InOutBounce);
    for (std::size_t i = 0; i < _sparks.size(); ++i) {
        _sparks[i]->Alpha = _minAlpha;
        // Each spark starts later than the one before; at the default 0.2 the third waits 0.4
        // seconds.
        Tween::To(&_animation, _sparks[i], &CanvasGroup::Alpha, _maxAlpha, _twinkleDuration)
            .Loops(Tween::Forever, Loop::Yoyo)
            .Delay(_delayBetweenSparks * static_cast<float>(i));
    }
    co_await Tween::Scale(&_animation, _glowImage->Owner(), 1.15f, 0.2f).Ease(Ease::InOutBounce);
    Ref<CanvasGroup> glow = &_glowImage->Owner().GetOrAdd<CanvasGroup>();
    Tween::To(&_animation, glow, &CanvasGroup::Alpha, 0.6f, _twinkleDuration).Loops(Tween::Forever, Loop::Yoyo);
    Ref<CanvasGroup> amount = &_rewardAmountText->Owner().GetOrAdd<CanvasGroup>();
    Tween::To(&_animation, amount, &CanvasGroup::Alpha, 1.f, 0.2f).Ease(Ease::Linear);
    co_await Delay(0.5f);
    co_await Tween::To(&_animation, _tapToContinue, &CanvasGroup::Alpha, 1.f, 0.4f).Ease(Ease::Linear);
    _tapButton->Interactable = true;
}

// The callback is taken out of the content before it is called, so a second unload finds it empty
// and cannot pay out again. Cancelling the animation then ends the spark and glow loops, which
// have no end of their own.
void WheelOfFortuneRewardPopup::UnloadResources() {
    // The wheel's supplies first, whatever the animation had reached.
    if (auto* content = Content<WheelOfFortuneRewardPopupContent>(); content && content->Callback)
        std::exchange(content->Callback, {})();
    _animation.CancelWork();
    Window::UnloadResources();
}

} // namespace greenhold
