// The puzzle's rules over the board's sixteen cell texts: the move, the
// starting layouts and the win check. No toolkit code: the board is read and
// written only through Cells, which the main window implements over its tiles.
#pragma once

#include <string>

namespace core {

constexpr int CellCount = 16;

// Cells are numbered 1 to 16 row by row from the top left.
constexpr int rowOf(int cell)
{
    return (cell - 1) / 4;
}
constexpr int columnOf(int cell)
{
    return (cell - 1) % 4;
}

// The board's whole state: one text per cell, "1" to "15" or empty (blank).
class Cells {
public:
    virtual ~Cells() = default;
    virtual std::string text(int cell) const = 0; // 1 <= cell <= 16
    virtual void setText(int cell, const std::string &text) = 0;
};

// Slides the tile in `cell` into a blank neighbour, if it has one.
void move(Cells &cells, int cell);

// The layout offset k (0, 1 or 2) for a random draw 0 <= r < 1.
int layoutOffset(double r);

// Writes starting layout k (0 <= k <= 2) over the whole board.
void layOut(Cells &cells, int k);

// True when cells 1 to 15 hold "1" to "15"; cell 16 is not looked at.
bool isSolved(const Cells &cells);

} // namespace core
