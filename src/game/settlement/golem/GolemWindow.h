#pragma once

#include <vector>

#include "engine/assets/Colour.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class AdsCounter;
class Button;
class Graphic;
class Image;
class Rect;
class Text;
} // namespace greenhold

namespace greenhold::settlement {

class GolemConstructor;
struct GolemSettings;

// The golem drawn as a plan, one picture for each part of a location; the last is the head.
class GolemBlueprint : public Component {
public:
    void Validate() const;

    const std::vector<Ref<Image>>& Parts() const { return _parts; }
    Image& HappyHead() const { return *_happyHead; }

private:
    std::vector<Ref<Image>> _parts;
    // In the head's place once the golem is on.
    Ref<Image> _happyHead;

    DESCRIBE(GolemBlueprint, (Component), _parts, _happyHead);
};

// The golem's plan with the parts of this location that are on, and how many ads have been watched towards the last:
// the assemble button while parts are missing, then the switch that turns it on.
class GolemWindow : public Window {
public:
    void Inject(GolemConstructor& constructor, const GolemSettings& settings, AdsCounter& adsCounter);
    void Validate() const;

    void AssembleClick();
    void TurnOn();
    GolemBlueprint* Blueprint() const { return _blueprint.Get(); }

private:
    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;

    void UpdateButtons();
    void UpdateParts();
    void UpdateAdsProgress();
    void HighlightInstalledPart();
    Task<> Flash(Ref<Image> part);
    Task<> FlipSwitch();

    Ref<Object> _assemblyState;
    Ref<Object> _enablingState;
    // The assemble button's face while a part can go on, and while none can.
    Colour _assemblyActiveBg;
    Colour _assemblyInactiveBg;
    Ref<Graphic> _assemblyButton;
    Ref<Button> _assembleClick;
    Ref<Rect> _offButton;
    Ref<Rect> _onButton;
    Ref<Object> _blueprintContainer;
    Ref<Graphic> _adsProgress;
    Ref<Text> _adsCount;
    Ref<Rect> _adsIndicator;
    Ref<Button> _switchButton;

    GolemConstructor* _constructor = nullptr;
    const GolemSettings* _settings = nullptr;
    AdsCounter* _adsCounter = nullptr;
    Ref<GolemBlueprint> _blueprint;
    int _justInstalledIndex = -1;
    bool _isTurnOn = false;
    Scope _flashing{this};

    DESCRIBE(GolemWindow, (Window), _assemblyState, _enablingState, _assemblyActiveBg, _assemblyInactiveBg,
             _assemblyButton, _assembleClick, _offButton, _onButton, _blueprintContainer, _adsProgress, _adsCount,
             _adsIndicator, _switchButton);
};

} // namespace greenhold::settlement
