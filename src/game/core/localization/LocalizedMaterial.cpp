/*
 * Draws a localized text into a texture and gives it to a material. For each picture it makes a
 * bubble from the template, lets the text camera draw it once and destroys it again. Enabling
 * keeps the material's own texture, which also sets the size of the pictures, and disabling puts
 * it back.
 */
#include "game/core/localization/LocalizedMaterial.h"

#include <bit>

#include "engine/base/Strings.h"
#include "engine/render/Camera.h"
#include "engine/render/Stage.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

namespace greenhold {

REGISTER(LocalizationBubbleTemplate);
REGISTER(LocalizedMaterial);

int LocalizedMaterial::FirstEnabledLayerFromMask(LayerMask mask) {
    // The number of zero bits below the lowest set one is its index: binary 1100 gives 2.
    return mask.Bits == 0 ? -1 : std::countr_zero(mask.Bits);
}

void LocalizedMaterial::UpdateLocalization() {
    constexpr Vec3 CameraPosition{0, 0, -2.35f};
    const Layer layer{FirstEnabledLayerFromMask(_layerMask)};
    const glm::ivec2 size = _savedTexture ? glm::ivec2(_savedTexture->Width(), _savedTexture->Height()) : _size;

    auto& bubble = Instantiate(_localizationBubbleTemplate);
    bubble.Owner().Search(Inactive::Include, [&](Object& each) { return each.SetLayer(layer), false; });
    bubble.Label->SetText(ReplaceAll(Localize(_localizationKey), "{0}", _color));
    // The picture is taken within this call, so the layout must already fit the new text.
    Rect::RebuildLayout();

    Camera& camera = *_textCamera;
    camera.Owner().SetPosition(CameraPosition);
    camera.Layers = LayerMask::Of(layer);
    camera.Clear = Backdrop::Solid;
    camera.Background = Colour::Clear();
    camera.Target = Texture::MakeTarget(size.x, size.y);
    Global<Stage>().DrawOnce(camera);
    // The material alone holds the picture, so the next one releases it.
    _material->Parameters.SetTexture(parameter::BaseMap, std::exchange(camera.Target, nullptr));

    bubble.Owner().SetActive(false);
    Destroy(bubble.Owner());
}

void LocalizedMaterial::Validate() const {
    if (!_localizationBubbleTemplate || !_material || !_textCamera || _layerMask.Bits == 0)
        throw Error("it needs a localizationBubbleTemplate, a material, a textCamera and a layerMask");
    if (std::min(_size.x, _size.y) < 1) throw Error("the size must be above 0");
}

void LocalizedMaterial::OnEnable() {
    _textCamera->Owner().SetActive(false);
    // Must come before the first picture, which replaces this texture; otherwise `OnDisable` would
    // put back a picture instead of the original.
    _savedTexture = _material->Parameters.FindTexture(parameter::BaseMap);
    UpdateLocalization();
    LocalizationStrings::OnLocalizationChanged().Subscribe(WhileEnabled(), [this] { UpdateLocalization(); });
}

void LocalizedMaterial::OnDisable() {
    _material->Parameters.SetTexture(parameter::BaseMap, std::move(_savedTexture));
}

} // namespace greenhold
