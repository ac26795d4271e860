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

# Clips to compare, each frame's moment burned in as 16 blocks along its top
# edge (bit i of the moment in 1/240 s, lowest at the left, white for 1),
# so a test reads which frame shows from the pixels. Below, a colour of
# each clip's own. Made at a high bitrate so that the blocks stay sharp.
# counter W H RATE SECONDS MOMENT CB CR FILE
counter() {
  local block=$(($1 / 16))
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "color=c=gray:size=$1x$2:rate=$3:duration=$4" \
    -vf "geq=lum='if(lt(Y,H/4),16+219*mod(floor(($5)/pow(2,floor(X/$block))),2),110)':cb='if(lt(Y,H/4),128,$6)':cr='if(lt(Y,H/4),128,$7)'" \
    -c:v libvpx -b:v 800k -crf 4 -qmin 0 -qmax 8 -g "$3" -an -metadata title= "$8"
}
# Two 60 fps clips 37 frames apart in content, of different sizes.
counter 192 108 60 40 '4*N' 90 190 count-60a.webm
counter 288 162 60 40 '4*(N+37)' 190 90 count-60b.webm
# The first clip's content at 25 fps.
counter 192 108 25 40 'floor(9.6*N)' 90 90 count-25.webm
# A 240 fps capture written as 30 fps, so it plays eight times slower.
counter 192 108 30 40 'N' 190 190 count-slow.webm
