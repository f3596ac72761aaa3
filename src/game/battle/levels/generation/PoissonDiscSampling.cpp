/*
 * Grows a random scatter of points by trying candidates in a ring around points already accepted,
 * with a grid that limits each distance check to nearby cells. GeneratePoints works in a flat
 * region that starts at zero, and calls IsValid before it records a candidate in both the list and
 * the grid, which must stay in step. The GetPositions overloads size the region and move its
 * points into the world.
 */
#include "game/battle/levels/generation/PoissonDiscSampling.h"

#include <cmath>

#include "engine/base/Random.h"

namespace greenhold::battle::PoissonDiscSampling {

std::vector<Vec2> GeneratePoints(float radius, int count, Vec2 sampleRegionSize, int numSamplesBeforeRejection) {
    // A cell's diagonal equals the radius, so two points in one cell would be too close. One
    // number per cell is therefore enough.
    const float cellSize = radius / std::sqrt(2.f);
    const int columns = CeilToInt(sampleRegionSize.x / cellSize);
    const int rows = CeilToInt(sampleRegionSize.y / cellSize);
    std::vector<std::vector<int>> grid(std::max(columns, 0), std::vector<int>(std::max(rows, 0), 0));
    std::vector<Vec2> points;
    // The centre only seeds the growth; it is never a point itself.
    std::vector<Vec2> spawnPoints{sampleRegionSize / 2.f};

    while (!spawnPoints.empty()) {
        const int spawnIndex = Random::Range(0, static_cast<int>(spawnPoints.size()));
        const Vec2 centre = spawnPoints[spawnIndex];
        bool accepted = false;
        for (int i = 0; i < numSamplesBeforeRejection; ++i) {
            const float angle = Random::Value() * Pi * 2;
            const Vec2 direction(std::sin(angle), std::cos(angle));
            // Nearer than one radius would always clash with an accepted point at the centre; the
            // upper limit of two radii keeps the growth dense.
            const Vec2 candidate = centre + direction * Random::Range(radius, 2 * radius);
            if (!IsValid(candidate, sampleRegionSize, cellSize, radius, points, grid)) continue;
            points.push_back(candidate);
            spawnPoints.push_back(candidate);
            // The size after the push is the new point's number counted from 1, which leaves 0 to
            // mean an empty cell.
            grid[TruncToInt(candidate.x / cellSize)][TruncToInt(candidate.y / cellSize)] =
                static_cast<int>(points.size());
            accepted = true;
            break;
        }
        // A spawn point that fails all its tries counts as surrounded and is dropped. Each turn
        // either adds a point or removes a spawn point, so the loop ends even if the count is
        // never reached.
        if (!accepted) spawnPoints.erase(spawnPoints.begin() + spawnIndex);
        if (static_cast<int>(points.size()) >= count) break;
    }
    return points;
}

bool IsValid(Vec2 candidate, Vec2 sampleRegionSize, float cellSize, float radius, const std::vector<Vec2>& points,
             const std::vector<std::vector<int>>& grid) {
    // This must come before the grid is read, since it keeps the cell indices within the grid.
    if (candidate.x < 0 || candidate.x >= sampleRegionSize.x || candidate.y < 0 || candidate.y >= sampleRegionSize.y)
        return false;
    const int columns = static_cast<int>(grid.size());
    const int rows = columns > 0 ? static_cast<int>(grid[0].size()) : 0;
    const int cellX = TruncToInt(candidate.x / cellSize);
    const int cellY = TruncToInt(candidate.y / cellSize);
    // Two cells each way are enough: a point three cells off is at least two cell widths away,
    // about 1.41 radii.
    for (int x = std::max(0, cellX - 2); x <= std::min(cellX + 2, columns - 1); ++x) {
        for (int y = std::max(0, cellY - 2); y <= std::min(cellY + 2, rows - 1); ++y) {
            const int point = grid[x][y] - 1;
            if (point < 0) continue;
            const Vec2 offset = candidate - points[point];
            if (glm::dot(offset, offset) < radius * radius) return false;
        }
    }
    return true;
}

std::vector<Vec3> GetPositions(Vec3 startSpawnPosition, Vec2 size, int count, float radius) {
    std::vector<Vec3> positions;
    // The flat y becomes z. With a start at x = 1 and a width of 6, points fall between -2 and 4
    // across.
    for (const Vec2& point : GeneratePoints(radius, count, size, 30))
        positions.emplace_back(startSpawnPosition.x + point.x - size.x / 2, startSpawnPosition.y,
                               startSpawnPosition.z + point.y);
    return positions;
}

std::vector<Vec3> GetPositions(Vec3 startSpawnPosition, int count, float radius) {
    // A radius of 2 and a count of 6 give a box 6 across and 3.3 + 4 = 7.3 along.
    const Vec2 size(3 * radius, 1.65f * radius + static_cast<float>(count) / 3 * radius);
    return GetPositions(startSpawnPosition, size, count, radius);
}

} // namespace greenhold::battle::PoissonDiscSampling
