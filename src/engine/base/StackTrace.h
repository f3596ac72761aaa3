#pragma once

#include <array>
#include <string>

namespace greenhold {

// The return addresses of a call stack. Taking one is cheap; they are named only when it is read, as for a crash
// report. Functions of the game are named when the program exports its symbols, as ours do.
class StackTrace {
public:
    // Leaves out this many of the innermost frames, beside the capture's own.
    static StackTrace Capture(int skip = 0);

    bool IsEmpty() const { return _count == 0; }
    // A line for each frame, innermost first: "greenhold::Hero::Shoot() (greenhold+0x1a2b3c)".
    std::string ToString() const;

private:
    std::array<void*, 40> _frames{};
    int _count = 0;
};

} // namespace greenhold
