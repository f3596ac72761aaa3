#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "game/presentation/windows/WindowKey.h"

namespace greenhold {

class CanvasGroup;

enum class WindowState {
    Closed,
    BeginOpening,
    BeforeLoadResources,
    // The window is active from here, and its opening animation plays.
    ResourcesLoaded,
    OpenAnimationDone,
    Opened,
    // The closing animation plays.
    BeginClosing,
    CloseAnimationDone,
};

// What a window is opened with. A window that takes arguments derives its own kind.
struct WindowContent {
    virtual ~WindowContent() = default;
};

// Something that must be ready before a window shows, and is let go when it has closed.
class IWindowResourceLoader {
public:
    virtual ~IWindowResourceLoader() = default;
    virtual Task<> LoadResources() = 0;
    virtual void UnloadResources() = 0;
};

// The base of every window, on the root of its template beside a `CanvasGroup` and, optionally, the `AnimationEffect`
// that brings it in and out. It is opened and closed through the `WindowsManager`, and a subclass fills itself in from
// the hooks. It is injected at the scene's start but asleep until it is first shown.
class Window : public Component {
public:
    WindowKey Key() const { return _key; }
    WindowLayer Layer() const { return _layer; }
    WindowState State() const { return _state; }
    CanvasGroup& Group() const;
    bool IsClosing() const { return _state == WindowState::BeginClosing; }
    bool IsOpenInProcess() const;

    // Asks the manager to close it. Does nothing while closing is locked.
    void TryClose();
    void LockClose(bool locked) { _isCloseLocked = locked; }
    bool IsCloseLocked() const { return _isCloseLocked; }

    // What it was last opened with, also after it has closed; null if that was nothing or not a T.
    template <class T = WindowContent>
    T* Content() const {
        return dynamic_cast<T*>(_content.get());
    }

    // A loader must stay alive until it is removed.
    void AddLoadResourcesHandler(IWindowResourceLoader& loader) { _resourceLoaders.push_back(&loader); }
    void RemoveLoadResourcesHandler(IWindowResourceLoader& loader);
    const std::vector<IWindowResourceLoader*>& ResourceLoaders() const { return _resourceLoaders; }

    void CheckContent() const override;

    Event<Window&> CloseRequested;

protected:
    // Opening, in order. The object is activated and laid out between `BeforeSetActive` and `BeforeAnimationPlay`.
    virtual void BeforeLoadResources() {}
    // The work of `operation` is cancelled when a newer request takes over. An override awaits the base's too.
    virtual Task<> LoadResources(Scope* operation);
    virtual void BeforeSetActive() {}
    virtual void BeforeAnimationPlay() {}
    virtual void AfterAnimationPlay() {}

    // Closing, in order. The animation plays and the object is deactivated between the two.
    virtual void BeforeClosing() {}
    virtual void UnloadResources();

    // The opening and the closing animation: those of the window's `AnimationEffect`, unless a window plays sequences
    // of its own. The work of `operation` is cancelled when a newer request takes over.
    virtual Task<> PlayIn(Scope* operation);
    virtual Task<> PlayOut(Scope* operation);

private:
    friend class WindowsManager;

    Task<> Open(std::shared_ptr<WindowContent> content, Scope* operation);
    Task<> Close(Scope* operation);

    WindowLayer _layer = WindowLayer::Default;
    WindowKey _key{};
    WindowState _state = WindowState::Closed;
    std::shared_ptr<WindowContent> _content;
    std::vector<IWindowResourceLoader*> _resourceLoaders;
    bool _isCloseLocked = false;
    // The scope of its opens and closes, and of their animations.
    Scope _transition{this};
    // Counts opens and closes, so that one can tell when its own hook has started the next.
    int _transitions = 0;

    DESCRIBE(Window, (Component), _layer);
};

// A window with no behaviour of its own.
class SimpleWindow : public Window {
    DESCRIBE(SimpleWindow, (Window));
};

// A window that covers the whole settlement from a canvas of its own, such as a shop's, and so is not in the scene's
// windows list: its owner adds it to the manager, fills it in as it shows and takes stock once it has gone.
class FullScreenPanel : public Window {
public:
    // Once it is active and laid out.
    Event<> Shown;
    // Before it goes, and once it has.
    Event<> Hiding;
    Event<> Hidden;

protected:
    void BeforeAnimationPlay() override { Shown.Raise(); }
    void BeforeClosing() override { Hiding.Raise(); }
    void UnloadResources() override {
        Window::UnloadResources();
        Hidden.Raise();
    }

private:
    DESCRIBE(FullScreenPanel, (Window));
};

// Makes the button on its object ask the window around it to close.
class CloseWindowButton : public Component {
    void OnCreate() override;

    DESCRIBE(CloseWindowButton, (Component));
};

} // namespace greenhold
