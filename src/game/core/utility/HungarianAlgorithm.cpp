/*
 * Finds the cheapest one-to-one pairing of rows and columns. FindAssignments copies the costs into
 * a wider type, laid out so that rows do not outnumber columns, and Solver does all its work in
 * its constructor. There, each round finds a chain of zeros and swaps marks along it, which gives
 * one more row a star, until every row has one. The stars are then the answer.
 */
#include "game/core/utility/HungarianAlgorithm.h"

#include <algorithm>
#include <cstdint>

namespace greenhold::HungarianAlgorithm {
namespace {

constexpr int None = -1;

// Reductions can leave the range of the given costs.
using Matrix = std::vector<std::vector<std::int64_t>>;

// Munkres' steps on a matrix with no more rows than columns. A row holds at most one star and one prime, and a column
// at most one star, so the marks are kept as indices.
class Solver {
public:
    // Needs at least one row. Subtracting a row's least cost does not change which pairing is
    // cheapest, because every row is paired exactly once.
    explicit Solver(Matrix costs)
        : _costs(std::move(costs)),
          _rows(static_cast<int>(_costs.size())),
          _columns(static_cast<int>(_costs.front().size())),
          _starOfRow(_rows, None),
          _starOfColumn(_columns, None) {
        for (int row = 0; row < _rows; ++row) {
            const std::int64_t least = std::ranges::min(_costs[row]);
            for (int column = 0; column < _columns; ++column) {
                _costs[row][column] -= least;
                const bool free = _starOfRow[row] == None && _starOfColumn[column] == None;
                if (free && _costs[row][column] == 0) Star({row, column});
            }
        }
        while (std::ranges::count(_starOfRow, None) > 0) SwapMarksAlongPath(FindPathStart());
    }

    const std::vector<int>& ColumnOfEachRow() const { return _starOfRow; }
    const std::vector<int>& RowOfEachColumn() const { return _starOfColumn; }

private:
    struct Location {
        int Row;
        int Column;
    };

    // Primes uncovered zeros until one lies in a row without a star. Each other pass covers one
    // more row, so the loop ends. Something is always uncovered: the starless row stays so, and
    // with no more rows than columns, a column is free as well.
    Location FindPathStart() {
        _primeOfRow.assign(_rows, None);
        _rowCovered.assign(_rows, false);
        _columnCovered.assign(_columns, false);
        for (int column = 0; column < _columns; ++column) _columnCovered[column] = _starOfColumn[column] != None;

        while (true) {
            const Location least = LeastUncovered();
            if (const std::int64_t cost = _costs[least.Row][least.Column]; cost != 0) Shift(cost);
            _primeOfRow[least.Row] = least.Column;
            if (_starOfRow[least.Row] == None) return least;
            _rowCovered[least.Row] = true;
            _columnCovered[_starOfRow[least.Row]] = false;
        }
    }

    Location LeastUncovered() const {
        Location least{None, None};
        for (int row = 0; row < _rows; ++row) {
            for (int column = 0; column < _columns; ++column) {
                if (_rowCovered[row] || _columnCovered[column]) continue;
                if (least.Row == None || _costs[row][column] < _costs[least.Row][least.Column]) least = {row, column};
            }
        }
        return least;
    }

    // Uncovered cells lose the amount, cells covered twice gain it, and the rest stay as they are.
    // Starred and primed zeros are covered exactly once and so remain zero, and no cell turns
    // negative because the amount is the least uncovered cost.
    void Shift(std::int64_t amount) {
        for (int row = 0; row < _rows; ++row) {
            for (int column = 0; column < _columns; ++column) {
                if (_rowCovered[row]) _costs[row][column] += amount;
                if (!_columnCovered[column]) _costs[row][column] -= amount;
            }
        }
    }

    void SwapMarksAlongPath(Location prime) {
        while (true) {
            // Has to be read before Star overwrites it. The displaced row then moves to its own
            // prime, and the chain ends at a column that had no star.
            const int displacedRow = _starOfColumn[prime.Column];
            Star(prime);
            if (displacedRow == None) return;
            prime = {displacedRow, _primeOfRow[displacedRow]};
        }
    }

    void Star(Location at) {
        _starOfRow[at.Row] = at.Column;
        _starOfColumn[at.Column] = at.Row;
    }

    // The constructor's initialisers read the members declared before them, so this order matters.
    Matrix _costs;
    int _rows;
    int _columns;
    std::vector<int> _starOfRow;
    std::vector<int> _starOfColumn;
    std::vector<int> _primeOfRow;
    std::vector<bool> _rowCovered;
    std::vector<bool> _columnCovered;
};

} // namespace

// For {{1, 2}, {2, 4}} the result is {1, 0}, at a cost of 4 rather than 5. The first row sets the
// width, and a shorter row after it throws std::out_of_range.
std::vector<int> FindAssignments(const std::vector<std::vector<int>>& costs) {
    const std::size_t rows = costs.size();
    const std::size_t columns = costs.empty() ? 0 : costs.front().size();
    if (columns == 0) return std::vector<int>(rows, None);

    const bool transposed = rows > columns;
    Matrix matrix(std::min(rows, columns), std::vector<std::int64_t>(std::max(rows, columns)));
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            (transposed ? matrix[column][row] : matrix[row][column]) = costs[row].at(column);
        }
    }
    const Solver solver(std::move(matrix));
    // In a transposed matrix the columns are the caller's rows: {{5}, {2}, {9}} gives {-1, 0, -1}.
    return transposed ? solver.RowOfEachColumn() : solver.ColumnOfEachRow();
}

} // namespace greenhold::HungarianAlgorithm
