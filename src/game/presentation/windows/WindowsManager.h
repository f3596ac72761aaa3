#pragma once

#include <memory>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

// What `Open` and `Close` return. Its waits watch the window's state, once a frame and without a time limit.
struct WindowOperation {
    Ref<Window> Target;

    bool IsOpened() const { return Target->State() == WindowState::Opened; }
    bool IsClosingOperation() const { return Target->State() == WindowState::Closed; }
    PolledWait WaitForLoaded() const;
    PolledWait WaitForFullOpened() const;
    PolledWait WaitForClosed() const;
};

// Opens and closes the scene's windows by key, keeps one current window to a layer, and holds scheduled popups back
// until the main panel shows. Of several requests for one window the newest wins. Owned by the scene's context.
class WindowsManager : public Service, public IInitializable {
public:
    using Windows = OrderedMap<WindowKey, Ref<Window>>;

    explicit WindowsManager(Windows windows);

    void Initialize() override;
    bool IsInitialized() const { return _isInitialized; }
    // A window that is not in the scene's list, such as a full-screen panel on its own canvas. Throws for a key that
    // a window still there holds; the key of one that is gone may be given again.
    void Add(WindowKey key, Window& window);
    // A window made for one showing, such as a visitor's panel: once an earlier window of the key has gone, it is
    // added, opened, and destroyed when it has closed. Ends when it is gone.
    Task<> ShowOnce(WindowKey key, Ref<Window> window, std::shared_ptr<WindowContent> content = nullptr);

    // Replaces the current window of its layer, even if that is the same window.
    WindowOperation Open(WindowKey key, std::shared_ptr<WindowContent> content = nullptr);
    // A silent close does not raise `LayerChanged`.
    WindowOperation Close(Window& window, bool silent = false);
    // The highest priority opens first; among equals, the one that has waited longest.
    void ScheduleOpen(WindowKey key, std::shared_ptr<WindowContent> content = nullptr, int priority = 0);
    bool IsWindowScheduled(WindowKey key) const;

    // Throws for a key that the windows list lacks.
    Window& GetWindow(WindowKey key) const;
    // Null when the scene has no such window.
    Window* FindWindow(WindowKey key) const;
    // A window is current from the request to open it until the request to close it. Null when there is none.
    Window* GetTopWindowOnLayer(WindowLayer layer) const;
    bool IsAnyWindowOpened(WindowLayer layer) const { return GetTopWindowOnLayer(layer) != nullptr; }
    // False while the window's resources load.
    bool IsWindowOpenedOrOpening(WindowKey key) const;

    Event<WindowLayer> LayerChanged;
    Event<Window&, WindowContent*> OpeningWindow;
    // Raised at the end of an operation, also of one that was superseded or failed.
    Event<WindowKey> Opened;
    Event<WindowKey> Closed;

private:
    struct ScheduledItem {
        WindowKey Key;
        std::shared_ptr<WindowContent> Content;
        int Priority;
    };

    Task<> RunOpen(Ref<Window> window, std::shared_ptr<WindowContent> content);
    Task<> RunClose(Ref<Window> window);
    void StopOperation(Window& window);
    void EndOperation(Ref<Window> window, int operation, const Event<WindowKey>& ended);

    bool IsMainPanelShowing() const;
    void OnClosed(WindowKey key);
    void AwaitMainPanel();
    Task<> OpenNextWhenMainPanelShows(Scope* waiting);
    void OpenNextScheduled();

    Windows _instances;
    // Operations are numbered, so that one which ends late cannot take its successor's entry along.
    OrderedMap<Ref<Window>, int> _runningOperations;
    int _lastOperation = 0;
    OrderedMap<WindowLayer, Ref<Window>> _topWindowOnLayer;
    std::vector<ScheduledItem> _scheduledList;
    Scope _scheduleWait{this};
    bool _isInitialized = false;
};

} // namespace greenhold
