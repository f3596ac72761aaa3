#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/scene/Object.h"
#include "game/presentation/windows/WindowKey.h"

namespace greenhold {

class TapTap;
class VFXFactory;
class WindowsManager;
struct WindowContent;

// What an object with a collider does when it is tapped.
class TapInteractBehaviour : public Component {
public:
    virtual void Execute(Vec3 position) = 0;

private:
    DESCRIBE(TapInteractBehaviour, (Component));
};

// Runs the behaviours of the tapped object; of several objects under one tap, the first that has any.
// Owned by the settlement's context.
class TapInteractExecutor : public Service {
public:
    explicit TapInteractExecutor(TapTap& tapTap);

private:
    void OnTap(Object& target, Vec3 position);

    std::int64_t _lastFrame = 0;
};

// Tells the `ClickToOpenWindow` on its object what to show, and whether it may.
class SpecificWindowContentProvider : public Component {
public:
    virtual std::shared_ptr<WindowContent> GetContent() = 0;
    virtual bool CanOpen() const { return true; }
    // The window that its content is for, where it is not the one that the click names.
    virtual std::optional<WindowKey> Window() const { return std::nullopt; }

private:
    DESCRIBE(SpecificWindowContentProvider, (Component));
};

class ClickToOpenWindow : public TapInteractBehaviour {
public:
    void Inject(WindowsManager& windowsManager) { _windowsManager = &windowsManager; }
    void Execute(Vec3 position) override;
    bool CanOpen() const;
    std::shared_ptr<WindowContent> GetContent() const;

private:
    WindowKey _windowKey{};
    WindowsManager* _windowsManager = nullptr;

    DESCRIBE(ClickToOpenWindow, (TapInteractBehaviour), _windowKey);
};

// Leaves a puff where the world was tapped: grass on green ground, sand elsewhere. Owned by the settlement's context.
class TapEffect : public Service {
public:
    TapEffect(TapTap& tapTap, VFXFactory& vfxFactory);

private:
    void OnTap(Object& target, Vec3 position);

    VFXFactory& _vfxFactory;
};

} // namespace greenhold
