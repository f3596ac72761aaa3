#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

// Which template serves which key. Windows are drawn in this order.
struct WindowsList : Asset {
    OrderedMap<WindowKey, TemplateOf<Window>> List;

    DESCRIBE(WindowsList, (Asset), List);
};

// Makes every listed window, asleep, and binds each under its own class, together with the manager.
class WindowsLoaderAndInstaller : public Installer {
public:
    void Install(Container& container) override;
    void Validate() const;

private:
    const WindowsList* _windowsList = nullptr;
    Ref<Object> _parent;

    DESCRIBE(WindowsLoaderAndInstaller, (Installer), _windowsList, _parent);
};

// Binds the shared services of the settlement's main canvas.
class BasicUIInstaller : public Installer {
public:
    void Install(Container& container) override;
    void CheckContent() const override;

private:
    Ref<CanvasGroup> _windowsBg;

    DESCRIBE(BasicUIInstaller, (Installer), _windowsBg);
};

} // namespace greenhold
