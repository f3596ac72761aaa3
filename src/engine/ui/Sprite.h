#pragma once

#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/ui/Atlas.h"

namespace greenhold {

class Portrait;

// The platform's way to draw an SVG file. Without one, as when nothing is drawn, sprites have no picture.
class ISvgRasteriser {
public:
    virtual ~ISvgRasteriser() = default;

    // The longer side gets `size` pixels. Throws `Error` at a file that cannot be read.
    virtual Bitmap Rasterise(const std::string& file, int size) = 0;
};

// A picture for the interface: an SVG file (`icons/star`), or the fields of a `Portrait` (`{model: models/kit/crate}`).
// Nothing is rasterised until it is shown, and then at the size it is shown at.
class Sprite : public Asset {
public:
    ~Sprite() override;

    // `pixels` is the longer side on screen.
    std::optional<Picture> PictureAt(float pixels, bool grey) const;

    void CheckContent() const override;

private:
    void Load(const Value& value, Reader& reader) override;
    Picture LargePictureAt(float pixels, ISvgRasteriser& rasteriser) const;

    std::string _file;
    // Let go, as the meshes are, once it has not been drawn for a while (`DrawnCache`).
    mutable std::shared_ptr<Texture> _large;
    mutable int _largeSize = 0;
    mutable int _largeAskedAt = 0;
    mutable bool _isCached = false;
    // Kept, because a template written inside them is read from here.
    Value _portraitFields;
    Portrait* _portrait = nullptr;

    DESCRIBE(Sprite, (Asset));
};

} // namespace greenhold
