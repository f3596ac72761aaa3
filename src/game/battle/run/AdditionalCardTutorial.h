#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"

namespace greenhold {
class AdditionalCardTutorialMark;
class AllChestRewardsPanel;
} // namespace greenhold

namespace greenhold::battle {

// The first opened chest's summary gives its additional card for free: a hand shows its free button and, once the
// extra reward has been taken, the confirm button. Only those take touches meanwhile. Done once for good as soon as the
// extra reward is taken. On an object above the summary; it starts with it.
class GetAdditionalCardTutorial : public Component {
public:
    void Inject(AdditionalCardTutorialMark* mark) { _mark = mark; }

    Rect* Hand() const { return _hand.Get(); }

private:
    void OnStart() override;
    Task<> Run(Ref<AllChestRewardsPanel> panel);
    // Points at the button and waits for its click; meanwhile the button takes touches through the panel's lock.
    Task<> PointAt(Ref<Button> button);

    TemplateOf<Rect> _handPrefab;
    Ref<Rect> _hand;
    AdditionalCardTutorialMark* _mark = nullptr;

    DESCRIBE(GetAdditionalCardTutorial, (Component), _handPrefab);
};

} // namespace greenhold::battle
