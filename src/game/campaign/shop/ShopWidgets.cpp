/*
 * Small parts of the shop's interface that are handed values and show them, without deciding
 * anything about prices or rewards. Most check their references in Validate and use them untested
 * afterwards. Subscriptions and tweens are tied to scopes or handles that are cancelled when the
 * object is disabled or the effect starts again, so old effects do not run on beside new ones. The
 * star helpers spread one count of parts over a row of stars.
 */
#include "game/campaign/shop/ShopWidgets.h"

#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold {

using NumberConverter::ToAbbreviationString;

REGISTER(ColorCloseButton);
REGISTER(ResourcesView);
REGISTER(PopupAnimations);
REGISTER(Star);
REGISTER(ScaleInOnEnable);
REGISTER(BattlePowerInfoView);

void ColorCloseButton::UpdateColors(HeroRarity rarity) {
    const Colors& colors = _colors.At(rarity);
    _inner->SetColour(colors.Inner);
    _outer->SetColour(colors.Outer);
}

void ColorCloseButton::Validate() const {
    if (!_button || !_inner || !_outer) throw Error("it needs a button, an inner and an outer");
}

void ColorCloseButton::OnCreate() {
    _button->Clicked.Subscribe(this, [this] {
        // A copy, since the action may set the next one.
        if (const auto action = _action) action();
    });
}

// Drops the earlier subscriptions first, so calling it again does not make a counter react twice.
// Load only stores the storages: a view that is already enabled follows them only after this is
// called.
void ResourcesView::BindResources() {
    _following.CancelWork();
    if (!_storages) return;
    for (const auto& [type, counter] : _counters) {
        Storage& storage = (*_storages)[type];
        counter->SetText(ToAbbreviationString(storage.Count()));
        // Lives in the scope that OnDisable cancels. A hidden bar therefore misses changes, and
        // reads the counts afresh when it is enabled.
        storage.Changed.Subscribe(&_following, [this, &storage, counter] {
            counter->SetText(ToAbbreviationString(storage.Count()));
            Animate(counter->Owner());
        });
    }
}

void ResourcesView::SetHeroCardsCount(Sprite* icon, int count, bool withAnimation) {
    _heroCardIcon->SetSprite(icon);
    _heroCardsCount->SetText(std::to_string(count));
    if (withAnimation) Animate(_heroCardsCount->Owner());
}

void ResourcesView::Animate(Object& counter) {
    // Starts from 1.3 whatever the scale is now, so quick changes in a row do not add up.
    Tween::Scale(this, counter, 1.f, 0.15f).From(1.3f);
}

void ResourcesView::Validate() const {
    if (!_heroCardsCount || !_heroCardIcon || !_closeButton)
        throw Error("it needs a heroCardsCount, a heroCardIcon and a closeButton");
}

void PopupAnimations::Show() {
    Owner().SetActive(true);
    // HiddenY reads heights, which may be out of date for an object that was inactive until now.
    Rect::RebuildLayout();
    // Also stops a Hide still under way, whose end would deactivate the popup that is being shown.
    _playing.CancelWork();
    LockButtons(true);
    _popup->SetAnchoredPosition({_popup->AnchoredPosition().x, HiddenY()});
    Slide(_positionY, 0.3f);
    Tween::To(&_playing, _popupGroup, &CanvasGroup::Alpha, 1.f, 0.3f);
    // The buttons unlock after 0.65 seconds, 0.4 for the background and 0.25 for the close button,
    // although the popup itself has arrived after 0.3.
    Tween::Sequence(&_playing)
        .Append(FadeBackground(0.97f))
        .Append(Tween::Scale(&_playing, _closeButton, 1.f, 0.25f))
        .OnComplete([this] { LockButtons(false); });
}

void PopupAnimations::Hide() {
    _playing.CancelWork();
    LockButtons(true);
    Tween::Scale(&_playing, _closeButton, 0.f, 0.25f);
    FadeBackground(0);
    Slide(HiddenY(), 0.4f);
    // Takes 0.4 seconds like the slide and the background's fade, so the object is not switched
    // off before they are through.
    Tween::To(&_playing, _popupGroup, &CanvasGroup::Alpha, 0.f, 0.4f).OnComplete([this] { Owner().SetActive(false); });
}

