// The move, the starting layouts and the win check, on any store of cells.
#include "board.h"

#include <array>

namespace core {

namespace {

// The neighbours of each cell, in the order in which the move looks at them.
// Zero ends a list: corners have two neighbours, edges three, inner cells four.
constexpr std::array<std::array<int, 4>, CellCount + 1> Neighbours{{
    {},              // no cell 0
    {2, 5},          // 1
    {1, 6, 3},       // 2
    {2, 4, 7},       // 3
    {3, 8},          // 4
    {1, 6, 9},       // 5
    {10, 2, 5, 7},   // 6
    {3, 6, 8, 11},   // 7
    {7, 4, 12},      // 8
    {10, 13, 5},     // 9
    {11, 9, 14, 6},  // 10
    {10, 12, 15, 7}, // 11
    {16, 11, 8},     // 12
    {9, 14},         // 13
    {15, 10, 13},    // 14
    {16, 11, 14},    // 15
    {15, 12},        // 16
}};

struct BaseCell {
    int cell;
    int value;
};

// Twelve cells take their base value plus k, written in this order.
constexpr std::array<BaseCell, 12> BaseArrangement{
    {{15, 1}, {2, 2}, {10, 3}, {3, 4}, {13, 5}, {14, 6}, {8, 7}, {11, 8}, {6, 9}, {1, 10}, {7, 11}, {4, 12}}};

// The other three tiles, per k, for cells 12, 5 and 9 in that order.
constexpr std::array<int, 3> RestCells{12, 5, 9};
constexpr std::array<std::array<const char *, 3>, 3> RestTiles{{
    {"15", "13", "14"}, // k = 0
    {"14", "15", "1"},  // k = 1
    {"1", "2", "15"},   // k = 2
}};

} // namespace

void move(Cells &cells, int cell)
{
    // Every neighbour is looked at, also after a move; once the clicked cell
    // is blank no later neighbour can match, so at most one tile moves.
    for (int neighbour : Neighbours[cell]) {
        if (neighbour == 0)
            break;
        if (cells.text(neighbour).empty()) {
            cells.setText(neighbour, cells.text(cell));
            cells.setText(cell, std::string());
        }
    }
}

int layoutOffset(double r)
{
    return static_cast<int>(r * 3);
}

void layOut(Cells &cells, int k)
{
    for (const BaseCell &base : BaseArrangement)
        cells.setText(base.cell, std::to_string(base.value + k));
    for (int i = 0; i < 3; ++i)
        cells.setText(RestCells[i], RestTiles[k][i]);
    cells.setText(16, std::string());
}

bool isSolved(const Cells &cells)
{
    for (int cell = 1; cell <= 15; ++cell) {
        if (cells.text(cell) != std::to_string(cell))
            return false;
    }
    return true;
}

} // namespace core
