"""The board as the tests model it: the three starting layouts, their
solutions by clicks, and how a click slides a tile."""


# The three starting layouts, cells 1..16 row by row, "" for the blank.
def _layout(text):
    return tuple("" if v == "_" else v for v in text.split())


LAYOUTS = (
    _layout("10 2 4 12  13 9 11 7  14 3 8 15  5 6 1 _"),
    _layout("11 3 5 13  15 10 12 8  1 4 9 14  6 7 2 _"),
    _layout("12 4 6 14  2 11 13 9  15 5 10 1  7 8 3 _"),
)
BLANK_BOARD = ("",) * 16
# What a blank tile (a tile with no caption) is called on the accessibility
# bus, so that a screen reader has something to say of it.
BLANK_NAME = "пусто"
SOLVED_BOARD = tuple(str(n) for n in range(1, 16)) + ("",)

# Cells to click in turn to solve each starting layout, as
# solve_layouts.py finds them.
SOLUTIONS = (
    (12, 11, 7, 6, 10, 14, 15, 11, 7, 6, 10, 14, 13, 9, 5, 6, 10, 14, 13, 9, 10, 11, 12, 8, 4, 3,
     2, 6, 5, 1, 2, 3, 7, 11, 12, 8, 7, 6, 5, 9, 10, 6, 7, 11, 15, 16),
    (12, 11, 10, 6, 2, 3, 4, 8, 7, 3, 2, 6, 7, 11, 15, 14, 10, 6, 2, 3, 7, 11, 12, 8, 4, 3, 7, 6,
     5, 9, 10, 11, 15, 14, 13, 9, 10, 6, 2, 1, 5, 6, 2, 3, 7, 11, 10, 14, 15, 16, 12, 8, 7, 6,
     10, 14, 15, 11, 7, 8, 12, 16),
    (15, 14, 13, 9, 10, 11, 7, 8, 12, 16, 15, 14, 13, 9, 10, 11, 15, 14, 10, 6, 7, 8, 12, 11, 10,
     9, 13, 14, 10, 6, 7, 3, 2, 1, 5, 6, 7, 3, 4, 8, 7, 3, 2, 1, 5, 9, 10, 11, 7, 3, 4, 8, 12, 16,
     15, 11, 7, 8, 12, 11, 10, 14, 15, 16),
)


def adjacent(a, b):
    """Cells that share a side."""
    (ra, ca), (rb, cb) = divmod(a - 1, 4), divmod(b - 1, 4)
    return abs(ra - rb) + abs(ca - cb) == 1


def slide(board, cell):
    """The board after a click on cell: a tile beside the blank moves into it."""
    board = list(board)
    blank = board.index("") + 1
    if board[cell - 1] and adjacent(cell, blank):
        board[blank - 1], board[cell - 1] = board[cell - 1], ""
    return tuple(board)


def layout_index(board):
    """Which of the three starting layouts the board shows, or None."""
    try:
        return LAYOUTS.index(tuple(board))
    except ValueError:
        return None
