#pragma once

#include "engine/base/CallbackPool.h"
#include "engine/scene/Template.h"

namespace greenhold {

// Copies of a template, made under a parent that outlives the pool, and switched off while they wait to be taken.
template <class T>
CallbackPool<Ref<T>> MakeTemplatePool(TemplateOf<T> source, Object& parent) {
    return CallbackPool<Ref<T>>({
        .Make = [source, &parent] { return Ref<T>(Instantiate(source, &parent)); },
        .OnTake = [](const Ref<T>& item) { item->Owner().SetActive(true); },
        .OnReturn = [](const Ref<T>& item) { item->Owner().SetActive(false); },
        .OnDestroy = [](const Ref<T>& item) { Destroy(item->Owner()); },
    });
}

} // namespace greenhold