void PopupAnimations::Validate() const {
    if (!_closeButton || !_popup || !_background || !_popupGroup || !_buttons)
        throw Error("it needs a closeButton, a popup, a background, a popupGroup and buttons");
}

void PopupAnimations::LockButtons(bool locked) {
    _isPlaying = locked;
    _buttons->Interactable = !locked;
}

Tween PopupAnimations::Slide(float y, float seconds) {
    return Tween::To(&_playing, _popup, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition,
                     Vec2(_popup->AnchoredPosition().x, y), seconds);
}

Tween PopupAnimations::FadeBackground(float alpha) {
    return Tween::To(&_playing, _background, &Graphic::Alpha, &Graphic::SetAlpha, alpha, 0.4f);
}

// For an owner 1921 high and a popup 800 high this is -960 - 400 - 10 = -1370. With anchor and
// pivot in the middle, the popup's top then lies 10 units below the owner's lower edge.
float PopupAnimations::HiddenY() const {
    return -std::floor(Rect::Of(Owner()).Height() / 2) - _popup->Height() * 0.5f - 10;
}

void Star::FillFull() {
    SwitchTo(Parts - 1);
    _background->SetActive(false);
}

void Star::Fill(int state) {
    SwitchTo(state);
    _background->SetActive(true);
}

void Star::ShowNextStarPart(int index) {
    _nextStarPart->Owner().SetActive(true);
    // A third of a turn for each part: index 1 gives 120 degrees, index 2 gives 240.
    _nextStarPart->Owner().SetLocalRotation(Euler({0, 0, 360.f / Parts * static_cast<float>(index)}));
    // The pulse loops for ever, so the old one has to be killed before its handle is overwritten.
    _animation.Kill();
    _animation = Tween::Between(this, 1.f, 0.f, 1, [this](float alpha) { _nextStarPart->SetAlpha(alpha); })
                     .Ease(Ease::InOutSine)
                     .Loops(Tween::Forever, Loop::Yoyo);
}

void Star::HideNextStarPart() {
    _nextStarPart->Owner().SetActive(false);
    _animation.Kill();
}

void Star::Validate() const {
    if (!_background || !_nextStarPart || _fillStars.size() != Parts)
        throw Error("it needs a background, a nextStarPart and {} fillStars", Parts);
}

// A state that matches no index, such as -1, switches all the pictures off. Validate has made sure
// that there are exactly as many as the loop visits.
void Star::SwitchTo(int state) {
    for (int i = 0; i < Parts; ++i) _fillStars[i]->SetActive(i == state);
}

// Five parts over three stars: the first takes three and is full, the second gets Fill(1) for the
// remaining two, and the third gets Fill(-1) and stays empty.
void StarFillUtility::LoadStars(std::span<Star* const> stars, int parts) {
    for (Star* star : stars) {
        if (parts >= Star::Parts)
            star->FillFull();
        else
            star->Fill(parts - 1);
        parts = std::max(0, parts - Star::Parts);
    }
}

void StarFillUtility::LoadStarsWithNextStarPart(std::span<Star* const> stars, int parts) {
    LoadStars(stars, parts);
    for (Star* star : stars) star->HideNextStarPart();
    // Five parts give star 1 and part 2, both counted from zero; three parts give star 1 and part
    // 0. Nine parts on three stars point past the row, so nothing pulses.
    const auto next = static_cast<std::size_t>(parts / Star::Parts);
    if (next < stars.size()) stars[next]->ShowNextStarPart(parts % Star::Parts);
}

std::vector<Star*> StarFillUtility::StarsOf(const Object& row) {
    return row.GetAllInChildren<Star>(Inactive::Include);
}

void ScaleInOnEnable::OnEnable() {
    Tween::Scale(WhileEnabled(), Owner(), 1.f, 0.15f).From(0.f).Ease(Ease::OutSine);
}

void BattlePowerInfoView::Load(int heroPower, int buildingsPower) {
    _heroPowerValueText->SetText(ToAbbreviationString(heroPower));
    _buildingsValueText->SetText(ToAbbreviationString(buildingsPower));
}

void BattlePowerInfoView::Validate() const {
    if (!_heroPowerValueText || !_buildingsValueText) throw Error("it needs both of its texts");
}

} // namespace greenhold
