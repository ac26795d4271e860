// The now-playing line: the source's name and the play clock; the
// equalizer's sliders are markup alone.
import { awaitingSource, playingSource, v } from '../core/stage.js';
import { clockDuration, clockTime } from '../core/time.js';

const CLOCK_INTERVAL_MS = 250;
const EMBED_CLOCK = '--:-- / --:-- · the embedded player\'s time cannot be read from this page';

const clock = document.getElementById('playclock');
const sourceName = document.getElementById('srcname');
v.addEventListener('sourcechange', (event) => {
  sourceName.textContent = /** @type {CustomEvent} */ (event).detail.name;
});
// Written only when the text changes, so a steady clock costs no layout.
setInterval(() => {
  let text = EMBED_CLOCK;
  if (playingSource().kind !== 'embed') {
    // A source that has not answered is not playing, though asked to.
    const state = awaitingSource() ? 'WAITING' : v.paused ? 'PAUSED' : 'PLAYING';
    text = clockTime(v.currentTime) + ' / ' + clockDuration(v.duration) + ' · ' + state;
  }
  if (clock.textContent !== text) {
    clock.textContent = text;
  }
}, CLOCK_INTERVAL_MS);
