#include "engine/input/Input.h"
#include "game/campaign/chests/DropChestRewardsPanel.h"

namespace greenhold {

// The chest's counter alone: the up arrow takes its front card away, the down arrow lays the stack out again.
class ChestRewardsCounterTestAnimator : public Component {
private:
    void OnStart() override { _counter->Load(_cardBackground, _rewardsCount); }

    void OnUpdate() override {
        const Input& input = Global<Input>();
        if (input.WasPressed(Key::Up))
            _counter->Animate();
        else if (input.WasPressed(Key::Down))
            _counter->Reset();
    }

    Sprite* _cardBackground = nullptr;
    int _rewardsCount = 5;
    Ref<ChestRewardsCounter> _counter;

    DESCRIBE(ChestRewardsCounterTestAnimator, (Component), _cardBackground, _rewardsCount, _counter);
};
REGISTER(ChestRewardsCounterTestAnimator);

} // namespace greenhold
