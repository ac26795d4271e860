// Playback and sources: the control bar, clips by address, video-service
// embeds, local files and the stage's full screen.
import { announceSource, note, playingSource, stage, start, v } from '../core/stage.js';
import { addressName } from '../core/file-names.js';
import { steppedRate } from './speed-steps.js';
import { keepInFullscreen } from '../core/fullscreen-dock.js';

const EMBED_ENDPOINT = 'https://www.youtube-nocookie.com/embed/';
// A video-service ID is 11 characters right after one of the markers; the
// leftmost such place in the text wins.
const VIDEO_ID_PATTERN = /(?:v=|youtu\.be\/|embed\/)([A-Za-z0-9_-]{11})/;

export function togglePlay() {
  if (v.paused) {
    start();
  } else {
    v.pause();
  }
}

export function jump(seconds) {
  v.currentTime += seconds;
}

document.getElementById('play').addEventListener('click', togglePlay);
document.getElementById('back').addEventListener('click', () => jump(-10));
document.getElementById('fwd').addEventListener('click', () => jump(10));
const volumeSlider = /** @type {HTMLInputElement} */ (document.getElementById('vol'));
volumeSlider.addEventListener('input', () => {
  v.volume = Number(volumeSlider.value);
});
const speedSelect = /** @type {HTMLSelectElement} */ (document.getElementById('speed'));
speedSelect.addEventListener('change', () => {
  v.playbackRate = Number(speedSelect.value);
});
// The speed keys go through the drop-down's rates, from the rate in force.
export function stepSpeed(direction) {
  v.playbackRate = steppedRate([...speedSelect.options].map((option) => Number(option.value)), v.playbackRate, direction);
}

export function normalSpeed() {
  v.playbackRate = 1;
}
// The drop-down shows the rate in force, whoever set it; a rate it does not
// offer (from the video's own controls) leaves it showing none.
v.addEventListener('ratechange', () => {
  const shown = [...speedSelect.options].find((option) => Number(option.value) === v.playbackRate);
  speedSelect.selectedIndex = shown ? shown.index : -1;
});

// The badge says whether the video plays; its text at load stands until then.
const badge = stage.querySelector('.playing');
function showPlayState() {
  const text = (v.paused ? '❚❚ PAUSED ' : '▶ PLAYING ') + (playingSource().kind === 'demo' ? 'demo video' : 'video');
  if (badge.textContent !== text) {
    badge.textContent = text;
  }
}
for (const type of ['play', 'pause', 'emptied', 'error', 'sourcechange']) {
  v.addEventListener(type, showPlayState);
}

// What an embed takes out of the stage (the video, the badge, the drawing
// surface, as they are), to be put back when a clip or file comes after it.
let stageBeforeEmbed = null;

function showVideo() {
  if (stageBeforeEmbed) {
    stage.replaceChildren(...stageBeforeEmbed);
    stageBeforeEmbed = null;
  }
}

let fileUrl = null;
const filePicker = /** @type {HTMLInputElement} */ (document.getElementById('file'));
filePicker.addEventListener('change', () => {
  const file = filePicker.files[0];
  if (!file) {
    return;
  }
  const previous = fileUrl;
  fileUrl = URL.createObjectURL(file);
  showVideo();
  v.src = fileUrl;
  // Only once the video has let go of the earlier file.
  if (previous) {
    URL.revokeObjectURL(previous);
  }
  announceSource({ kind: 'file', name: file.name, key: 'file:' + file.name + ':' + file.size, size: file.size, file });
  start();
});

function embedVideo(id) {
  const frame = document.createElement('iframe');
  frame.setAttribute('width', '100%');
  frame.setAttribute('height', '560');
  frame.src = EMBED_ENDPOINT + id + '?autoplay=1&mute=1';
  frame.allow = 'autoplay; fullscreen';
  frame.allowFullscreen = true;
  frame.title = 'Embedded video player';
  stageBeforeEmbed ??= [...stage.childNodes];
  stage.replaceChildren(frame);
  announceSource({ kind: 'embed', name: id, key: 'embed:' + id });
}

function loadAddress() {
  const text = /** @type {HTMLInputElement} */ (document.getElementById('url')).value.trim();
  const match = VIDEO_ID_PATTERN.exec(text);
  if (text) {
    // Otherwise choosing the same file again would be no change, and nothing would play it.
    filePicker.value = '';
  }
  if (match) {
    embedVideo(match[1]);
  } else if (text) {
    showVideo();
    v.src = text;
    announceSource({ kind: 'address', name: addressName(text), key: 'address:' + text, address: text });
    start();
  }
}
document.getElementById('load').addEventListener('click', loadAddress);

export function showStageFullscreen() {
  stage.requestFullscreen().catch(() => note('The browser refused full screen.'));
}
document.getElementById('fs').addEventListener('click', showStageFullscreen);
// What the page says stays in sight over the full-screen stage.
keepInFullscreen(document.getElementById('note'));
