// Playback and sources: the control bar, sound, clips by address, video-service
// embeds, local files, what the note says of them, and the stage's full screen.
import { SOURCE_FAILED, announceSource, awaitingSource, note, noteSays, playingSource, stage, start, v } from '../core/stage.js';
import { addressName } from '../core/file-names.js';
import { steppedRate } from './speed-steps.js';
import { keepInFullscreen } from '../core/fullscreen-dock.js';

const EMBED_ENDPOINT = 'https://www.youtube-nocookie.com/embed/';
// A video-service ID is 11 characters right after one of the markers; the
// leftmost such place in the text wins.
const VIDEO_ID_PATTERN = /(?:v=|youtu\.be\/|embed\/)([A-Za-z0-9_-]{11})/;

// While another capability drives more than this video (two compared in
// step), play/pause and the jumps go through it: { togglePlay, jump } or null.
let transport = null;

export function setTransport(next) {
  transport = next;
}

export function togglePlay() {
  if (transport) {
    transport.togglePlay();
  } else if (v.paused) {
    start();
  } else {
    v.pause();
  }
}

export function jump(seconds) {
  if (transport) {
    transport.jump(seconds);
  } else {
    v.currentTime += seconds;
  }
}

document.getElementById('play').addEventListener('click', togglePlay);
document.getElementById('back').addEventListener('click', () => jump(-10));
document.getElementById('fwd').addEventListener('click', () => jump(10));
const volumeSlider = /** @type {HTMLInputElement} */ (document.getElementById('vol'));
// Moving the slider asks for sound: a muted video would stay silent at any volume.
volumeSlider.addEventListener('input', () => {
  v.volume = Number(volumeSlider.value);
  v.muted = false;
});

export function toggleMute() {
  v.muted = !v.muted;
}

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

// The badge says whether the video plays, or waits for a source to answer;
// its text at load stands until then.
const badge = stage.querySelector('.playing');
function showPlayState() {
  const state = awaitingSource() ? '◌ WAITING FOR ' : v.paused ? '❚❚ PAUSED ' : '▶ PLAYING ';
  const text = state + (playingSource().kind === 'demo' ? 'demo video' : 'video');
  if (badge.textContent !== text) {
    badge.textContent = text;
  }
}
for (const type of ['play', 'pause', 'emptied', 'loadedmetadata', 'error', 'sourcechange']) {
  v.addEventListener(type, showPlayState);
}

// What the note says of a source the user chose, while nothing else has
// been said since: loading, waiting, playing or failed.
const SOURCE_ANSWER_MS = 10000; // long enough for a slow server, short enough that a dead one is told
let sourceNote = null;
let answerBound = null;

function sayOfSource(text) {
  sourceNote = text;
  note(text);
}

function stillSaidOfSource() {
  return sourceNote !== null && noteSays(sourceNote);
}

// Said before the source is announced, so that what its work says on
// loading comes after and stands.
function sayLoading(name) {
  clearTimeout(answerBound);
  sayOfSource('Loading ' + name + '…');
  answerBound = setTimeout(() => {
    if (awaitingSource()) {
      sayOfSource('No answer from ' + name + ' after ' + SOURCE_ANSWER_MS / 1000 + ' s; still waiting for it.');
    }
  }, SOURCE_ANSWER_MS);
}

v.addEventListener('playing', () => {
  if (stillSaidOfSource() && sourceNote !== SOURCE_FAILED) {
    sayOfSource('Playing ' + playingSource().name + '.');
  }
});
v.addEventListener('loadeddata', () => {
  if (stillSaidOfSource() && v.paused) {
    sayOfSource(playingSource().name + ' is loaded, paused.');
  }
});
// A chosen source stops at its end, which the note tells, as the demo would loop.
v.addEventListener('ended', () => {
  if (stillSaidOfSource()) {
    sayOfSource(playingSource().name + ' played to its end.');
  }
});

// A source of its own: what the user chooses plays once to its end, where
// the demo loops.
function playChosen(address, source, { askToRead }) {
  showVideo();
  v.loop = false;
  // Asked, a site that allows it lets snapshots and clips read the picture.
  if (askToRead) {
    v.crossOrigin = 'anonymous';
  } else {
    v.removeAttribute('crossorigin');
  }
  v.src = address;
  sayLoading(source.name);
  announceSource(source);
  start();
}

// A site that refuses to be read may still let its clip play: it is loaded
// again without asking, once, before it counts as failed.
v.addEventListener('error', () => {
  if (v.crossOrigin !== null && v.readyState === v.HAVE_NOTHING && playingSource().kind === 'address') {
    v.removeAttribute('crossorigin');
    v.src = playingSource().address;
    start();
    return;
  }
  clearTimeout(answerBound);
  sayOfSource(SOURCE_FAILED);
});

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
const addressField = /** @type {HTMLInputElement} */ (document.getElementById('url'));
filePicker.addEventListener('change', () => {
  const file = filePicker.files[0];
  if (!file) {
    return;
  }
  const previous = fileUrl;
  fileUrl = URL.createObjectURL(file);
  // The field names what plays, and a file has no address to show there.
  addressField.value = '';
  playChosen(fileUrl, { kind: 'file', name: file.name, key: 'file:' + file.name + ':' + file.size, size: file.size, file }, { askToRead: false });
  // Only once the video has let go of the earlier file.
  if (previous) {
    URL.revokeObjectURL(previous);
  }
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
  clearTimeout(answerBound);
  sayOfSource('The video service\'s own player shows ' + id + '.');
  announceSource({ kind: 'embed', name: id, key: 'embed:' + id });
}

function loadAddress() {
  const text = addressField.value.trim();
  const match = VIDEO_ID_PATTERN.exec(text);
  if (text) {
    // Otherwise choosing the same file again would be no change, and nothing would play it.
    filePicker.value = '';
  }
  if (match) {
    embedVideo(match[1]);
  } else if (text) {
    playChosen(text, { kind: 'address', name: addressName(text), key: 'address:' + text, address: text }, { askToRead: true });
  }
}
document.getElementById('load').addEventListener('click', loadAddress);

export function showStageFullscreen() {
  stage.requestFullscreen().catch(() => note('The browser refused full screen.'));
}
document.getElementById('fs').addEventListener('click', showStageFullscreen);
// What the page says stays in sight over the full-screen stage.
keepInFullscreen(document.getElementById('note'));
