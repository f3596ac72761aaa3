#include "app/playtest/Stats.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/scene/World.h"

namespace greenhold::script {
namespace {

double Percentile(std::vector<double> samples, std::size_t percent) {
    if (samples.empty()) return 0;
    std::ranges::sort(samples);
    return samples[samples.size() * percent / 100];
}

double ResidentMegabytes() {
    double totalPages = 0;
    double residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

} // namespace

void Stats::AddFrame(Simulation simulation, std::optional<Drawing> drawing, bool loading) {
    double milliseconds = simulation.Milliseconds;
    _since.Simulation.push_back(milliseconds);
    _since.SimulationRan.push_back(simulation.RanMilliseconds);
    if (drawing) {
        milliseconds += drawing->Milliseconds;
        _since.Drawn.push_back(milliseconds);
        _since.MostCalls = std::max(_since.MostCalls, drawing->Calls);
        _since.MostTriangles = std::max(_since.MostTriangles, drawing->Triangles);
    }

    if (!loading && _loadingSoFar == 0) return;
    _loadingSoFar += milliseconds;
    if (loading) return;
    if (!_launching) _since.LongestSwitch = std::max(_since.LongestSwitch, _loadingSoFar);
    if (!_startUp) _startUp = _loadingSoFar;
    _loadingSoFar = 0;
    _launching = false;
}

void Stats::AddLaunch(double milliseconds) {
    _loadingSoFar = milliseconds;
    _launching = true;
}

std::string Stats::ToJson() const {
    // There is none once the game has quit.
    const World* world = Globals::Find<World>();
    std::string json = fmt::format(
        R"({{"frames": {}, "startup_ms": {:.1f}, "switch_ms_max": {:.1f}, "sim_ms_p50": {:.3f}, "sim_ms_p99": {:.3f}, )"
        R"("sim_ran_ms_p50": {:.3f}, "sim_ran_ms_p99": {:.3f}, "rss_mb": {:.1f}, "objects": {})",
        _since.Simulation.size(), _startUp.value_or(_loadingSoFar), _since.LongestSwitch,
        Percentile(_since.Simulation, 50), Percentile(_since.Simulation, 99), Percentile(_since.SimulationRan, 50),
        Percentile(_since.SimulationRan, 99), ResidentMegabytes(), world ? world->ObjectCount() : 0);
    if (!_since.Drawn.empty()) {
        json += fmt::format(R"(, "frame_ms_p50": {:.2f}, "draw_calls_max": {}, "triangles_max": {})",
                            Percentile(_since.Drawn, 50), _since.MostCalls, _since.MostTriangles);
    }
    return json + '}';
}

} // namespace greenhold::script
