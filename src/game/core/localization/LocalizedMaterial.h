#pragma once

#include <memory>

#include "engine/scene/Template.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {

class Camera;
class Material;
class Text;
class Texture;

// The picture that a `LocalizedMaterial` takes: a world canvas at the origin, with its label.
class LocalizationBubbleTemplate : public Component {
public:
    Ref<Text> Label;

    DESCRIBE(LocalizationBubbleTemplate, (Component), Label);
};

// Paints a localized text on a model: while it is enabled, a material's texture is a picture of the bubble template.
// The bubble stands on the first layer of `layerMask`, which is all that the text camera sees.
class LocalizedMaterial : public Component {
public:
    // -1 for an empty mask.
    static int FirstEnabledLayerFromMask(LayerMask mask);

    void UpdateLocalization();
    void Validate() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    TemplateOf<LocalizationBubbleTemplate> _localizationBubbleTemplate;
    LayerMask _layerMask;
    TextKey _localizationKey;
    Material* _material = nullptr;
    Ref<Camera> _textCamera;
    // Takes the place of "{0}".
    std::string _color;
    // For a material that has no texture of its own to take the size from.
    glm::ivec2 _size{512, 256};

    std::shared_ptr<const Texture> _savedTexture;

    DESCRIBE(LocalizedMaterial, (Component), _localizationBubbleTemplate, _layerMask, _localizationKey, _material,
             _textCamera, _color, _size);
};

} // namespace greenhold
