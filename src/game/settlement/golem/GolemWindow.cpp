/*
 * Shows the golem's progress as a plan and an ads bar, and passes the player's two actions,
 * assembling a part and switching on, to the constructor. Each opening rebuilds the view from the
 * constructor and the ads counter, so the window keeps no progress of its own. The exception is
 * the index of the part just installed: assembling closes the window, and the next opening flashes
 * that part once.
 */
#include "game/settlement/golem/GolemWindow.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/core/ads/AdsCounter.h"
#include "game/settlement/golem/GolemConstructor.h"
#include "game/settlement/golem/GolemPlatform.h"

namespace greenhold::settlement {
namespace {

constexpr float FlashAlpha = 0.5f;
constexpr float FlashSeconds = 0.5f;
// Six passes of half a second make three seconds, and an even number ends on the colour it began
// with.
constexpr int FlashPasses = 6;
constexpr float SwitchSeconds = 0.25f;
constexpr float SwitchPressedScale = 0.85f;
// The marker's travel along the bar, in the window's units.
constexpr float IndicatorStart = 3;
constexpr float IndicatorEnd = 558;

} // namespace

REGISTER(GolemBlueprint);
REGISTER(GolemWindow);

void GolemBlueprint::Validate() const {
    if (_parts.empty() || !_happyHead) throw Error("it needs its parts and a happyHead");
    for (const Ref<Image>& part : _parts)
        if (!part) throw Error("every part needs an image");
}

void GolemWindow::Inject(GolemConstructor& constructor, const GolemSettings& settings, AdsCounter& adsCounter) {
    _constructor = &constructor;
    _settings = &settings;
    _adsCounter = &adsCounter;
    _assembleClick->Clicked.Subscribe(this, &GolemWindow::AssembleClick);
    _switchButton->Clicked.Subscribe(this, &GolemWindow::TurnOn);
}

void GolemWindow::Validate() const {
    if (!_assemblyState || !_enablingState || !_assemblyButton || !_assembleClick || !_offButton || !_onButton ||
        !_blueprintContainer || !_adsProgress || !_adsCount || !_adsIndicator || !_switchButton)
        throw Error("it needs both panels, the assemble button, the switch, the blueprint's place and the ads bar");
}

Task<> GolemWindow::LoadResources(Scope* operation) {
    co_await Window::LoadResources(operation);
    _isTurnOn = false;
    // The plan is made at the first opening and reused by later ones, so whatever is changed on it
    // has to be set again or undone.
    if (!_blueprint) _blueprint = &Instantiate(_constructor->Platform().BlueprintPrefab(), _blueprintContainer.Get());
    // A switch pressed at an earlier opening stays on; an unpressed one shows off.
    const bool isOn = _constructor->IsActive();
    _offButton->Owner().SetActive(!isOn);
    _onButton->Owner().SetActive(isOn);
    UpdateButtons();
    UpdateParts();
    UpdateAdsProgress();
    // Must follow UpdateParts, which makes the new part's picture visible.
    if (_justInstalledIndex != -1) HighlightInstalledPart();
}

// The plan outlives the closing, so its pictures must not stay half faded. Cancelling the flash
// also drops the step that would restore the colour, so the tweens are run to their end before
// they are removed.
void GolemWindow::UnloadResources() {
    _flashing.CancelWork();
    if (_blueprint)
        for (const Ref<Image>& part : _blueprint->Parts()) {
            Tween::CompleteAll(part);
            Tween::KillAll(part);
        }
    Window::UnloadResources();
}

void GolemWindow::UpdateButtons() {
    const bool isComplete = _constructor->IsAllPartsInstalled();
    _assemblyState->SetActive(!isComplete);
    // A complete golem that is already on shows neither panel.
    _enablingState->SetActive(isComplete && !_constructor->IsActive());
    // Greyed while no part is there to put on, and then no button to tap.
    const bool canAssemble = _constructor->CanAssembleNext();
    _assemblyButton->SetColour(canAssemble ? _assemblyActiveBg : _assemblyInactiveBg);
    _assembleClick->Interactable = canAssemble;
}

void GolemWindow::UpdateParts() {
    const auto& parts = _blueprint->Parts();
    const int installed = _constructor->CurrentLocationAssembledIndex();
    // The index counts within this location: -1 hides every picture, and 2 shows pictures 0, 1 and
    // 2.
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) parts[i]->Owner().SetActive(installed >= i);
    // The head smiles only once the golem is on.
    const bool isHappy = _constructor->IsActive() && installed >= static_cast<int>(parts.size()) - 1;
    _blueprint->HappyHead().Owner().SetActive(isHappy);
    if (isHappy) parts.back()->Owner().SetActive(false);
}

