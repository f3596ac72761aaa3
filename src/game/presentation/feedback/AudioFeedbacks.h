#pragma once

#include <deque>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "game/presentation/feedback/AudioClipInfo.h"
#include "game/presentation/feedback/FeedbackType.h"

namespace greenhold {

class ObjectPool;
class SoundPoolItem;

// One of its clips is picked at random.
struct AudioFeedback {
    void Validate() const;

    std::vector<AudioClipInfo> Infos;

    DESCRIBE(AudioFeedback, (), Infos);
};

struct AudioFeedbacksList : Asset {
    OrderedMap<AudioFeedbackType, AudioFeedback> Items;

    DESCRIBE(AudioFeedbacksList, (Asset), Items);
};

struct AudioSettings : Asset {
    void Validate() const;

    TemplateOf<SoundPoolItem> AudioSourceTemplate;
    const AudioFeedbacksList* List = nullptr;

    DESCRIBE(AudioSettings, (Asset), AudioSourceTemplate, List);
};

// The sounds and music of the battles and the chests: flat, and without haptics. Owned by a scene's context.
class AudioFeedbacks : public Service {
public:
    AudioFeedbacks(const AudioSettings& settings, ObjectPool& objectPool);

    // The clip that now plays; null for a type that is not in the list.
    const AudioClip* Play(AudioFeedbackType type);
    // Stops the oldest looping sound of the type.
    void Stop(AudioFeedbackType type);
    const AudioFeedback* TryGetClip(AudioFeedbackType type) const { return _settings.List->Items.Find(type); }

private:
    const AudioSettings& _settings;
    ObjectPool& _objectPool;
    Ref<Object> _container;
    OrderedMap<AudioFeedbackType, std::deque<Ref<SoundPoolItem>>> _activeSounds;
};

} // namespace greenhold
