/*
 * Turns loaded content values into object trees and leaves the construction to TemplateBuilder. A
 * template keeps only a pointer to its definition, and builds a sleeping prototype when one is
 * first asked for. Instantiate and Clone both build a tree under its parent first and wake it
 * afterwards.
 */
#include "engine/scene/Template.h"

#include "engine/assets/Content.h"
#include "engine/scene/TemplateBuilder.h"
#include "engine/scene/World.h"

namespace greenhold {
namespace {

Object& ParentOrSceneRoot(Object* parent) {
    return parent ? *parent : Global<World>().ActiveScene().Root();
}

} // namespace

REGISTER(Template);
REGISTER_FOLDER(Template, "templates");
REGISTER_FOLDER(Template, "windows");
REGISTER_FOLDER(Template, "scenes");

void Template::Load(const Value& value, Reader& reader) {
    if (!reader.ReadsContent()) value.Fail("a template can only be written in a content file");
    // Only the address is kept, so the value must outlive the template.
    _definition = &value;
    // One written in place is not among the files that the content check goes through.
    if (Global<Content>().IsChecking() && Path().find('#') != std::string::npos) CheckContent();
}

const Object& Template::Prototype() const {
    if (!_prototype) _prototype = TemplateBuilder::Build(*this, Global<World>().Prototypes());
    return *_prototype;
}

void Template::CheckContent() const {
    Prototype().Search(Inactive::Include, [](const Object& object) {
        for (const auto& component : object.Components()) component->CheckContent();
        return false;
    });
}

Object& Instantiate(const Template& source, Object* parent) {
    return TemplateBuilder::Wake(TemplateBuilder::Build(source, ParentOrSceneRoot(parent)));
}

Object& Instantiate(const Template& source, Vec3 position, Quat rotation, Object* parent) {
    Object& copy = TemplateBuilder::Build(source, ParentOrSceneRoot(parent));
    // The pose is set while the copy still sleeps, so the first callbacks already find it in
    // place.
    copy.SetPosition(position);
    copy.SetRotation(rotation);
    return TemplateBuilder::Wake(copy);
}

Object& Clone(const Object& source, Object* parent) {
    return TemplateBuilder::Wake(TemplateBuilder::Copy(source, ParentOrSceneRoot(parent)));
}

// Reads the root's keys from the definition, without building any object. A component that derives
// from the wanted type counts too, and a failure points at the value that holds the reference.
void detail::CheckTemplateHas(const Template& source, TypeId component, const Value& reference) {
    if (!Global<Content>().IsChecking()) return;
    for (const auto& [key, fields] : source.Definition().Entries())
        if (const TypeInfo* type = TemplateBuilder::ComponentType(key, fields))
            if (IsOrDerives(*type->Type, component)) return;
    reference.Fail("'{}' has no {} at its root", source.Path(), component.Name());
}

} // namespace greenhold
