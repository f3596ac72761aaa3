#pragma once

#include <vector>

namespace greenhold::HungarianAlgorithm {

// Pairs rows with columns, one to one, at the least total cost: for each row its column, or -1 when there are too few.
// Among equally cheap pairings, earlier rows get earlier columns.
std::vector<int> FindAssignments(const std::vector<std::vector<int>>& costs);

} // namespace greenhold::HungarianAlgorithm
