#!/usr/bin/env bash
# Makes tools/capture-clip.webm, the 5-second stand-in for the demo clip that
# tools/capture.mjs films: a mown pitch seen from above, players and a ball
# moving, a little grain. Run once; the clip is committed.
set -euo pipefail
cd "$(dirname "$0")"

pitch="color=c=0x2f7d32:s=640x360:d=5:r=25,format=yuv420p"
pitch+=",geq=lum='p(X,Y)+12*(mod(floor((X+0.3*Y)/64),2))':cb='p(X,Y)':cr='p(X,Y)'"
pitch+=",drawbox=x=0:y=178:w=640:h=4:color=white@0.85:t=fill,drawbox=x=318:y=0:w=4:h=360:color=white@0.85:t=fill"
pitch+=",drawbox=x=20:y=110:w=90:h=140:color=white@0.85:t=3,drawbox=x=530:y=110:w=90:h=140:color=white@0.85:t=3"
player() { echo "color=c=$1:s=16x40:d=5:r=25"; }

ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$pitch" \
  -f lavfi -i "$(player 0xd32f2f)" -f lavfi -i "$(player 0x1565c0)" -f lavfi -i "$(player 0xd32f2f)" \
  -f lavfi -i "color=c=0xf5f5f5:s=12x12:d=5:r=25" \
  -filter_complex "[0][1]overlay=x='420-40*t':y='120+18*t'[a];[a][2]overlay=x='180+55*t':y='230-14*t'[b];[b][3]overlay=x='260+30*sin(t*2)':y='60+25*t'[c];[c][4]overlay=x='140+80*t':y='260-110*t+18*t*t',noise=alls=10:allf=t,format=yuv420p" \
  -c:v libvpx -b:v 500k -an capture-clip.webm
