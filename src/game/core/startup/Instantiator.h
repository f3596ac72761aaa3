#pragma once

#include <map>

#include "engine/async/Task.h"
#include "engine/scene/Template.h"

namespace greenhold {

// The path of a template that is loaded when it is first needed. The content check makes sure that it exists.
struct TemplateReference {
    std::string Path;

    auto operator<=>(const TemplateReference&) const = default;
    void Read(const Value& value, Reader& reader);
    Value Write(Writer&) const { return Path; }
};

// Loads each template once; a load that has failed fails again in the same way. Owned by a scene's context.
class ContentLoader : public Service {
public:
    Task<Template*> LoadTemplate(const TemplateReference& reference);

private:
    Task<Template*> Load(TemplateReference reference);

    std::map<TemplateReference, Task<Template*>> _loads;
};

// Makes copies of templates, and lets a factory set one up before it wakes: make it under the holder, configure it,
// then move it out with `ApplyInstantiate`. Owned by a scene's context.
class Instantiator : public Service {
public:
    explicit Instantiator(ContentLoader& loader);

    Task<Ref<Object>> Instantiate(TemplateReference reference);
    Object& Instantiate(const Template& source);
    // An inactive object.
    Object& GetInstantiateHolder();

    static void ApplyInstantiate(Object& object);
    static void ApplyInstantiate(Object& object, Object& parent);
    static void ApplyInstantiate(Object& object, Vec3 position, Quat rotation);

private:
    ContentLoader& _loader;
    Ref<Object> _holder;
};

} // namespace greenhold
