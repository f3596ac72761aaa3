#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class Feedbacks;
}

namespace greenhold::settlement {

class DrAlbert;
class LocationSurvivors;
class SurvivorsAccelerator;
class TutorialUI;

// The indices of three places that lie far apart, so that their bubbles do not overlap; of fewer, all.
std::vector<std::size_t> PickFarthest(std::span<const Vec3> places);

// The doctor's offer: a drink for every worker, for an ad.
class AccelerationPopup : public Window {
public:
    void Inject(SurvivorsAccelerator& accelerator, LocationSurvivors& survivors, Feedbacks& feedbacks, DrAlbert& doctor,
                TutorialUI& tutorial);
    void Validate() const;

private:
    Task<> LoadResources(Scope* operation) override;
    void AfterAnimationPlay() override;
    void UnloadResources() override;

    void ShowDuration();
    void OnAdsResult(bool success);
    void LetSomeSpeak();

    // Its authored tags are the header's arguments from {1} on, which keeps styling out of the translations.
    Ref<Text> _durationHeader;
    TextKey _headerLocKey;
    Ref<Text> _durationOverButton;
    Ref<AdsButton> _adsButton;

    SurvivorsAccelerator* _accelerator = nullptr;
    LocationSurvivors* _survivors = nullptr;
    Feedbacks* _feedbacks = nullptr;
    DrAlbert* _doctor = nullptr;
    TutorialUI* _tutorial = nullptr;
    std::optional<std::vector<std::string>> _tags;
    bool _isTutorialMode = false;

    DESCRIBE(AccelerationPopup, (Window), _durationHeader, _headerLocKey, _durationOverButton, _adsButton);
};

} // namespace greenhold::settlement
