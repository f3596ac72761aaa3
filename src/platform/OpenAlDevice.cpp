/*
 * Plays synthesized scores as OpenAL sources, either to the speakers or into memory. Opening a
 * score finds or creates its shared buffer, whose samples are computed on another thread, and
 * returns a voice on a source of its own. The voice's updates hand the finished samples to OpenAL
 * and start the sound, so a voice that is not updated stays silent. Buffers stay cached by score
 * until a new score finds the cache over its bound. The OpenAL calls rely on the context made
 * current when the device starts.
 */
#include "platform/OpenAlDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <optional>

#include "engine/audio/Synthesizer.h"
#include "engine/base/Log.h"

namespace greenhold {

class OpenAlDevice::Buffer {
public:
    explicit Buffer(std::shared_ptr<const Score> score)
        : _samples(std::async(std::launch::async, [score] { return Synthesize(*score); })) {
        alGenBuffers(1, &_name);
        // Enough for a click, which would be over before it began if it had to wait for a slow frame.
        _samples.wait_for(std::chrono::milliseconds(2));
    }
    // The future goes after this body, and its destructor waits for a synthesis that is still
    // running.
    ~Buffer() { alDeleteBuffers(1, &_name); }

    void Wait() const {
        // A future is no longer valid once `get` has taken its samples, and waiting on such a one
        // is undefined.
        if (_samples.valid()) _samples.wait();
    }

    std::optional<ALuint> NameIfReady() {
        // The future doubles as the state: invalid means that the samples are already with OpenAL.
        // The upload thus happens once, in the first call after the synthesis ends, even if
        // several voices share the buffer.
        if (!_samples.valid()) return _name;
        if (_samples.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return {};
        const std::vector<int16_t> samples = _samples.get();
        _bytes = samples.size() * sizeof(int16_t);
        // OpenAL copies the samples, so the local vector may go. They are mono because OpenAL does
        // not place stereo buffers in space, and panning works by position.
        alBufferData(_name, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(_bytes), SampleRate);
        return _name;
    }

    // Nothing until its samples are with the device.
    std::size_t Bytes() const { return _bytes; }

    std::uint64_t LastOpened = 0;

private:
    std::future<std::vector<int16_t>> _samples;
    ALuint _name = 0;
    std::size_t _bytes = 0;
};

class OpenAlDevice::Source : public Voice {
public:
    Source(ALuint name, std::shared_ptr<Buffer> buffer) : _name(name), _buffer(std::move(buffer)) {}
    // The body runs before the members are destroyed, so the source is deleted before its share of
    // the buffer is released. OpenAL refuses to delete a buffer that a source still uses.
    ~Source() override { alDeleteSources(1, &_name); }

    void Update(const VoiceMix& mix) override {
        // `_mix` starts empty, which differs from any mix, so the first update sets everything
        // before the sound can start.
        if (mix != _mix) Apply(mix);
        if (_started) return;
        if (const auto buffer = _buffer->NameIfReady()) {
            alSourcei(_name, AL_BUFFER, static_cast<ALint>(*buffer));
            alSourcePlay(_name);
            _started = true;
        }
    }

private:
    void Apply(const VoiceMix& mix) {
        _mix = mix;
        alSourcef(_name, AL_GAIN, mix.Gain);
        alSourcef(_name, AL_PITCH, mix.Pitch);
        alSourcei(_name, AL_LOOPING, mix.Loop);
        // On an arc in front of the listener, so that the distance, and with it the gain, stays the same.
        alSource3f(_name, AL_POSITION, std::sin(mix.Pan), 0, -std::cos(mix.Pan));
    }

