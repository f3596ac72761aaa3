/*
 * Runs the opening and closing of windows, with one current window to a layer. `Open` stops what
 * the window is doing, closes the layer's current one, announces the new one and starts `RunOpen`;
 * `Close` takes the window off its layer and starts `RunClose`. Both coroutines enter a number in
 * `_runningOperations` and finish in `EndOperation`, which raises `Opened` or `Closed`. Listeners
 * may open or close windows in the middle of these calls, so `_transitions` is compared before and
 * after the events. Scheduled windows wait in a list until the main panel shows.
 */
#include "game/presentation/windows/WindowsManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Object.h"

namespace greenhold {

// Relies on the order of the `WindowState` values: a window that has begun to close no longer
// counts as loaded.
PolledWait WindowOperation::WaitForLoaded() const {
    return Until([window = Target] {
        return window->State() >= WindowState::ResourcesLoaded && window->State() <= WindowState::Opened;
    });
}

PolledWait WindowOperation::WaitForFullOpened() const {
    return Until([operation = *this] { return operation.IsOpened(); });
}

PolledWait WindowOperation::WaitForClosed() const {
    return Until([operation = *this] { return operation.IsClosingOperation(); });
}

WindowsManager::WindowsManager(Windows windows) : _instances(std::move(windows)) {
    for (const auto& [key, window] : _instances) window->_key = key;
}

void WindowsManager::Initialize() {
    for (const auto& [key, window] : _instances) {
        window->CloseRequested.Subscribe(this, [this](Window& requester) { Close(requester); });
    }
    Closed.Subscribe(this, &WindowsManager::OnClosed);
    _isInitialized = true;
}

void WindowsManager::Add(WindowKey key, Window& window) {
    if (const Ref<Window>* taken = _instances.Find(key); taken && *taken)
        throw Error("the window {} is there already", EnumName(key));
    window._key = key;
    _instances[key] = &window;
    // A window added before `Initialize` is subscribed to there with the rest; doing it here too
    // would handle its requests twice.
    if (_isInitialized) window.CloseRequested.Subscribe(this, [this](Window& requester) { Close(requester); });
}

Task<> WindowsManager::ShowOnce(WindowKey key, Ref<Window> window, std::shared_ptr<WindowContent> content) {
    window->Owner().SetActive(false);
    co_await Until([this, key] { return !FindWindow(key); });
    if (!window) co_return;
    Add(key, *window);
    // Gone in the frame that it closes in; a request that took over before it began leaves it closed instead.
    const auto destroy = [window] {
        if (window && !window->Owner().IsDoomed()) Destroy(window->Owner());
    };
    // The subscription ends with this local scope, and is made before `Open` so that an early
    // `Closed` is caught too.
    Scope listening{this};
    Closed.Subscribe(&listening, [key, destroy](WindowKey closed) {
        if (closed == key) destroy();
    });
    Open(key, std::move(content));
    co_await Until([window] { return !window || window->State() == WindowState::Closed; });
    destroy();
    co_await Until([window] { return !window; });
}

WindowOperation WindowsManager::Open(WindowKey key, std::shared_ptr<WindowContent> content) {
    Window& window = GetWindow(key);
    const WindowLayer layer = window.Layer();
    // Both raise events, whose listeners may ask for more.
    while (_runningOperations.Contains(window) || IsAnyWindowOpened(layer)) {
        StopOperation(window);
        // Silent, because `LayerChanged` on an empty layer would make `DefaultWindowRuleInLayer`
        // open its own window there. Reopening the current window can take two rounds: the first
        // starts its close, the second cuts the closing animation short.
        if (Window* current = GetTopWindowOnLayer(layer)) Close(*current, true);
    }

    if (layer == WindowLayer::Popup) window.Owner().SetSiblingIndex(IntMax);
    // Set before the events, so that their listeners already find this window current.
    _topWindowOnLayer[layer] = window;
    const int transitions = window._transitions;
    LayerChanged.Raise(layer);
    OpeningWindow.Raise(window, content.get());
    // A listener that has closed, replaced or reopened the window made a newer request than this one.
    if (window._transitions == transitions) RunOpen(window, std::move(content));
    return {window};
}

WindowOperation WindowsManager::Close(Window& window, bool silent) {
    if (_runningOperations.Contains(window) && (window.IsClosing() || window.State() == WindowState::Closed)) {
        // The close under way goes on, and is the one to raise `Closed`; the window refuses this one with a warning.
        if (window.IsClosing()) window.Close(this);
        return {window};
    }
    StopOperation(window);

    const int transitions = window._transitions;
    // A window that is no longer current leaves the layer to its successor and raises no
    // `LayerChanged`.
    if (GetTopWindowOnLayer(window.Layer()) == &window) {
        _topWindowOnLayer.Remove(window.Layer());
        if (!silent) LayerChanged.Raise(window.Layer());
    }
    // When the main panel itself is closed, the default rule answers `LayerChanged` by opening it
    // again; `_transitions` has then gone from, say, 4 to 5, and this close is dropped.
    if (window._transitions == transitions) RunClose(window);
    return {window};
}

void WindowsManager::ScheduleOpen(WindowKey key, std::shared_ptr<WindowContent> content, int priority) {
    _scheduledList.push_back({key, std::move(content), priority});
    if (IsMainPanelShowing()) {
        OpenNextScheduled();
    } else {
        AwaitMainPanel();
    }
}

bool WindowsManager::IsWindowScheduled(WindowKey key) const {
    return std::ranges::count(_scheduledList, key, &ScheduledItem::Key) > 0;
}

Window* WindowsManager::FindWindow(WindowKey key) const {
    const Ref<Window>* window = _instances.Find(key);
    return window && *window ? &**window : nullptr;
}

Window& WindowsManager::GetWindow(WindowKey key) const {
    if (const Ref<Window>* window = _instances.Find(key)) return **window;
    throw Error("The windows list has no {}", key);
}

Window* WindowsManager::GetTopWindowOnLayer(WindowLayer layer) const {
    const Ref<Window>* window = _topWindowOnLayer.Find(layer);
    return window ? window->Get() : nullptr;
}

bool WindowsManager::IsWindowOpenedOrOpening(WindowKey key) const {
    const Window& window = GetWindow(key);
    return window.IsOpenInProcess() || window.State() == WindowState::OpenAnimationDone ||
           window.State() == WindowState::Opened;
}

Task<> WindowsManager::RunOpen(Ref<Window> window, std::shared_ptr<WindowContent> content) {
    const int operation = _runningOperations[window] = ++_lastOperation;
    try {
        co_await window->Open(std::move(content), &window->_transition).Completes();
    } catch (const std::exception& failure) {
        Log::Error("{}", failure.what());
    }
    EndOperation(window, operation, Opened);
}

Task<> WindowsManager::RunClose(Ref<Window> window) {
    const int operation = _runningOperations[window] = ++_lastOperation;
    try {
        co_await window->Close(&window->_transition).Completes();
    } catch (const std::exception&) {
        // A window that fails on its way out is as closed as it will get.
    }
    EndOperation(window, operation, Closed);
}

// The operation takes its last steps and raises its event inside this call, and so before its successor starts.
void WindowsManager::StopOperation(Window& window) {
    while (_runningOperations.Remove(window)) window._transition.CancelWork();
}

void WindowsManager::EndOperation(Ref<Window> window, int operation, const Event<WindowKey>& ended) {
    // If operation 7 was stopped and 8 has taken its place, 7 finds no entry of its own and 8
    // stays.
    _runningOperations.RemoveIf([&](const auto& entry) { return entry.second == operation; });
    if (window && !window->HasScopeEnded()) ended.Raise(window->Key());
}

bool WindowsManager::IsMainPanelShowing() const {
    return GetWindow(WindowKey::MainPanel).State() == WindowState::Opened &&
           IsAnyWindowOpened(WindowLayer::ModalWindow);
}

void WindowsManager::OnClosed(WindowKey key) {
    if (key != WindowKey::MainPanel && !IsMainPanelShowing()) AwaitMainPanel();
}

void WindowsManager::AwaitMainPanel() {
    // With nothing running, or with the main panel closed, no wait begins, and the items stay
    // listed until another window closes or is scheduled.
    if (_runningOperations.empty() || GetWindow(WindowKey::MainPanel).State() == WindowState::Closed) return;
    // One wait at a time: with two, a single showing of the main panel would open two items.
    _scheduleWait.CancelWork();
    OpenNextWhenMainPanelShows(&_scheduleWait);
}

Task<> WindowsManager::OpenNextWhenMainPanelShows(Scope*) {
    co_await WindowOperation{GetWindow(WindowKey::MainPanel)}.WaitForFullOpened();
    OpenNextScheduled();
}

void WindowsManager::OpenNextScheduled() {
    if (_scheduledList.empty()) return;
    // `max_element` returns the first of equals: with priorities 0, 5 and 5 it picks the second
    // item, the older of the two fives.
    const auto best = std::ranges::max_element(_scheduledList, {}, &ScheduledItem::Priority);
    ScheduledItem item = std::move(*best);
    // Taken out before `Open`, whose listeners may schedule more and so move the list's storage.
    _scheduledList.erase(best);
    Open(item.Key, std::move(item.Content));
}

} // namespace greenhold
