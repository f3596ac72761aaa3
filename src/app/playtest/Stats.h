#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/Graphics.h"

namespace greenhold::script {

// The figures of `--stats`, gathered frame by frame. Times are real milliseconds. Owned by the headless game.
class Stats {
public:
    struct Drawing {
        double Milliseconds;
        // The time that all the program's threads ran in it, the renderer's own too: the work, which other work on
        // the machine lengthens little. The renderer draws a frame on while the next is simulated, so it is all that
        // the program ran since the frame before was given, less the simulation.
        double WorkMilliseconds;
        int Calls;
        int Triangles;
        bool ShadowsDrawnWhole;
    };

    struct Simulation {
        double Milliseconds;
        // The time that the game's thread ran in it, which other work on the machine does not lengthen.
        double RanMilliseconds;
    };

    // `loading` is true while a loading screen is up. The first such stretch is the start-up.
    void AddFrame(Simulation simulation, std::optional<Drawing> drawing, bool loading);
    // The time that a launch took before its first frame.
    void AddLaunch(double milliseconds);
    // Forgets everything but the start-up.
    void Restart() { _since = {}; }

    // Memory and objects are those of this moment.
    std::string ToJson() const;
    // One line of what the game holds now, after that many seconds of play: memory, objects, and the engine's own
    // counts of its textures, meshes and cached pictures, and of what the graphics device keeps of them.
    static std::string HoldingsJson(double gameSeconds, std::optional<DeviceHoldings> device);

private:
    // Times by how many fell into each of a fixed set of spans, so that an hour's session keeps no more than a
    // minute's. A span is about 1 % wide, which a percentile then is at most off by.
    class Samples {
    public:
        void Add(double milliseconds);
        double Percentile(int percent) const;
        std::int64_t Size() const { return _size; }
        bool IsEmpty() const { return _size == 0; }

    private:
        static constexpr double Shortest = 1e-4;
        static constexpr double Widening = 1.01;
        static constexpr std::size_t SpanCount = 2400;

        std::array<std::int64_t, SpanCount> _counts{};
        std::int64_t _size = 0;
    };

    struct Stretch {
        Samples Simulation;
        Samples SimulationRan;
        Samples Drawn;
        Samples DrawingWork;
        double LongestSwitch = 0;
        int MostCalls = 0;
        int MostTriangles = 0;
        int ShadowsDrawnWhole = 0;
    };

    Stretch _since;
    std::optional<double> _startUp;
    double _loadingSoFar = 0;
    bool _launching = false;
};

} // namespace greenhold::script
