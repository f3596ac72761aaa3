#include "game/presentation/widgets/MapWidgets.h"

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace greenhold {

REGISTER(MapHero);
REGISTER(TutorialHand);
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
    return Tween::Move(this, &Owner(), position, _moveDuration).Ease(Ease::InOutSine);
}

void MovementTutorial::Swing() {
    if (!_hand) return;
    const Vec3 at = _hand->LocalPosition();
    _hand->SetLocalPosition({_moveBound, at.y, at.z});
    if (Animator* animator = _hand->Get<Animator>()) animator->SetTrigger("Hold");
    _running = Tween::Sequence(this)
                   .Append(Tween::LocalMoveX(this, _hand, -_moveBound, _moveDuration).Ease(Ease::InOutQuad))
                   .Append(Tween::LocalMoveX(this, _hand, _moveBound, _moveDuration).Ease(Ease::InOutCubic))
                   .Loops(Tween::Forever);
}

void MovementTutorial::OnUpdate() {
    if (!Global<Input>().WasPressed(Key::Right)) return;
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
