#pragma once

union SDL_Event;

namespace greenhold {

class Display;
class Input;

// Turns what happens to the window into the game's input, and notes when the player hides or closes it.
// A signal to end the process counts as closing. Owned by the program; the display outlives it.
class WindowEvents {
public:
    explicit WindowEvents(const Display& display);

    // A phone has no keyboard, so the caller decides whether keys get through.
    void Deliver(Input& input, bool withKeys);
    // Sleeps until there may be something to deliver.
    void Wait() const;

    bool IsMinimised() const { return _minimised; }
    bool IsClosed() const;

private:
    void DeliverWindow(const SDL_Event& event);
    void DeliverMouse(const SDL_Event& event, Input& input) const;
    void DeliverFinger(const SDL_Event& event, Input& input) const;
    void DeliverKey(const SDL_Event& event, Input& input) const;

    const Display& _display;
    bool _minimised = false;
    bool _closed = false;
};

} // namespace greenhold
