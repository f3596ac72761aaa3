#pragma once

#include <atomic>
#include <cstdint>

namespace greenhold {

// How many of one kind of resource are alive, and their bytes. A count that keeps rising over a long session shows
// what is kept too long.
struct Tally {
    std::atomic<std::int64_t> Count = 0;
    std::atomic<std::int64_t> Bytes = 0;
};

// A member that counts its owner in a tally for as long as it lives; a copy counts again.
class Counted {
public:
    explicit Counted(Tally& tally, std::int64_t bytes = 0) : _tally(&tally), _bytes(bytes) { Enter(); }
    Counted(const Counted& other) : _tally(other._tally), _bytes(other._bytes) { Enter(); }
    Counted& operator=(const Counted& other) {
        if (this == &other) return *this;
        Leave();
        _tally = other._tally;
        _bytes = other._bytes;
        Enter();
        return *this;
    }
    ~Counted() { Leave(); }

private:
    void Enter() {
        _tally->Count.fetch_add(1, std::memory_order_relaxed);
        _tally->Bytes.fetch_add(_bytes, std::memory_order_relaxed);
    }
    void Leave() {
        _tally->Count.fetch_sub(1, std::memory_order_relaxed);
        _tally->Bytes.fetch_sub(_bytes, std::memory_order_relaxed);
    }

    Tally* _tally;
    std::int64_t _bytes;
};

// The engine's tallies, read by the figures of a scripted session.
struct Census {
    static inline Tally Textures;
    static inline Tally Meshes;
};

} // namespace greenhold
