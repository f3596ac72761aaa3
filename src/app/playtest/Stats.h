#pragma once

#include <optional>
#include <string>
#include <vector>

namespace greenhold::script {

// The figures of `--stats`, gathered frame by frame. Times are real milliseconds. Owned by the headless game.
class Stats {
public:
    struct Drawing {
        double Milliseconds;
        int Calls;
        int Triangles;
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

private:
    struct Stretch {
        std::vector<double> Simulation;
        std::vector<double> SimulationRan;
        std::vector<double> Drawn;
        double LongestSwitch = 0;
        int MostCalls = 0;
        int MostTriangles = 0;
    };

    Stretch _since;
    std::optional<double> _startUp;
    double _loadingSoFar = 0;
    bool _launching = false;
};

} // namespace greenhold::script
