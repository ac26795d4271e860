#!/usr/bin/env bash
# Renders packaging/windows/icon.svg into packaging/windows/orbalix-sports.ico
# at 16, 32, 48 and 256 pixels, each stored as a PNG. The same SVG gives the
# same icon, byte for byte. Run after changing the SVG; the icon is committed.
# Installs its tools (librsvg2-bin, optipng, icoutils) when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-missing rsvg-convert=librsvg2-bin optipng=optipng icotool=icoutils

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
images=()
for size in 16 32 48 256; do
  rsvg-convert --width="$size" --height="$size" packaging/windows/icon.svg --output="$work/$size.png"
  # 32-bit RGBA, as Windows expects of icon images.
  optipng -quiet -o7 -strip all -nb -nc -np "$work/$size.png"
  images+=(--raw="$work/$size.png")
done
icotool --create --output="${1:-packaging/windows/orbalix-sports.ico}" "${images[@]}"
