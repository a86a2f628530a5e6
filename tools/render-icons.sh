#!/usr/bin/env bash
# Renders the large PNG icons from the scalable one (resources/icons/hicolor/scalable/
# apps/kavrel.svg), for menus and software centres on screens that want more than 64
# pixels; the small ones are drawn by hand. Run it after changing the SVG, and commit
# the PNGs. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources/icons/hicolor"
for size in 128 256; do
    rsvg-convert --width "$size" --height "$size" scalable/apps/kavrel.svg \
        --output "${size}x${size}/apps/kavrel.png"
    echo "${size}x${size}/apps/kavrel.png"
done
