// The current time as it moves: watchers are called after every seek and a
// few times a second while the video plays, and on every frame shown while
// one of them asks for that, so none of them polls.
import { v } from './stage.js';

const playheadWatchers = [];

// everyFrame, when given, says whether the watcher needs every frame just now
// (a loop to wrap, a range to end); frames cost the page a little each.
export function watchPlayhead(watcher, everyFrame = () => false) {
  playheadWatchers.push({ watcher, everyFrame });
}

function tellPlayhead() {
  const time = v.currentTime;
  for (const { watcher } of playheadWatchers) {
    watcher(time);
  }
  // A watcher may want frames from now on, a loop just set for one.
  nextPlayheadFrame();
}

// Frames where the browser reports them; animation frames otherwise. Both
// stop in a hidden tab, where timeupdate goes on a few times a second.
let playheadFrame = null;
function nextPlayheadFrame() {
  if (playheadFrame !== null || v.paused || !playheadWatchers.some(({ everyFrame }) => everyFrame())) {
    return;
  }
  const ticked = () => {
    playheadFrame = null;
    tellPlayhead();
  };
  playheadFrame = 'requestVideoFrameCallback' in v ? v.requestVideoFrameCallback(ticked) : requestAnimationFrame(ticked);
}
// A new source may never show the frame asked for on the old one.
v.addEventListener('emptied', () => {
  if (playheadFrame !== null) {
    ('cancelVideoFrameCallback' in v ? v.cancelVideoFrameCallback(playheadFrame) : cancelAnimationFrame(playheadFrame));
    playheadFrame = null;
  }
});
v.addEventListener('play', nextPlayheadFrame);
v.addEventListener('playing', nextPlayheadFrame);
for (const type of ['seeked', 'timeupdate', 'pause', 'durationchange', 'emptied']) {
  v.addEventListener(type, tellPlayhead);
}
