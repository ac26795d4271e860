// The now-playing line (the source's name and the play clock), and the demo
// clip's start from 3 seconds, muted; the equalizer's sliders are markup alone.
import { DEMO_CLIP, playingSource } from '../core/stage.js';
import { clockDuration, clockTime } from '../core/time.js';

const CLOCK_INTERVAL_MS = 250;
const EMBED_CLOCK = '--:-- / --:-- · the embedded player\'s time cannot be read from this page';

function startDemoClock() {
  const video = document.querySelector('video');
  if (!video) {
    return;
  }
  video.muted = true;
  video.autoplay = true;
  video.src = DEMO_CLIP + '#t=3';
  video.play().catch(() => {});
  const clock = document.getElementById('playclock');
  const sourceName = document.getElementById('srcname');
  video.addEventListener('sourcechange', ({ detail }) => {
    sourceName.textContent = detail.name;
  });
  // Written only when the text changes, so a steady clock costs no layout.
  setInterval(() => {
    let text = EMBED_CLOCK;
    if (playingSource().kind !== 'embed') {
      const state = video.paused ? 'PAUSED' : 'PLAYING';
      text = clockTime(video.currentTime) + ' / ' + clockDuration(video.duration) + ' · ' + state;
    }
    if (clock.textContent !== text) {
      clock.textContent = text;
    }
  }, CLOCK_INTERVAL_MS);
}
startDemoClock();
