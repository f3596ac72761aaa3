/*
 * Passes one shown flag on to every object in a list.
 */
#include "game/presentation/widgets/UIToggler.h"

#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(UIToggler);

void UIToggler::Toggle(bool shown) {
    for (const Ref<Object>& object : _list) object->SetActive(shown);
}

} // namespace greenhold
