/*
 * Gathers frame times, loading times and memory use, and writes them as JSON objects. `AddLaunch`
 * and `AddFrame` feed the counters and `ToJson` reports them, while `HoldingsJson` reads what the
 * process and the engine hold at the moment of the call. Times are counted in spans that widen by
 * a constant factor, so memory stays fixed however long a run is, and percentiles are approximate.
 */
#include "app/playtest/Stats.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/base/Census.h"
#include "engine/scene/World.h"
#include "engine/ui/Atlas.h"

namespace greenhold::script {
namespace {

constexpr double Megabyte = 1024 * 1024;

// The first two fields of `statm` are counts of pages, the second being those in memory: 25600
// pages of 4096 bytes are 100 MB. If the file cannot be read, the result is 0.
double ResidentMegabytes() {
    double totalPages = 0;
    double residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

} // namespace

void Stats::Samples::Add(double milliseconds) {
    // The logarithm gives the number of widenings from `Shortest` up to this time. Shorter times
    // land in span 0, and times beyond the scale in the last span.
    const double spans = std::log(std::max(milliseconds, Shortest) / Shortest) / std::log(Widening);
    ++_counts[std::min(static_cast<std::size_t>(spans), SpanCount - 1)];
    ++_size;
}

// `percent` must stay below 100: the place is then less than `_size`, and the walk over the spans
// stops within the array.
double Stats::Samples::Percentile(int percent) const {
    if (_size == 0) return 0;
    // The sample at this place in sorted order, as a sorted list would give it.
    const std::int64_t place = _size * percent / 100;
    std::int64_t below = 0;
    std::size_t span = 0;
    while (below + _counts[span] <= place) below += _counts[span++];
    // The middle of the span, on the scale that the spans are even on.
    return Shortest * std::pow(Widening, static_cast<double>(span) + 0.5);
}

void Stats::AddFrame(Simulation simulation, std::optional<Drawing> drawing, bool loading) {
    double milliseconds = simulation.Milliseconds;
    _since.Simulation.Add(milliseconds);
    _since.SimulationRan.Add(simulation.RanMilliseconds);
    if (drawing) {
        milliseconds += drawing->Milliseconds;
        _since.Drawn.Add(milliseconds);
        _since.DrawingWork.Add(drawing->WorkMilliseconds);
        _since.MostCalls = std::max(_since.MostCalls, drawing->Calls);
        _since.MostTriangles = std::max(_since.MostTriangles, drawing->Triangles);
        _since.ShadowsDrawnWhole += drawing->ShadowsDrawnWhole;
    }

    // A load is a run of loading frames plus the first frame after it: 40 and 60 ms loading, then
    // 20, make 120. The first load to end sets `_startUp` for good; one begun by a launch does not
    // count as a switch.
    if (!loading && _loadingSoFar == 0) return;
    _loadingSoFar += milliseconds;
    if (loading) return;
    if (!_launching) _since.LongestSwitch = std::max(_since.LongestSwitch, _loadingSoFar);
    if (!_startUp) _startUp = _loadingSoFar;
    _loadingSoFar = 0;
    _launching = false;
}

void Stats::AddLaunch(double milliseconds) {
    // Replaces the sum of a load left unfinished, so the frames that follow add to the launch
    // alone.
    _loadingSoFar = milliseconds;
    _launching = true;
}

std::string Stats::ToJson() const {
    // There is none once the game has quit.
    const World* world = Globals::Find<World>();
    std::string json = fmt::format(
        R"({{"frames": {}, "startup_ms": {:.1f}, "switch_ms_max": {:.1f}, "sim_ms_p50": {:.3f}, "sim_ms_p99": {:.3f}, )"
        R"("sim_ran_ms_p50": {:.3f}, "sim_ran_ms_p99": {:.3f}, "rss_mb": {:.1f}, "objects": {})",
        _since.Simulation.Size(), _startUp.value_or(_loadingSoFar), _since.LongestSwitch,
        _since.Simulation.Percentile(50), _since.Simulation.Percentile(99), _since.SimulationRan.Percentile(50),
        _since.SimulationRan.Percentile(99), ResidentMegabytes(), world ? world->ObjectCount() : 0);
    // The object stays open until the end so that these fields can be left out when no frame was
    // drawn.
    if (!_since.Drawn.IsEmpty()) {
        json += fmt::format(
            R"(, "frame_ms_p50": {:.2f}, "draw_work_ms_p50": {:.2f}, "draw_calls_max": {}, "triangles_max": {}, )"
            R"("drawn_frames": {}, "shadows_whole_frames": {})",
            _since.Drawn.Percentile(50), _since.DrawingWork.Percentile(50), _since.MostCalls, _since.MostTriangles,
            _since.Drawn.Size(), _since.ShadowsDrawnWhole);
    }
    return json + '}';
}

} // namespace greenhold::script

namespace greenhold::script {

std::string Stats::HoldingsJson(double gameSeconds, std::optional<DeviceHoldings> device) {
    const World* world = Globals::Find<World>();
    const Atlas* atlas = Globals::Find<Atlas>();
    // In use, and held free between what is in use.
    const struct mallinfo2 heap = mallinfo2();
    // `uordblks` leaves out blocks that malloc maps on their own, so `hblkhd` is added to get the
    // heap in use.
    std::string json = fmt::format(
        R"({{"game_s": {:.0f}, "rss_mb": {:.1f}, "heap_mb": {:.1f}, "heap_free_mb": {:.1f}, "objects": {}, )"
        R"("textures": {}, "texture_mb": {:.1f}, "meshes": {}, "mesh_mb": {:.1f}, "atlas_pictures": {})",
        gameSeconds, ResidentMegabytes(), static_cast<double>(heap.uordblks + heap.hblkhd) / Megabyte,
        static_cast<double>(heap.fordblks) / Megabyte, world ? world->ObjectCount() : 0, Census::Textures.Count.load(),
        static_cast<double>(Census::Textures.Bytes.load()) / Megabyte, Census::Meshes.Count.load(),
        static_cast<double>(Census::Meshes.Bytes.load()) / Megabyte, atlas ? atlas->PictureCount() : 0);
    if (world) json += fmt::format(R"(, "scene": "{}")", world->ActiveScene().Name());
    if (device) {
        json += fmt::format(R"(, "device_textures": {}, "device_meshes": {}, "device_programs": {})", device->Textures,
                            device->Meshes, device->Programs);
    }
    return json + '}';
}

} // namespace greenhold::script
