#!/usr/bin/python3
"""Merges the web font subsets of one face into one TrueType file.

    merge-subsets.py OUTPUT.ttf SUBSET.woff...

The subsets are cut from one font, so they share its metrics and names; the
first one gives the merged font its tables and names, the others add their
letters. Needs fontTools (Debian's python3-fonttools).
"""

import sys

from fontTools.merge import Merger
from fontTools.ttLib import TTFont


def main(output, subsets):
    font = Merger().merge(subsets)
    font.flavor = None  # plain TrueType, not WOFF
    # The dates of the face itself, not of the merge: every build then
    # makes the same bytes.
    first = TTFont(subsets[0])["head"]
    font["head"].created = first.created
    font["head"].modified = first.modified
    font.recalcTimestamp = False
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
