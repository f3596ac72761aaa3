/*
 * Carries a window through opening and closing, two coroutines that advance `_state` and call the
 * subclass's hooks in a fixed order. The manager starts both and passes the scope whose work it
 * cancels to cut them short. Hooks, activation and animations can let a newer request in, so a run
 * takes a number from `_transitions` and gives up at its next check once a later run has taken
 * another. A close button only asks, through `CloseRequested`; the manager then does the closing.
 */
#include "game/presentation/windows/Window.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/presentation/windows/AnimationEffects.h"

namespace greenhold {

REGISTER(SimpleWindow);
REGISTER(FullScreenPanel);
REGISTER(CloseWindowButton);

CanvasGroup& Window::Group() const {
    return Owner().Require<CanvasGroup>();
}

// Not true in `BeforeLoadResources`, so `Open` accepts a second request while the loaders are
// awaited.
bool Window::IsOpenInProcess() const {
    return _state == WindowState::BeginOpening || _state == WindowState::ResourcesLoaded;
}

void Window::TryClose() {
    if (_isCloseLocked) return Log::Info("Close requested for {}, but it is locked.", Owner().Name());
    CloseRequested.Raise(*this);
}

void Window::RemoveLoadResourcesHandler(IWindowResourceLoader& loader) {
    const auto found = std::ranges::find(_resourceLoaders, &loader);
    // Takes out one entry: a loader that was added twice stays in the list once.
    if (found != _resourceLoaders.end()) _resourceLoaders.erase(found);
}

void Window::CheckContent() const {
    Group();
}

Task<> Window::LoadResources(Scope*) {
    // Goes through a copy, because handlers may be added or removed while a loader is awaited,
    // which would invalidate the iterators.
    for (IWindowResourceLoader* loader : std::vector(_resourceLoaders)) co_await loader->LoadResources();
}

void Window::UnloadResources() {
    for (IWindowResourceLoader* loader : std::vector(_resourceLoaders)) loader->UnloadResources();
}

Task<> Window::PlayIn(Scope* operation) {
    if (auto* effect = Owner().Get<AnimationEffect>()) co_await effect->PlayForward(operation);
}

Task<> Window::PlayOut(Scope* operation) {
    if (auto* effect = Owner().Get<AnimationEffect>()) co_await effect->PlayBackward(operation);
}

Task<> Window::Open(std::shared_ptr<WindowContent> content, Scope* operation) {
    if (IsOpenInProcess()) {
        Log::Warning("Trying to open {} window again while it's opening", Owner().Name());
        co_return;
    }
    // The first open takes 1. If one of its hooks starts a close, that takes 2, and from then on
    // `superseded` is true for the open.
    const auto superseded = [this, mine = ++_transitions] { return _transitions != mine; };

    _state = WindowState::BeginOpening;
    // An earlier close has turned this off.
    Group().Interactable = true;
    _content = std::move(content);
    BeforeLoadResources();
    if (superseded()) co_return;

    _state = WindowState::BeforeLoadResources;
    co_await LoadResources(operation);

    _state = WindowState::ResourcesLoaded;
    BeforeSetActive();
    if (superseded()) co_return;
    Owner().SetActive(true);
    Rect::RebuildLayout();
    if (superseded()) co_return;
    BeforeAnimationPlay();
    if (superseded()) co_return;

    try {
        co_await PlayIn(operation);
    } catch (const Cancelled&) {
        // A newer request only cuts the animation short, so that every hook still meets its counterpart.
        if (HasScopeEnded()) throw;
    }
    if (superseded()) co_return;

    _state = WindowState::OpenAnimationDone;
    AfterAnimationPlay();
    // The hook may have begun a close, whose state must not be overwritten with `Opened`.
    if (!superseded()) _state = WindowState::Opened;
}

Task<> Window::Close(Scope* operation) {
    if (IsClosing()) {
        Log::Warning("Trying to close {} window again while it's closing", Owner().Name());
        co_return;
    }
    const auto superseded = [this, mine = ++_transitions] { return _transitions != mine; };

    // Runs before the state changes, so `IsClosing` is still false inside the hook.
    BeforeClosing();
    if (superseded()) co_return;
    _state = WindowState::BeginClosing;
    Group().Interactable = false;

    try {
        co_await PlayOut(operation);
    } catch (const Cancelled&) {
        if (HasScopeEnded()) throw;
    }
    if (superseded()) co_return;

    _state = WindowState::CloseAnimationDone;
    Owner().SetActive(false);
    if (superseded()) co_return;
    UnloadResources();
    if (!superseded()) _state = WindowState::Closed;
}

void CloseWindowButton::OnCreate() {
    Owner().Require<Button>().Clicked.Subscribe(this, [this] {
        if (auto* window = Owner().GetInParents<Window>()) window->TryClose();
    });
}

} // namespace greenhold
