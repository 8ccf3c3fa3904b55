#!/bin/sh
# Write the game's desktop icon (the light bulb) as PNG files for the
# hicolor icon theme.  16x16 and 32x32 are the pixel-art pictures as drawn;
# 48x48, 64x64 and 128x128 are exact nearest-neighbour enlargements of them
# (16 x 3, 32 x 2, 32 x 4), transparency kept.  Needs ImageMagick.
#
# Usage: sh make-pngs.sh        (run make-icons.py first if an XPM changed)
set -eu
cd "$(dirname "$0")"

png() {  # png SOURCE.xpm PERCENT SIZE
    dir="hicolor/$3x$3/apps"
    mkdir -p "$dir"
    convert "$1" -filter point -resize "$2%" -strip "PNG32:$dir/kvadrilo.png"
}

png lightbulb-16.xpm 100 16
png lightbulb-32.xpm 100 32
png lightbulb-16.xpm 300 48
png lightbulb-32.xpm 200 64
png lightbulb-32.xpm 400 128