    ALuint _name;
    std::shared_ptr<Buffer> _buffer;
    std::optional<VoiceMix> _mix;
    bool _started = false;
};

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The sound libraries write their complaints straight to the terminal, a dozen lines on a machine without a sound
// card. The game says it once, in its own log, instead. A player who sets OpenAL's log level keeps it.
void QuietenSoundDrivers() {
    // The last argument, 0, leaves a value that is already set. This has to happen before OpenAL
    // opens a device.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // ALSA is OpenAL's to load, and stays loaded; this only reaches it first to hand it a handler of errors.
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&IgnoreAlsaError);
}

} // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenSpeakers() {
    QuietenSoundDrivers();
    auto device = Start(alcOpenDevice(nullptr), nullptr, MostSampleBytes);
    if (!device) Log::Info("No sound device was found; the game runs silent.");
    return device;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(std::size_t mostSampleBytes) {
    // Pairs of attribute and value, ended by 0. Stereo floats must match what `Listen` makes room
    // for.
    const ALCint format[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, SampleRate, 0};
    return Start(alcLoopbackOpenDeviceSOFT(nullptr), format, mostSampleBytes);
}

// Takes over the device: it is closed here if no context can be made, and by the destructor
// otherwise. A null device gives null, so callers pass on the result of opening unchecked.
std::unique_ptr<OpenAlDevice> OpenAlDevice::Start(ALCdevice* device, const int* attributes,
                                                  std::size_t mostSampleBytes) {
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    alcMakeContextCurrent(context);
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, mostSampleBytes));
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context, std::size_t mostSampleBytes)
    : _device(device), _context(context), _mostSampleBytes(mostSampleBytes) {}

OpenAlDevice::~OpenAlDevice() {
    // Buffers are deleted while the context is still current, and the context goes before its
    // device. Voices must be gone by now too, as they delete their sources in that context.
    _buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

std::unique_ptr<Voice> OpenAlDevice::Open(const std::shared_ptr<const Score>& score) {
    // Trims only for a score that is not held, before its entry is added. Scores are told apart by
    // pointer, so equal scores in two objects are synthesized twice.
    if (!_buffers.contains(score)) Trim();
    auto& buffer = _buffers[score];
    if (!buffer) buffer = std::make_shared<Buffer>(score);
    buffer->LastOpened = ++_opened;
    ALuint name = 0;
    alGenSources(1, &name);
    // The name stays 0 when OpenAL has no source left to give; the caller then gets null, though
    // the buffer remains cached.
    return name ? std::make_unique<Source>(name, buffer) : nullptr;
}

std::size_t OpenAlDevice::SampleBytes() const {
    std::size_t bytes = 0;
    for (const auto& [score, buffer] : _buffers) bytes += buffer->Bytes();
    return bytes;
}

void OpenAlDevice::Trim() {
    for (std::size_t bytes = SampleBytes(); bytes > _mostSampleBytes;) {
        auto oldest = _buffers.end();
        for (auto entry = _buffers.begin(); entry != _buffers.end(); ++entry) {
            // A count of 1 means that only the map holds the buffer, so no voice can need it. One
            // without bytes has not been uploaded, and dropping it would free nothing from the
            // total.
            const bool silent = entry->second.use_count() == 1 && entry->second->Bytes() > 0;
            if (silent && (oldest == _buffers.end() || entry->second->LastOpened < oldest->second->LastOpened))
                oldest = entry;
        }
        // Everything left is in use or not yet uploaded, so the total may stay above the bound
        // until a later call. Otherwise, with a bound of 100 and buffers of 60 and 50, the one
        // opened longer ago goes first.
        if (oldest == _buffers.end()) return;
        bytes -= oldest->second->Bytes();
        _buffers.erase(oldest);
    }
}

std::vector<float> OpenAlDevice::Listen(float seconds) {
    const auto frames = static_cast<ALCsizei>(seconds * SampleRate);
    // Two floats for each frame, left and right; a fraction of a frame is cut off.
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    alcRenderSamplesSOFT(_device, samples.data(), frames);
    return samples;
}

// Only waits for the threads. The samples reach OpenAL, and count in `SampleBytes`, at the next
// update of a voice that uses them.
void OpenAlDevice::WaitForSynthesis() {
    for (const auto& [score, buffer] : _buffers) buffer->Wait();
}

} // namespace greenhold
