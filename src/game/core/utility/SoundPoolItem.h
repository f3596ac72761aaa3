#pragma once

#include "engine/base/CallbackPool.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold {

class AudioSource;

// A pooled sound, which returns itself when its clip is over. A looping one stays until its taker returns it.
class SoundPoolItem : public PoolItem {
public:
    using SoundPool = CallbackPool<Ref<SoundPoolItem>>;

    // Makes it return to a callback pool instead, for as long as `owner`, who keeps that pool, lasts.
    void SetPool(Scope* owner, SoundPool& pool);
    void Release();

    Ref<greenhold::AudioSource> AudioSource;

private:
    void OnEnable() override { ReturnWhenOver().Within(WhileActive()); }
    Task<> ReturnWhenOver();

    SoundPool* _soundPool = nullptr;
    Stamp _soundPoolLife;

    DESCRIBE(SoundPoolItem, (PoolItem), AudioSource);
};

} // namespace greenhold
