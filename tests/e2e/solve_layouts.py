#!/usr/bin/python3
"""Finds shortest solutions of the game's three starting layouts.

Prints, for each layout, the cells to click in turn (cell n is column
(n-1)%4, row (n-1)//4), as the SOLUTIONS table in test_win.py holds them.
IDA* with the Manhattan distance and linear conflicts; each layout takes
a few minutes. Run it again only if the starting layouts change:

    python3 solve_layouts.py
"""

import sys

from harness import LAYOUTS

GOAL = tuple(range(1, 16)) + (0,)


def neighbours(blank):
    row, column = divmod(blank, 4)
    result = []
    if row > 0:
        result.append(blank - 4)
    if row < 3:
        result.append(blank + 4)
    if column > 0:
        result.append(blank - 1)
    if column < 3:
        result.append(blank + 1)
    return result


def heuristic(board):
    distance = 0
    for i, tile in enumerate(board):
        if tile:
            goal = tile - 1
            distance += abs(i // 4 - goal // 4) + abs(i % 4 - goal % 4)
    # Two tiles in their goal line but in the wrong order: one must step aside.
    for line in range(4):
        row = [board[line * 4 + c] for c in range(4)]
        column = [board[r * 4 + line] for r in range(4)]
        for cells, in_line in ((row, lambda t: (t - 1) // 4 == line),
                               (column, lambda t: (t - 1) % 4 == line)):
            goals = [t for t in cells if t and in_line(t)]
            for a in range(len(goals)):
                for b in range(a + 1, len(goals)):
                    if goals[a] > goals[b]:
                        distance += 2
                        break
    return distance


def solvable(board):
    tiles = [t for t in board if t]
    inversions = sum(1 for a in range(15) for b in range(a + 1, 15) if tiles[a] > tiles[b])
    blank_row_from_bottom = 4 - board.index(0) // 4
    return (inversions + blank_row_from_bottom) % 2 == 1


def solve(start):
    path = []
    board = list(start)

    def search(blank, g, bound, previous, h):
        f = g + h
        if f > bound:
            return f
        if h == 0:
            return True
        smallest = None
        for cell in neighbours(blank):
            if cell == previous:
                continue
            tile = board[cell]
            board[blank], board[cell] = tile, 0
            path.append(cell)
            result = search(cell, g + 1, bound, blank, heuristic(board))
            if result is True:
                return True
            path.pop()
            board[cell], board[blank] = tile, 0
            if smallest is None or result < smallest:
                smallest = result
        return smallest if smallest is not None else float("inf")

    bound = heuristic(board)
    while True:
        result = search(board.index(0), 0, bound, None, bound)
        if result is True:
            return [cell + 1 for cell in path]
        bound = result


def main():
    for k, layout in enumerate(LAYOUTS):
        start = tuple(int(v) if v else 0 for v in layout)
        if not solvable(start):
            print("layout %d cannot be solved" % k)
            continue
        moves = solve(start)
        print("%d: %d moves" % (k, len(moves)), file=sys.stderr)
        print("    %d: (%s)," % (k, ", ".join(str(m) for m in moves)))


if __name__ == "__main__":
    main()
