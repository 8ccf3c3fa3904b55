#!/usr/bin/python3
"""Finds short solutions of the game's three starting layouts.

Prints, for each layout, the cells to click in turn (cell n is column
(n-1)%4, row (n-1)//4), as the SOLUTIONS table in harness/board.py holds them.
Weighted A* on the Manhattan distance with linear conflicts; a weight of
1.3 (the default) solves all three in seconds, a few moves above the
shortest. Run it again only if the starting layouts change:

    python3 solve_layouts.py [weight]
"""

import heapq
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


def longest_ordered_run(values):
    """Length of the longest increasing subsequence."""
    best = [1] * len(values)
    for i in range(len(values)):
        for j in range(i):
            if values[j] < values[i]:
                best[i] = max(best[i], best[j] + 1)
    return max(best, default=0)


def heuristic(board):
    distance = 0
    for i, tile in enumerate(board):
        if tile:
            goal = tile - 1
            distance += abs(i // 4 - goal // 4) + abs(i % 4 - goal % 4)
    # Tiles in their goal line but out of order: all but a longest ordered
    # run of them must step out of the line and back, two moves more each.
    for line in range(4):
        row = [board[line * 4 + c] for c in range(4)]
        column = [board[r * 4 + line] for r in range(4)]
        for cells, in_line in ((row, lambda t: (t - 1) // 4 == line),
                               (column, lambda t: (t - 1) % 4 == line)):
            goals = [t for t in cells if t and in_line(t)]
            distance += 2 * (len(goals) - longest_ordered_run(goals))
    return distance


def solvable(board):
    tiles = [t for t in board if t]
    inversions = sum(1 for a in range(15) for b in range(a + 1, 15) if tiles[a] > tiles[b])
    blank_row_from_bottom = 4 - board.index(0) // 4
    return (inversions + blank_row_from_bottom) % 2 == 1


def solve(start, weight):
    """Weighted A*: f = g + weight * h. Above 1 it gives up the shortest
    path for speed; 1.3 finds solutions a few moves longer in seconds."""
    queue = [(weight * heuristic(start), 0, start, start.index(0))]
    came_from = {start: None}
    cost = {start: 0}
    while queue:
        _, g, board, blank = heapq.heappop(queue)
        if g > cost[board]:
            continue
        if board == GOAL:
            moves = []
            while came_from[board] is not None:
                board, cell = came_from[board]
                moves.append(cell + 1)
            return moves[::-1]
        for cell in neighbours(blank):
            following = list(board)
            following[blank], following[cell] = following[cell], 0
            following = tuple(following)
            if following not in cost or cost[following] > g + 1:
                cost[following] = g + 1
                came_from[following] = (board, cell)
                heapq.heappush(queue, (g + 1 + weight * heuristic(following), g + 1, following, cell))
    return None


def main():
    weight = float(sys.argv[1]) if len(sys.argv) > 1 else 1.3
    for k, layout in enumerate(LAYOUTS):
        start = tuple(int(v) if v else 0 for v in layout)
        if not solvable(start):
            print("layout %d cannot be solved" % k)
            continue
        moves = solve(start, weight)
        print("%d: %d moves" % (k, len(moves)), file=sys.stderr)
        print("    %d: (%s)," % (k, ", ".join(str(m) for m in moves)))


if __name__ == "__main__":
    main()
