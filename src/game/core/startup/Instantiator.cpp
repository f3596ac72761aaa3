/*
 * Loads templates by path through a cache of tasks and makes copies of them. A copy is made either
 * directly or in stages, where a factory prepares it under an inactive holder and ApplyInstantiate
 * then moves it out.
 */
#include "game/core/startup/Instantiator.h"

#include "engine/assets/Content.h"
#include "engine/async/Waits.h"
#include "engine/di/Context.h"

namespace greenhold {

class ContentInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.Bind<ContentLoader>();
        container.Bind<Instantiator>();
    }

private:
    DESCRIBE(ContentInstaller, (Installer));
};
REGISTER(ContentInstaller);

void TemplateReference::Read(const Value& value, Reader&) {
    Path = value.AsText();
    // Only the content check loads the template here, so that a wrong path shows up then;
    // otherwise just the path is kept.
    if (Global<Content>().IsChecking()) Global<Content>().Load(value, TypeId::Of<Template>());
}

Task<Template*> ContentLoader::LoadTemplate(const TemplateReference& reference) {
    // An existing entry is left alone, so callers that ask while the first load is still running
    // share its task.
    const auto [load, isNew] = _loads.try_emplace(reference);
    if (isNew) load->second = Load(reference);
    return load->second;
}

// Taken by value, because the path is read after a suspension, when the caller's reference may be
// gone.
Task<Template*> ContentLoader::Load(TemplateReference reference) {
    co_await NextFrame();
    co_return &Content::Load<Template>(reference.Path);
}

Instantiator::Instantiator(ContentLoader& loader) : _loader(loader) {}

Task<Ref<Object>> Instantiator::Instantiate(TemplateReference reference) {
    const Template* source = co_await _loader.LoadTemplate(reference);
    co_return Instantiate(*source);
}

Object& Instantiator::Instantiate(const Template& source) {
    return greenhold::Instantiate(source);
}

Object& Instantiator::GetInstantiateHolder() {
    if (!_holder) {
        _holder = Object::Create("Instantiate Holder");
        // Inactive, so that what is built below it stays asleep until it is moved out.
        _holder->SetActive(false);
    }
    return *_holder;
}

void Instantiator::ApplyInstantiate(Object& object) {
    object.SetParent(nullptr);
}

// The pose comes first in both, so that the copy wakes where it is meant to be.
void Instantiator::ApplyInstantiate(Object& object, Object& parent) {
    object.SetPosition(parent.Position());
    object.SetRotation(parent.Rotation());
    object.SetParent(&parent);
    // Zeroed against the new parent, so the object sits exactly on it however the change of parent
    // treated its pose.
    object.SetLocalPosition(Vec3(0));
    object.SetLocalRotation(NoRotation);
}

void Instantiator::ApplyInstantiate(Object& object, Vec3 position, Quat rotation) {
    object.SetPosition(position);
    object.SetRotation(rotation);
    object.SetParent(nullptr);
}

} // namespace greenhold
