/*
 * Swaps the shared material of a model's renderers for a damage material and puts the remembered
 * one back two frames later. The renderers are looked up when a hit finds the list empty, and each
 * new hit cancels the pending restoration and starts its own, so the flash lasts two frames from
 * the latest hit.
 */
#include "game/presentation/effects/DamagedPainter.h"

#include "engine/animation/Rig.h"
#include "engine/async/Waits.h"

namespace greenhold {

REGISTER(DamagedPainter);

void DamagedPainter::PaintDamaged() {
    std::erase_if(_toPaint, [](const Ref<Renderer>& renderer) { return !renderer; });
    if (_toPaint.empty()) FillRenderers();
    // Must come before the painting, or the damage material would be remembered as the model's
    // own.
    SaveDefault();
    if (_toPaint.empty()) return;
    for (const Ref<Renderer>& renderer : _toPaint) renderer->SetSharedMaterial(_damagedMaterial);
    _paintBack.CancelWork();
    PaintBack().Within(&_paintBack);
}

void DamagedPainter::PaintTest() {
    _hasDefault = false;
    std::erase_if(_toPaint, [](const Ref<Renderer>& renderer) { return !renderer; });
    SaveDefault();
    PaintDamaged();
}

void DamagedPainter::FillRenderers() {
    _toPaint.clear();
    // A character is painted from its rig down, which leaves out what it merely holds in the scene.
    Object* root = &Owner();
    if (Rig* rig = Owner().GetInChildren<Rig>()) root = &rig->Owner();
    for (Renderer* renderer : root->GetAllInChildren<Renderer>()) {
        if (renderer->Owner().Name().find("Shadow") != std::string::npos) continue;
        _toPaint.emplace_back(renderer);
    }
}

void DamagedPainter::SaveDefault() {
    // Taken once, since a later hit may come while the damage material is still on.
    if (_hasDefault || _toPaint.empty() || !_toPaint.front()) return;
    _default = _toPaint.front()->SharedMaterial();
    _hasDefault = true;
}

Task<> DamagedPainter::PaintBack() {
    co_await Frames(2);
    for (const Ref<Renderer>& renderer : _toPaint)
        if (renderer) renderer->SetSharedMaterial(_default);
}

} // namespace greenhold
