/*
 * Drains SDL's event queue into the game's input and keeps two flags, minimised and closed. Each
 * polled event is offered to the window, mouse, finger and, if allowed, key handlers in turn. They
 * look for different event types, so no event is acted on twice. Mouse and finger positions go
 * through the display first, and the mouse then counts as one more finger.
 */
#include "platform/WindowEvents.h"

#include <SDL.h>

#include <csignal>
#include <optional>

#include "engine/input/Input.h"
#include "platform/Display.h"

namespace greenhold {
namespace {

// Touch ids are masked to non-negative numbers in `DeliverFinger`, so -1 cannot clash with a real
// finger.
constexpr int MouseFinger = -1;
// A signal does not wake SDL's wait, so it looks up this often.
constexpr int LongestWaitMilliseconds = 100;

// Belongs to the process rather than to a run, and is all that a signal handler may touch.
volatile std::sig_atomic_t signalled = 0;

// SDL gives a key that types a character that character's code, so SDLK_a passes through as 97.
// Keys without one, such as F1, have a high bit set and are dropped unless a case names them; 0,
// the unknown key, is dropped too.
std::optional<Key> ToKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_DOWN: return Key::Down;
        case SDLK_UP: return Key::Up;
        case SDLK_KP_ENTER: return Key::Enter;
        default: return code > 0 && code < 128 ? std::optional(Key{code}) : std::nullopt;
    }
}

} // namespace

WindowEvents::WindowEvents(const Display& display) : _display(display) {
    // Mouse and fingers are each delivered as themselves; SDL's copies of one as the other would double every touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without this SDL swallows the click that brings the window to the front.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, [](int) { signalled = 1; });
}

void WindowEvents::Deliver(Input& input, bool withKeys) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        DeliverWindow(event);
        DeliverMouse(event, input);
        DeliverFinger(event, input);
        // Keys held back here have already left the queue, so they are lost rather than delivered
        // later.
        if (withKeys) DeliverKey(event, input);
    }
}

void WindowEvents::Wait() const {
    // Given no event to fill, SDL leaves what woke it in the queue for the next `Deliver`.
    SDL_WaitEventTimeout(nullptr, LongestWaitMilliseconds);
}

bool WindowEvents::IsClosed() const {
    // Neither flag is ever set back, so closing is final.
    return _closed || signalled;
}

void WindowEvents::DeliverWindow(const SDL_Event& event) {
    _closed |= event.type == SDL_QUIT;
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: _minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: _minimised = false; break;
    }
}

void WindowEvents::DeliverMouse(const SDL_Event& event, Input& input) const {
    if (event.type == SDL_MOUSEMOTION) {
        input.Move(MouseFinger, _display.ToScreen(Vec2(event.motion.x, event.motion.y)));
    } else if (event.type == SDL_MOUSEWHEEL) {
        input.TurnWheel(event.wheel.preciseY);
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        input.Press(MouseFinger, _display.ToScreen(Vec2(event.button.x, event.button.y)));
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
        input.Release(MouseFinger, _display.ToScreen(Vec2(event.button.x, event.button.y)));
    }
}

void WindowEvents::DeliverFinger(const SDL_Event& event, Input& input) const {
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) return;
    // A touch pad reports fingers too, but at places that have nothing to do with the window.
    if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID);
    if (!window) return;

    glm::ivec2 size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    // SDL gives a finger's place as a share of the window: 0.5 across a window 800 wide becomes
    // 400, the units in which the mouse arrives.
    const Vec2 position = _display.ToScreen(Vec2(event.tfinger.x, event.tfinger.y) * Vec2(size));
    const int finger = static_cast<int>(event.tfinger.fingerId & IntMax);
    switch (event.type) {
        case SDL_FINGERDOWN: input.Press(finger, position); break;
        case SDL_FINGERMOTION: input.Move(finger, position); break;
        case SDL_FINGERUP: input.Release(finger, position); break;
    }
}

void WindowEvents::DeliverKey(const SDL_Event& event, Input& input) const {
    if (event.type == SDL_TEXTINPUT) input.Type(event.text.text);
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    const std::optional<Key> key = ToKey(event.key.keysym.sym);
    if (!key) return;
    // The system repeats a held key as further presses. Only backspace lets them through, so that
    // holding it goes on deleting.
    if (event.type == SDL_KEYUP) {
        input.ReleaseKey(*key);
    } else if (!event.key.repeat || key == Key::Backspace) {
        input.PressKey(*key);
    }
}

} // namespace greenhold
