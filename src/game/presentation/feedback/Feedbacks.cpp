/*
 * Looks up the feedback of an event, asks for its vibration and plays one of its clips on a pooled
 * source. Sounds in use stay listed with their type until the pool takes them back through Park,
 * which is how Stop finds them. The switches for music and sound are not fields here but volume
 * parameters of the global audio, and the haptic one belongs to the motor. A hush silences sound
 * and haptics on top of these and remembers what to restore.
 */
#include "game/presentation/feedback/Feedbacks.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/core/utility/SoundPoolItem.h"

namespace greenhold {
namespace {

constexpr float VibrationInterval = 0.1f;

// Muted means exactly the silent level, the one SwitchVolume writes; a parameter at another level
// counts as on.
bool IsMuted(const char* parameter) {
    return Global<Audio>().Parameter(parameter) == Audio::SilentDecibels;
}

void SwitchVolume(const char* parameter) {
    Global<Audio>().SetParameter(parameter, IsMuted(parameter) ? 0 : Audio::SilentDecibels);
}

// Estimates the view as a circle on the ground. Without a main camera nothing is in view.
bool IsInView(Vec3 position) {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    std::vector<Vec3> points;
    for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0.5f)}) {
        const Ray ray = camera->ViewportPointToRay(corner);
        // Follows the ray down to height 0: from a height of 10 with a direction whose y is -0.5,
        // that is 20 along it. The screen's centre comes last in the list, so points.back() is the
        // middle of the circle.
        points.push_back(ray.At(-ray.Origin.y / ray.Direction.y));
    }
    float farthest = 0;
    for (const Vec3& corner : points) farthest = std::max(farthest, Distance(corner, points.back()));
    // The circle reaches half as far as the farthest corner: 15 for a corner 30 away.
    return Distance(position, points.back()) <= farthest / 2;
}

} // namespace

REGISTER(FeedbacksList);

void FeedbacksList::CheckContent() const {
    if (!SoundPoolItem) throw Error("the soundPoolItem is missing");
    if (!SoundMixerGroup || SoundMixerGroup->Parameter != Feedbacks::SoundVolumeKey)
        throw Error("the soundMixerGroup must have the parameter '{}'", Feedbacks::SoundVolumeKey);
    if (!MusicMixerGroup || MusicMixerGroup->Parameter != Feedbacks::MusicVolumeKey)
        throw Error("the musicMixerGroup must have the parameter '{}'", Feedbacks::MusicVolumeKey);
    // Play and PlayAtPosition look types up with At, which throws for a missing one, so gaps are
    // reported here instead.
    for (const FeedbackType type : EnumValues<FeedbackType>)
        if (!List.Contains(type)) throw Error("there is no feedback for {}", type);
}

Feedbacks::Feedbacks(const FeedbacksList& settings, VibrationsController& vibrations, AudioListener* listener)
    : _settings(settings),
      _vibrations(vibrations),
      _container(Object::Create("Feedbacks Audio Pool")),
      _soundPool({.Make =
                      [this] {
                          SoundPoolItem& sound = Instantiate(_settings.SoundPoolItem, _container.Get());
                          sound.SetPool(this, _soundPool);
                          return Sound(sound);
                      },
                  .OnTake = [](const Sound& sound) { sound->Owner().SetActive(true); },
                  .OnReturn = [this](const Sound& sound) { Park(sound); },
                  .OnDestroy = [](const Sound& sound) { Destroy(sound->Owner()); }}) {
    // Sounds without a position stay under the container and so travel with the listener.
    if (listener) _container->SetParent(&listener->Owner(), Keep::LocalPose);
}

Feedbacks::~Feedbacks() {
    // The scene may end under an open shop.
    EndHush();
}

void Feedbacks::Play(FeedbackType type) {
    const Feedback& feedback = _settings.List.At(type);
    Vibrate(feedback.VibrationPresetType);
    PlayAudio(type, feedback, std::nullopt);
}

