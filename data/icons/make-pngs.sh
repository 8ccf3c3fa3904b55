#!/bin/sh
# Write the game's desktop icon (the light bulb) as PNG files for the
# hicolor icon theme.  16x16 and 32x32 are the pixel-art pictures as drawn
# (the window's own icons; needs ImageMagick); 48x48, 64x64 and 128x128 are
# drawn from the scalable picture hicolor/scalable/apps/kvadrilo.svg (needs
# rsvg-convert, from librsvg2-bin).  The PNGs are kept in the source tree,
# so that building the game needs neither; the packaging tests draw the
# large ones again and compare.
#
# Usage: sh make-pngs.sh        (run make-icons.py first if an XPM changed)
set -eu
cd "$(dirname "$0")"

pixel_art() {  # pixel_art SOURCE.xpm SIZE
    dir="hicolor/$2x$2/apps"
    mkdir -p "$dir"
    convert "$1" -strip "PNG32:$dir/kvadrilo.png"
}

scalable() {  # scalable SIZE
    dir="hicolor/$1x$1/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$1" --height "$1" --format png \
        --output "$dir/kvadrilo.png" hicolor/scalable/apps/kvadrilo.svg
}

pixel_art lightbulb-16.xpm 16
pixel_art lightbulb-32.xpm 32
scalable 48
scalable 64
scalable 128
