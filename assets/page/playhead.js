// The current time as it moves: watchers are called on every frame shown
// while the video plays, and after every seek, so none of them polls.
const playheadWatchers = [];

function watchPlayhead(watcher) {
  playheadWatchers.push(watcher);
}

function tellPlayhead() {
  const time = v.currentTime;
  for (const watcher of playheadWatchers) {
    watcher(time);
  }
}

// Frames where the browser reports them; animation frames otherwise. Both
// stop in a hidden tab, where timeupdate goes on a few times a second.
let playheadFrame = null;
function nextPlayheadFrame() {
  if (playheadFrame !== null || v.paused) {
    return;
  }
  const ticked = () => {
    playheadFrame = null;
    tellPlayhead();
    nextPlayheadFrame();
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
