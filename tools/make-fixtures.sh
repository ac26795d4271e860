#!/usr/bin/env bash
# Makes the small media the page tests serve in place of outside clips.
# Run once; the results are committed, so the tests need no ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/../tests/fixtures"

# 40 s, long enough for a slow replay from 30 s; a key frame every second
# keeps seeks quick.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=160x90:rate=25:duration=40 \
  -c:v libvpx -b:v 16k -crf 40 -g 25 -an -metadata title= clip.webm

# The same picture as a live stream: no duration is written, so the browser
# reports an unbounded length.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=160x90:rate=25:duration=10 \
  -c:v libvpx -b:v 16k -crf 40 -g 25 -an -f webm -live 1 - > live.webm

# 4 s at 60 frames a second, each frame's number burned in as eight stripes
# of 20 pixels, black for 0 and white for 1, the lowest bit on the left: a
# test reads the frame shown from its pixels.
ffmpeg -hide_banner -loglevel error -y -f lavfi \
  -i "color=c=gray:size=160x90:rate=60:duration=4,format=gray,geq=lum='255*mod(floor(N/pow(2,floor(X/20))),2)'" \
  -pix_fmt yuv420p -c:v libvpx -crf 10 -b:v 100k -g 60 -an -metadata title= frames60.webm

# 8 s at 25 frames a second with the same burned-in frame number, and a
# tone, for the reel export's frame-exact and in-step checks.
ffmpeg -hide_banner -loglevel error -y -f lavfi \
  -i "color=c=gray:size=160x90:rate=25:duration=8,format=gray,geq=lum='255*mod(floor(N/pow(2,floor(X/20))),2)'" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=8" \
  -pix_fmt yuv420p -c:v libvpx -crf 10 -b:v 100k -g 25 -c:a libopus -b:a 48k -ac 2 -metadata title= frames25.webm
