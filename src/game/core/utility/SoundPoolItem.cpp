#include "game/core/utility/SoundPoolItem.h"

#include "engine/async/Waits.h"
#include "engine/audio/AudioSource.h"

namespace greenhold {

REGISTER(SoundPoolItem);

void SoundPoolItem::SetPool(Scope* owner, SoundPool& pool) {
    _soundPool = &pool;
    _soundPoolLife = owner->LifeStamp();
}

void SoundPoolItem::Release() {
    if (_soundPoolLife.IsCurrent())
        _soundPool->Return(this);
    else
        Push();
}

Task<> SoundPoolItem::ReturnWhenOver() {
    // The taker sets the clip after it has taken the item.
    co_await NextFrame();
    if (AudioSource->Clip) {
        if (AudioSource->Loop) co_return;
        co_await Delay(AudioSource->Clip->Length());
    }
    Release();
}

} // namespace greenhold
