#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace greenhold {

struct HeroPresentationInfo;

// The entrance of a new hero, played whenever its panel is shown.
class UnlockNewHeroAnimation : public Component {
public:
    void Animate();
    void Finish() { _animation.Complete(); }
    bool IsPlaying() const { return _animation.IsPlaying(); }

private:
    void OnEnable() override { Animate(); }

    float _bgDuration = 0.2f;
    float _cardMoveDuration = 0.3f;
    Ref<CanvasGroup> _background;
    Ref<Object> _card;
    Vec3 _cardFrom{0};
    Ref<Image> _heroIcon;
    Ref<CanvasGroup> _strip;
    Vec3 _stripFrom{0};
    Ref<CanvasGroup> _heroName;
    Ref<Object> _paintSplat;
    // The specialization and the class icons.
    std::vector<Ref<CanvasGroup>> _details;
    Ref<Object> _skillIcon;
    Ref<CanvasGroup> _skillText;
    std::vector<Ref<CanvasGroup>> _stars;
    Tween _animation;

    DESCRIBE(UnlockNewHeroAnimation, (Component), _bgDuration, _cardMoveDuration, _background, _card, _cardFrom,
             _heroIcon, _strip, _stripFrom, _heroName, _paintSplat, _details, _skillIcon, _skillText, _stars);
};

// Introduces a hero over the whole screen. A tap ends its animation, and the next one destroys it.
class UnlockNewHeroPanel : public Component {
public:
    void Load(const HeroPresentationInfo& hero, std::function<void()> finish);

private:
    void ClickHandler(const std::function<void()>& finish);

    Ref<Text> _heroName;
    Ref<Image> _heroIcon;
    Ref<Text> _specialization;
    Ref<Image> _specializationIcon;
    std::vector<Ref<Image>> _heroClassIcons;
    Ref<Image> _skillIcon;
    Ref<EventTrigger> _eventTrigger;

    DESCRIBE(UnlockNewHeroPanel, (Component), _heroName, _heroIcon, _specialization, _specializationIcon,
             _heroClassIcons, _skillIcon, _eventTrigger);
};

} // namespace greenhold