void GolemWindow::UpdateAdsProgress() {
    const int last = _settings->AdsForParts.back();
    _adsCount->SetText("{}", _adsCounter->Count());
    const float watched = static_cast<float>(_adsCounter->Count() - _adsCounter->ZeroOffset());
    // The bar measures towards the goal of the last part, not of the next one. A goal of 0 counts
    // as reached, which also avoids dividing by zero.
    const float progress = last > 0 ? Clamp01(watched / static_cast<float>(last)) : 1.f;
    _adsProgress->SetFill(progress);
    const Object* bar = _adsIndicator->Owner().Parent();
    const float width = bar ? Rect::Of(*const_cast<Object*>(bar)).Width() : 0;
    const Vec2 at = _adsIndicator->AnchoredPosition();
    // On a bar 560 wide, half progress puts the marker at 283; full progress would give 563 and is
    // held at 558. Without a parent the width is 0 and the marker stays at 3.
    _adsIndicator->SetAnchoredPosition({std::clamp(progress * width + IndicatorStart, 0.f, IndicatorEnd), at.y});
}

void GolemWindow::HighlightInstalledPart() {
    const auto& parts = _blueprint->Parts();
    if (_justInstalledIndex >= 0 && _justInstalledIndex < static_cast<int>(parts.size()))
        Flash(parts[_justInstalledIndex]).Within(&_flashing);
    // Cleared even when the index has no picture, so that one installation flashes at most once.
    _justInstalledIndex = -1;
}

Task<> GolemWindow::Flash(Ref<Image> part) {
    const Colour colour = part->GetColour();
    Colour faded = colour;
    faded.A = FlashAlpha;
    co_await Tween::To(this, part, &Image::GetColour, &Image::SetColour, faded, FlashSeconds)
        .Loops(FlashPasses, Loop::Yoyo);
    // The picture may have gone during the wait. Setting the first colour again leaves no trace of
    // the fade.
    if (part) part->SetColour(colour);
}

void GolemWindow::AssembleClick() {
    if (!_constructor->CanAssembleNext()) return;
    _constructor->AssembleNext();
    // Read after the part has gone on, and counted within this location, because the plan's
    // pictures are indexed that way.
    _justInstalledIndex = _constructor->CurrentLocationAssembledIndex();
    TryClose();
}

void GolemWindow::TurnOn() {
    // The visible on face marks the switch as pressed, so a second tap cannot turn the golem on
    // again.
    if (_onButton->Owner().IsActive()) return;
    _offButton->Owner().SetActive(false);
    _onButton->Owner().SetActive(true);
    FlipSwitch();
    _constructor->TurnOn();
    _isTurnOn = true;
}

Task<> GolemWindow::FlipSwitch() {
    Object& on = _onButton->Owner();
    // The resting place is saved first: the on face is then laid over the off face and slides back
    // from there, slightly shrunk until it arrives.
    const Vec3 position = on.LocalPosition();
    on.SetLocalScale(SwitchPressedScale);
    on.SetPosition(_offButton->Owner().Position());
    co_await Tween::LocalMove(this, &on, position, SwitchSeconds);
    // Checked after the slide, since the plan may have gone meanwhile.
    if (_blueprint) {
        _blueprint->Parts().back()->Owner().SetActive(false);
        _blueprint->HappyHead().Owner().SetActive(true);
    }
    co_await Tween::Scale(this, &on, 1.f, SwitchSeconds);
}

} // namespace greenhold::settlement
