#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace greenhold::battle {

// Spreads points over a rectangle so that no two are closer than a radius, growing outwards from its centre.
// Draws from the game's one random generator.
namespace PoissonDiscSampling {

// Up to `count` points in [0, width) × [0, height); fewer when the region fills up first.
std::vector<Vec2> GeneratePoints(float radius, int count, Vec2 sampleRegionSize, int numSamplesBeforeRejection = 30);

// Whether a candidate lies inside the region and keeps its distance from every recorded point. `grid` holds, per
// cell, the number of the point in it (from 1), or 0.
bool IsValid(Vec2 candidate, Vec2 sampleRegionSize, float cellSize, float radius, const std::vector<Vec2>& points,
             const std::vector<std::vector<int>>& grid);

// Points over a box of `size` (across, along), centred across on the start and reaching forward from it.
std::vector<Vec3> GetPositions(Vec3 startSpawnPosition, Vec2 size, int count, float radius);

// Points over a box that grows with the count: 3 radii across, and 1.65 radii plus a radius per three points along.
std::vector<Vec3> GetPositions(Vec3 startSpawnPosition, int count, float radius);

} // namespace PoissonDiscSampling
} // namespace greenhold::battle
