/*
 * Plays a type's sound through a pooled source and keeps hold of the looping ones, because those
 * are the ones Stop can end. A type without an entry in the list plays nothing and gives null.
 */
#include "game/presentation/feedback/AudioFeedbacks.h"

#include "game/core/utility/SoundPoolItem.h"

namespace greenhold {

REGISTER(AudioFeedbacksList);
REGISTER(AudioSettings);

void AudioFeedback::Validate() const {
    if (Infos.empty()) throw Error("a sound needs at least one of infos");
}

void AudioSettings::Validate() const {
    if (!AudioSourceTemplate || !List) throw Error("the audioSourceTemplate or the list is missing");
}

AudioFeedbacks::AudioFeedbacks(const AudioSettings& settings, ObjectPool& objectPool)
    : _settings(settings), _objectPool(objectPool), _container(Object::Create("AudioClips")) {}

const AudioClip* AudioFeedbacks::Play(AudioFeedbackType type) {
    const AudioFeedback* feedback = TryGetClip(type);
    if (!feedback) return nullptr;

    SoundPoolItem& sound = _objectPool.PopOrCreate(_settings.AudioSourceTemplate, _container.Get());
    const AudioClipInfo& info = AudioClipInfo::AnyOf(feedback->Infos);
    info.PlayOn(*sound.AudioSource);
    // Sounds that do not loop are not recorded, so a later Stop does not reach them.
    if (info.Loop) _activeSounds[type].emplace_back(sound);
    return info.Clip;
}

void AudioFeedbacks::Stop(AudioFeedbackType type) {
    auto* sounds = _activeSounds.Find(type);
    if (!sounds || sounds->empty()) return;
    // The item may be gone already; its entry is dropped all the same.
    if (sounds->front()) sounds->front()->Push();
    sounds->pop_front();
}

} // namespace greenhold
