#pragma once

#include <memory>

namespace greenhold {

struct Score;

// How a voice sounds right now, with distance and the mixer already worked in.
struct VoiceMix {
    float Gain = 1;
    float Pitch = 1;
    float Pan = 0; // -1 is left, 1 is right
    bool Loop = false;

    bool operator==(const VoiceMix&) const = default;
};

// One sound on its way to the speakers. Destroying it silences it.
class Voice {
public:
    virtual ~Voice() = default;

    // Called every frame. The voice starts with the first call that finds its samples ready.
    virtual void Update(const VoiceMix& mix) = 0;
};

// The speakers. Implemented by the platform and owned by Audio; it outlives its voices.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Does not wait for a long sound to be synthesized. Null when the device can play no more at once.
    virtual std::unique_ptr<Voice> Open(const std::shared_ptr<const Score>& score) = 0;
};

} // namespace greenhold
