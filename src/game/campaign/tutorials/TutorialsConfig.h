#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "engine/ui/Rect.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {

// The walkthroughs that a trigger starts.
enum class TutorialType { StartBattle, UpgradeHero };
DESCRIBE_ENUM(TutorialType, StartBattle, UpgradeHero);

// What the settlement's and the battle's walkthroughs share: the pointing hand that they make for themselves, and the
// trigger that starts each one.
struct TutorialsConfig : Asset {
    TemplateOf<Rect> HandPrefab;
    OrderedMap<TutorialType, ObserverTriggerInfo> TriggerInfos;

    void Validate() const {
        if (!HandPrefab) throw Error("handPrefab is needed");
    }

    DESCRIBE(TutorialsConfig, (Asset), HandPrefab, TriggerInfos);
};

} // namespace greenhold
