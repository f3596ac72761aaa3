#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace greenhold {

// Flashes a model for two frames when it is hit: a battle unit, a prop, a raider. Lives on its object.
// All renderers are painted back with the first one's material, so a painted model has one material.
class DamagedPainter : public Component {
public:
    void PaintDamaged();
    // For props that a unit carries in from elsewhere, as a barrel's reward.
    void AddToPaint(Renderer& renderer) { _toPaint.push_back(&renderer); }
    // As `PaintDamaged`, after taking the model's present material as its own again.
    void PaintTest();

private:
    void OnCreate() override { SaveDefault(); }
    void FillRenderers();
    void SaveDefault();
    Task<> PaintBack();

    std::vector<Ref<Renderer>> _toPaint;
    Material* _damagedMaterial = nullptr;
    Material* _default = nullptr;
    bool _hasDefault = false;
    Scope _paintBack{this};

    DESCRIBE(DamagedPainter, (Component), _toPaint, _damagedMaterial);
};

} // namespace greenhold
