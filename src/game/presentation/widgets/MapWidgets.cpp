/*
 * Moves and turns the figures and hands that guide a player over a map. Walks and swings are
 * tweens owned by their component, while the pointing hand is checked late in every frame: each
 * allowed facing is scored by how far it would pass the screen's edges, and the side is rescaled
 * only when the best one changes.
 */
#include "game/presentation/widgets/MapWidgets.h"

#include <array>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace greenhold {

REGISTER(MapHero);
REGISTER(TutorialHand);
REGISTER(HandOnScreen);
REGISTER(MovementTutorial);
REGISTER(CounterView);

void MapHero::StartRunAnimation() {
    if (Animator* animator = Owner().GetInChildren<Animator>()) animator->SetBool("IsRunning", true);
}

void MapHero::StopRunAnimation() {
    if (Animator* animator = Owner().GetInChildren<Animator>()) animator->SetBool("IsRunning", false);
}

Tween MapHero::MoveTo(Vec3 position) {
    StartRunAnimation();
    // The duration is fixed, so a longer way is walked faster.
    return Tween::Move(this, &Owner(), position, _moveDuration).Ease(Ease::InOutSine);
}

void HandOnScreen::OnLateUpdate() {
    const Canvas* canvas = Canvas::RootOf(Owner());
    if (!_side || !_finger || !canvas) return;
    // As the template has it; else mirrored across; else turned over to point down; else mirrored over that.
    constexpr std::array<Vec2, 4> Facings{Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)};
    Vec2 best = Facings[0];
    float least = FloatMax;
    for (const Vec2& facing : Facings) {
        // Both facings that point down have a negative y, so without turning over only the first
        // two are tried.
        if (facing.y < 0 && !_turnsOver) continue;
        const float overflow = Overflow(*canvas, facing);
        // A later facing must win by more than half a pixel: after 10, an overflow of 9.7 is
        // passed over. Near ties therefore keep the earlier facing instead of flickering between
        // two.
        if (overflow < least - 0.5f) {
            least = overflow;
            best = facing;
        }
        if (least <= 0) break;
    }
    if (best == _facing) return;
    _facing = best;
    _side->SetLocalScale(Vec3(best, 1));
}

float HandOnScreen::Overflow(const Canvas& canvas, Vec2 facing) const {
    const Object* hand = _side->Parent();
    if (!hand) return 0;
    // The finger at rest, as it leans on its side, whose origin is the fingertip. Its tapping stays inside its
    // rectangle, which is larger than the hand that it shows.
    const Area local = _finger->LocalArea();
    const Quat lean = _finger->Owner().LocalRotation();
    const Area screen{{}, Global<Screen>().Size};
    float overflow = 0;
    for (const Vec2& corner : {local.Min, local.Max, Vec2(local.Min.x, local.Max.y), Vec2(local.Max.x, local.Min.y)}) {
        // Works out where the corner would be under this facing without touching the side itself.
        // The lean comes first and the mirroring after it, as the side's scale applies to the
        // finger already leaned.
        const Vec3 onSide = (lean * Vec3(corner, 0)) * Vec3(facing, 1) + _side->LocalPosition();
        const Vec2 point = canvas.WorldToScreen(hand->TransformPoint(onSide));
        // A corner on screen adds nothing; one 30 pixels past the left edge and 40 below the foot
        // adds 50. The four corners are summed.
        overflow += glm::distance(point, glm::clamp(point, screen.Min, screen.Max));
    }
    return overflow;
}

void MovementTutorial::Swing() {
    if (!_hand) return;
    const Vec3 at = _hand->LocalPosition();
    // The swing starts at the right bound and the second leg ends there, so the loop repeats
    // without a jump.
    _hand->SetLocalPosition({_moveBound, at.y, at.z});
    if (Animator* animator = _hand->Get<Animator>()) animator->SetTrigger("Hold");
    _running = Tween::Sequence(this)
                   .Append(Tween::LocalMoveX(this, _hand, -_moveBound, _moveDuration).Ease(Ease::InOutQuad))
                   .Append(Tween::LocalMoveX(this, _hand, _moveBound, _moveDuration).Ease(Ease::InOutCubic))
                   .Loops(Tween::Forever);
}

void MovementTutorial::OnUpdate() {
    if (!Global<Input>().WasPressed(Key::Right)) return;
    // The old loop never ends by itself, and two at once would both drive the hand's x.
    _running.Kill();
    Swing();
}

void CounterView::SetIcon(Sprite* sprite) {
    _icon->SetSprite(sprite);
}
void CounterView::SetValue(std::string text) {
    _value->SetText(std::move(text));
}

} // namespace greenhold
