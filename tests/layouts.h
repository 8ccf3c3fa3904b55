// Boards the tests name, as sixteen tokens row by row, "_" for a blank cell.
#pragma once

// The starting layout that Play lays out for a draw of 0 to 1/3.
inline constexpr char FirstLayout[] = "10 2 4 12 13 9 11 7 14 3 8 15 5 6 1 _";
