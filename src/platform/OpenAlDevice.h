#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace greenhold {

// Plays voices through OpenAL. Each score is synthesized on a thread of its own and kept for the next time, up to
// a bound on the samples held: past it, what has not been played for longest and is not sounding goes, and is
// synthesized again if it is played again.
class OpenAlDevice : public AudioDevice {
public:
    // About four minutes of sound: the music of a scene and all its effects.
    static constexpr std::size_t MostSampleBytes = 16 << 20;

    // The machine's speakers. Without any it says so and returns null: the game then runs silent.
    static std::unique_ptr<OpenAlDevice> OpenSpeakers();
    // A device that plays into memory, for Listen.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(std::size_t mostSampleBytes = MostSampleBytes);
    ~OpenAlDevice() override;

    std::unique_ptr<Voice> Open(const std::shared_ptr<const Score>& score) override;

    // Loopback only: the next seconds of output, left and right interleaved.
    std::vector<float> Listen(float seconds);
    void WaitForSynthesis();
    // The bytes of the synthesized sounds that it keeps.
    std::size_t SampleBytes() const;
    bool Holds(const std::shared_ptr<const Score>& score) const { return _buffers.contains(score); }

private:
    class Buffer;
    class Source;

    OpenAlDevice(ALCdevice_struct* device, ALCcontext_struct* context, std::size_t mostSampleBytes);
    static std::unique_ptr<OpenAlDevice> Start(ALCdevice_struct* device, const int* attributes,
                                               std::size_t mostSampleBytes);
    void Trim();

    ALCdevice_struct* _device;
    ALCcontext_struct* _context;
    std::size_t _mostSampleBytes;
    // A voice shares its buffer, so that one that sounds is never let go.
    std::map<std::shared_ptr<const Score>, std::shared_ptr<Buffer>> _buffers;
    std::uint64_t _opened = 0;
};

} // namespace greenhold