void Feedbacks::PlayAtPosition(FeedbackType type, Vec3 position) {
    const Feedback& feedback = _settings.List.At(type);
    if (IsInView(position)) Vibrate(feedback.VibrationPresetType);
    PlayAudio(type, feedback, position);
}

void Feedbacks::Stop(FeedbackType type) {
    // Walks over a copy, because returning a sound runs Park, which erases from _activeSounds.
    for (const auto& [playedAs, sound] : std::vector(_activeSounds))
        if (playedAs == type && sound) _soundPool.Return(sound);
}

bool Feedbacks::IsMusicMuted() const {
    return IsMuted(MusicVolumeKey);
}

bool Feedbacks::IsSoundMuted() const {
    return IsMuted(SoundVolumeKey);
}

void Feedbacks::SwitchMusic() {
    SwitchVolume(MusicVolumeKey);
}

void Feedbacks::SwitchSound() {
    SwitchVolume(SoundVolumeKey);
}

void Feedbacks::BeginHush() {
    // Read before anything is silenced. A second call during a hush still gets the choice from
    // before the first, because PlayersChoice takes _beforeHush into account.
    _beforeHush = PlayersChoice();
    Global<Audio>().SetParameter(SoundVolumeKey, Audio::SilentDecibels);
    VibrationsController::SetEnabled(false);
}

void Feedbacks::EndHush() {
    // Without a hush there is nothing to restore, so extra calls, like the one in the destructor,
    // do nothing.
    if (!_beforeHush) return;
    if (_beforeHush->Sound) Global<Audio>().SetParameter(SoundVolumeKey, 0);
    if (_beforeHush->Haptic) VibrationsController::SetEnabled(true);
    _beforeHush.reset();
}

Feedbacks::Switches Feedbacks::PlayersChoice() const {
    // Outside a hush all three are false, which leaves the live state to decide. Music is not
    // hushed and is read live in both cases.
    const Switches hushed = _beforeHush.value_or(Switches{false, false, false});
    return {!IsMusicMuted(), hushed.Sound || !IsSoundMuted(), hushed.Haptic || IsHapticEnabled()};
}

void Feedbacks::Park(const Sound& sound) {
    std::erase_if(_activeSounds, [&](const auto& entry) { return entry.second == sound; });
    // A sound played at a position was taken out of the container, so it is brought back for its
    // next use.
    sound->Owner().SetParent(_container.Get());
    sound->Owner().SetLocalPosition({});
    sound->Owner().SetActive(false);
}

void Feedbacks::Vibrate(HapticPresetType preset) {
    if (_isVibrationResting) return;
    try {
        _vibrations.Play(preset);
        // Set only after Play has returned, so a vibration that failed does not hold back the next
        // one.
        _isVibrationResting = true;
        After(&_vibrationRest, VibrationInterval, [this] { _isVibrationResting = false; });
    } catch (const std::exception& failure) {
        Log::Error("{0}", failure.what());
    }
}

void Feedbacks::PlayAudio(FeedbackType type, const Feedback& feedback, std::optional<Vec3> position) {
    if (feedback.AudioInfos.empty()) return;
    const Sound sound = _soundPool.Take();
    _activeSounds.emplace_back(type, sound);

    AudioSource& source = *sound->AudioSource;
    // Written for each sound, because a pooled source may last have played the other way. With a
    // Radius of 20 a placed sound gets a MaxDistance of 40.
    source.SpatialBlend = position ? 1 : 0;
    source.MaxDistance = position ? 2 * feedback.Radius : FloatMax;
    if (position) {
        // Freed from the container, so that it stays where it happened while the listener moves
        // on.
        sound->Owner().SetParent(nullptr);
        sound->Owner().SetPosition(*position);
    }
    AudioClipInfo::AnyOf(feedback.AudioInfos).PlayOn(source);
}

} // namespace greenhold
