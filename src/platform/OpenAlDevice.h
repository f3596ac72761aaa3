#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace greenhold {

// Plays voices through OpenAL. Each score is synthesized once, on a thread of its own, and kept for the run.
class OpenAlDevice : public AudioDevice {
public:
    // The machine's speakers. Without any it says so and returns null: the game then runs silent.
    static std::unique_ptr<OpenAlDevice> OpenSpeakers();
    // A device that plays into memory, for Listen.
    static std::unique_ptr<OpenAlDevice> OpenLoopback();
    ~OpenAlDevice() override;

    std::unique_ptr<Voice> Open(const std::shared_ptr<const Score>& score) override;

    // Loopback only: the next seconds of output, left and right interleaved.
    std::vector<float> Listen(float seconds);
    void WaitForSynthesis();

private:
    class Buffer;
    class Source;

    OpenAlDevice(ALCdevice_struct* device, ALCcontext_struct* context);
    static std::unique_ptr<OpenAlDevice> Start(ALCdevice_struct* device, const int* attributes);

    ALCdevice_struct* _device;
    ALCcontext_struct* _context;
    std::map<std::shared_ptr<const Score>, std::unique_ptr<Buffer>> _buffers;
};

} // namespace greenhold
