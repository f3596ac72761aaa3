/*
 * Puts up a hand over a world object, creating it from the template when none is up and moving it
 * otherwise. Each call replaces the waiting routine of the one before, and that routine, or an
 * opening window, ends in `Remove`.
 */
#include "game/settlement/hud/ScareHand.h"

#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/TutorialUI.h"

namespace greenhold::settlement {
namespace {

// The touch that tapped the notification is still listed in the frame in which it ends.
bool IsScreenTouched() {
    return std::ranges::any_of(Global<Input>().Touches(),
                               [](const Touch& touch) { return touch.Phase != TouchPhase::Ended; });
}

} // namespace

ScareHand::ScareHand(TutorialUI& tutorialUI, WindowsManager& windowsManager) : _tutorialUI(tutorialUI) {
    windowsManager.OpeningWindow.Subscribe(this, [this](Window&, WindowContent*) { Remove(); });
}

void ScareHand::PointAt(Object& target, const TemplateOf<ToWorldAttacher>& handTemplate, float height) {
    if (!_hand) _hand = Instantiate(handTemplate, &_tutorialUI.Owner());
    _hand->AttachedTransform = target;
    _hand->Offset = {0, height, 0};
    // The wait for the previous target must end first, or it could remove the hand while it
    // already points at the new one.
    _pointing.CancelWork();
    RemoveWhenSeen(target, &_pointing);
}

Task<> ScareHand::RemoveWhenSeen(Ref<Object> target, Scope*) {
    const auto isVisible = [target] { return TutorialUI::IsObjectVisibleInCamera(target.Get()); };
    // A target that dies unseen ends this wait too; the next condition then holds at once, because
    // a null target counts as not visible, and the hand goes.
    co_await Until([=] { return !target || isVisible(); });
    co_await Until([=] { return !isVisible() || IsScreenTouched(); });
    Remove();
}

void ScareHand::Remove() {
    if (_hand) Destroy(std::exchange(_hand, {})->Owner());
}

} // namespace greenhold::settlement
