#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/ui/Sprite.h"

namespace greenhold {

// How to place one picture so that it looks centred and as large as its peers.
struct IconInfo {
    Sprite* Icon = nullptr;
    Vec3 LocalPosition{0};
    bool SizeNative = false;
    Vec2 Size{0};

    DESCRIBE(IconInfo, (), Icon, LocalPosition, SizeNative, Size);
};

class IconsInfosCollection : public Asset {
public:
    // Null for a sprite that needs no special care.
    const IconInfo* TryGetInfo(Sprite* sprite) const { return _infos.Find(sprite); }

private:
    OrderedMap<Sprite*, IconInfo> _infos;

    DESCRIBE(IconsInfosCollection, (Asset), _infos);
};

} // namespace greenhold
