/*
 * Offers all workers a hurry in return for a watched ad. Opening writes the duration into the
 * header and onto the button, then listens for the ad's result; a success starts the hurry, counts
 * the drink, lets some workers on screen speak and tries to close the window. Until a first drink
 * has been counted, a tutorial hand points at the button. Unloading takes back both the hand and
 * the subscription.
 */
#include "game/settlement/acceleration/AccelerationPopup.h"

#include "engine/render/Camera.h"
#include "game/core/utility/ObjectDestroyer.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/settlement/acceleration/DrAlbert.h"
#include "game/settlement/acceleration/SurvivorsAccelerator.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
REGISTER(AccelerationPopup);

// Takes the two places with the greatest distance between them, then the one with the largest sum
// of distances to both. For (0,0), (10,0), (5,1) and (5,8) the pair is 0 and 1; the sums of the
// others are about 10.2 and 18.9, so the result is 0, 1, 3.
std::vector<std::size_t> PickFarthest(std::span<const Vec3> places) {
    std::vector<std::size_t> picked{0, 1, 2};
    if (places.size() <= picked.size()) return picked.resize(places.size()), picked;

    const auto apart = [&](std::size_t a, std::size_t b) { return Distance(places[a], places[b]); };
    std::size_t first = 0, second = 1;
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            if (apart(i, j) > apart(first, second)) first = i, second = j;

    const auto fromBoth = [&](std::size_t i) { return apart(i, first) + apart(i, second); };
    std::optional<std::size_t> third;
    // At least four places get this far, so a third is always found. On equal sums the lower index
    // stays.
    for (std::size_t i = 0; i < places.size(); ++i)
        if (i != first && i != second && (!third || fromBoth(i) > fromBoth(*third))) third = i;
    return {first, second, *third};
}

void AccelerationPopup::Inject(SurvivorsAccelerator& accelerator, LocationSurvivors& survivors, Feedbacks& feedbacks,
                               DrAlbert& doctor, TutorialUI& tutorial) {
    _accelerator = &accelerator;
    _survivors = &survivors;
    _feedbacks = &feedbacks;
    _doctor = &doctor;
    _tutorial = &tutorial;
}

void AccelerationPopup::Validate() const {
    if (!_durationHeader || !_durationOverButton || !_adsButton)
        throw Error("durationHeader, durationOverButton and adsButton are needed");
}

Task<> AccelerationPopup::LoadResources(Scope* operation) {
    ShowDuration();
    // An opening that was overtaken has not unloaded.
    _adsButton->AdsResult.Unsubscribe(this);
    _adsButton->AdsResult.Subscribe(this, &AccelerationPopup::OnAdsResult);
    return Window::LoadResources(operation);
}

void AccelerationPopup::AfterAnimationPlay() {
    // Kept for UnloadResources, because a watched ad raises the count before the window unloads.
    _isTutorialMode = _doctor->ActivationsCount == 0;
    if (_isTutorialMode) _tutorial->ShowHandOnUI(Rect::Of(_adsButton->Owner()), {0, -25});
}

void AccelerationPopup::UnloadResources() {
    if (std::exchange(_isTutorialMode, false)) _tutorial->HideHand();
    _adsButton->AdsResult.Unsubscribe(this);
    Window::UnloadResources();
}

void AccelerationPopup::ShowDuration() {
    // Must be read before the first SetText on the header, which replaces the authored text that
    // holds the tags.
    if (!_tags) _tags = RichTextTagsOf(_durationHeader->GetText());
    const int seconds = _accelerator->SessionPopupDuration();
    std::vector arguments{fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60)};
    _durationOverButton->SetText(arguments.front());
    arguments.insert(arguments.end(), _tags->begin(), _tags->end());
    _durationHeader->SetText(FormatText(Localize(_headerLocKey), arguments));
}

void AccelerationPopup::OnAdsResult(bool success) {
    if (!success) return;
    _accelerator->AccelerateAll();
    ++_doctor->ActivationsCount;
    LetSomeSpeak();
    _feedbacks->Play(FeedbackType::ZiveRaziOpen);
    TryClose();
}

void AccelerationPopup::LetSomeSpeak() {
    const Camera* camera = Camera::Main();
    std::vector<InGameSurvivor*> seen;
    std::vector<Vec3> places;
    for (const auto& survivor : _survivors->InGame) {
        const Object& body = survivor->Owner();
        // Without a main camera nobody counts as seen, so nobody speaks.
        if (!camera || !body.IsActiveInHierarchy() || !IsInView(*camera, body)) continue;
        seen.push_back(&*survivor);
        places.push_back(body.Position());
    }
    for (const std::size_t index : PickFarthest(places)) _accelerator->ShowAfterAccelerationLine(*seen[index]);
}

} // namespace greenhold::settlement
