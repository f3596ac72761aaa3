/*
 * Chooses a picture from the current scene transition on creation, then fills the bar from the
 * switcher's load until that is done, and can unload its own scene afterwards.
 */
#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/ui/Image.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {

// The picture and the bar of the loading scene and of the transition screen.
class BaseLoadingScreen : public Component {
public:
    void Inject(ScenesSwitcher& scenes) { _scenes = &scenes; }

private:
    void OnCreate() override {
        if (Sprite* picture = PictureFor(_scenes->TransitionInfo())) _background->SetSprite(picture);
    }

    void OnStart() override { ShowProgress(); }

    // Null leaves the scene's own.
    Sprite* PictureFor(const std::optional<ScenesTransitionInfo>& transition) const {
        if (!transition) return _peacefulBackground;
        // Tested before the settlement case, which Level2 also matches: Main to Level2 shows the
        // battle picture, while Level2 from elsewhere shows the peaceful one.
        const bool isTravel = transition->From == SceneNames::Main && transition->To == SceneNames::Level2;
        if (isTravel || transition->To == SceneNames::Battle) return _battleBackground;
        const bool toSettlement = transition->To == SceneNames::Main || transition->To == SceneNames::Level2;
        return toSettlement ? _peacefulBackground : nullptr;
    }

    Task<> ShowProgress() {
        // The scene being left may have changed the time scale.
        Time::SetScale(1);
        _fill->SetFill(0);
        // This screen can start before the switcher has a load to show, so the optional is read
        // only once it is filled.
        co_await Until([this] { return _scenes->LoadingOperation().has_value(); });
        const SceneLoad load = *_scenes->LoadingOperation();
        while (!load.Done.IsDone()) {
            _fill->SetFill(*load.Progress);
            co_await NextFrame();
        }
        // The loop ends without drawing the last progress, so the full bar is set here.
        _fill->SetFill(1);

        if (!_unloadOnFinish) co_return;
        co_await Frames(2);
        Global<World>().UnloadScene(Owner().GetScene());
    }

    Ref<Image> _background;
    Ref<Graphic> _fill;
    Sprite* _peacefulBackground = nullptr;
    Sprite* _battleBackground = nullptr;
    bool _unloadOnFinish = false;
    ScenesSwitcher* _scenes = nullptr;

    DESCRIBE(BaseLoadingScreen, (Component), _background, _fill, _peacefulBackground, _battleBackground,
             _unloadOnFinish);
};
REGISTER(BaseLoadingScreen);

} // namespace greenhold
