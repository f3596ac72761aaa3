/*
 * Plays a chained entrance for a newly won hero and fills the panel around it with that hero's
 * name, pictures and skill. Enabling the animation component starts the sequence, independently of
 * `Load`, which sets the content and the tap handler. The handler finds the animation on the
 * panel's own object, so both components must sit together.
 */
#include "game/campaign/chests/UnlockNewHeroPanel.h"

#include "engine/base/Random.h"
#include "game/campaign/chests/ChestTweens.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/core/utility/Interface.h"

namespace greenhold {

REGISTER(UnlockNewHeroAnimation);
REGISTER(UnlockNewHeroPanel);

void UnlockNewHeroAnimation::Animate() {
    // A sequence still running is completed first, because the places read next become the targets
    // of the moves. Read halfway through a move, they would leave the card and strip short of
    // their resting places.
    Finish();
    const Ref<Object> hero = _heroIcon->Owner();
    const Vec3 cardPlace = _card->LocalPosition();
    const Vec3 stripPlace = _strip->Owner().LocalPosition();
    _paintSplat->SetActive(false);
    _animation =
        Tween::Sequence(this)
            .Append(FadeIn(this, _background, _bgDuration))
            .Append(Tween::LocalMove(this, _card, cardPlace, _cardMoveDuration).From(_cardFrom))
            .Append(Tween::Scale(this, hero, 1.2f, 0.4f).From(0))
            .Append(Tween::Scale(this, hero, 1.f, 0.15f))
            .Join(Tween::To(this, _heroIcon, &Graphic::GetColour, &Graphic::SetColour, Colour{1, 1, 1, 1}, 0.2f)
                      .From(Colour{0, 0, 0, 1}))
            .Append(Tween::LocalMove(this, _strip->Owner(), stripPlace, 0.45f).From(_stripFrom))
            .Join(FadeIn(this, _strip, 0.1f))
            .Append(FadeIn(this, _heroName, 0.25f))
            .AppendCallback([this] { _paintSplat->SetActive(true); })
            .Append(Tween::Scale(this, _paintSplat, 0.9f, 0.25f).From(1.4f))
            .Append(Tween::Scale(this, _paintSplat, 1.f, 0.1f));
    for (const Ref<CanvasGroup>& detail : _details) _animation.Join(FadeIn(this, detail, 0.2f));
    _animation.Append(Tween::Scale(this, _skillIcon, 1.f, 0.25f).From(0)).Join(FadeIn(this, _skillText, 0.5f));
    // The stars join the skill's step with growing delays: the first starts at once, and random
    // steps of 0.1 and 0.2 would start the next two at 0.1 and 0.3 seconds.
    float delay = 0;
    for (const Ref<CanvasGroup>& star : _stars) {
        _animation.Join(FadeIn(this, star, 1).Delay(delay));
        delay += Random::Range(0.f, 0.25f);
    }
}

void UnlockNewHeroPanel::Load(const HeroPresentationInfo& hero, std::function<void()> finish) {
    _heroName->SetText(hero.NameText);
    _heroIcon->SetSprite(hero.FullIcon);
    _specialization->SetText(hero.Specialization);
    _specializationIcon->SetSprite(hero.SpecializationIcon);
    _skillIcon->SetSprite(hero.SkillIcon);
    // Slots beyond the hero's icons are hidden: with three slots and two icons, the third goes
    // dark. Icons beyond the slots are not shown.
    for (std::size_t i = 0; i < _heroClassIcons.size(); ++i) {
        _heroClassIcons[i]->Owner().SetActive(i < hero.ClassIcons.size());
        if (i < hero.ClassIcons.size()) _heroClassIcons[i]->SetSprite(hero.ClassIcons[i]);
    }
    SetPointerUpHandler(*_eventTrigger, this, [this, finish = std::move(finish)] { ClickHandler(finish); });
}

void UnlockNewHeroPanel::ClickHandler(const std::function<void()>& finish) {
    // While the entrance plays, a tap only completes it and `finish` is not called.
    if (auto& animation = Owner().Require<UnlockNewHeroAnimation>(); animation.IsPlaying()) return animation.Finish();
    Destroy(Owner());
    if (finish) finish();
}

} // namespace greenhold
