// The play clock of the now-playing line, and the demo clip's start from
// 3 seconds, muted; the equalizer's sliders are markup alone.
const CLOCK_INTERVAL_MS = 250;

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
  // Keeps reading this video even after an embed has taken its place.
  setInterval(() => {
    const state = video.paused ? 'PAUSED' : 'PLAYING';
    clock.textContent = clockTime(video.currentTime) + ' / ' + clockDuration(video.duration) + ' · ' + state;
  }, CLOCK_INTERVAL_MS);
}
startDemoClock();
