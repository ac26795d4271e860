// Two videos in step: each one's time and seek bar, its capture rate, the
// nudges, "Sync here" and, once synced, one set of controls over both.
// While both play, the second follows the frames the first shows, by small
// rate changes or, far off, a seek. Announces `comparesync` on document: the offset in seconds, or null.
import { start, v } from '../core/stage.js';
import { CTRL_ALT, ON_MAC, addShortcuts } from '../core/shortcuts.js';
import { setTransport } from '../player/player.js';
import { compareBar, compareOpen, second } from './compare.js';
import { frameLengthKnown, frameOrigin, frameSeconds } from '../player/frame-length.js';
import {
  SEEK_DRIFT, driftCorrection, formatOffset, frameMiddle, mediaAt, mediaTimeNow, momentOf, offsetSeconds, placeIn, playableRate, sentThere, steadyDrift,
  syncAt, timeScale,
} from './pair-time.js';

/** @typedef {'first' | 'second'} Which */
const VIDEOS = { first: v, second };
const OTHER = { first: 'second', second: 'first' };

let synced = false;
/** @type {{ first: import('./pair-time.js').Side, second: import('./pair-time.js').Side }} */
const sides = { first: { origin: 0, scale: 1 }, second: { origin: 0, scale: 1 } };
// Whether the pair plays, and at what rate (real seconds a second).
let playing = false;
let pairRate = 1;
// A video held at its start or end while the other plays on.
const parked = { first: false, second: false };
// The capture rate each video was told, frames a second, or null: as recorded.
const captureRates = { first: null, second: null };
// Where the pair last sent each video (NaN once its seeks have landed) and
// the rate last given, to tell them from the user's.
const asked = { first: { seek: NaN, rate: null }, second: { seek: NaN, rate: null } };
// The frame each showed last: its media time and when it was shown.
const shown = { first: null, second: null };
// The first video's loop, put back when the sync ends.
let firstLooped = false;

export function pairSynced() {
  return synced;
}

function scaleOf(which) {
  return timeScale(captureRates[which], 1 / frameSeconds(VIDEOS[which]));
}

// A seeking event is told by where the video then stands, not counted: a
// busy Firefox folds a seek into the next with one event for both, and
// Chromium may send one seek's event twice.
function seekVideo(which, time) {
  VIDEOS[which].currentTime = time;
  asked[which].seek = VIDEOS[which].currentTime;
}

function rateVideo(which, rate) {
  const video = VIDEOS[which];
  asked[which].rate = rate;
  if (Math.abs(video.playbackRate - rate) > 1e-6) {
    video.playbackRate = rate;
  }
}

function playVideo(which) {
  if (which === 'first') {
    start();
  } else {
    second.play().catch(() => {
      // Overtaken by a pause or a new source; the error event tells the rest.
    });
  }
}

// The moment of the pair: from the first video unless it is held at an end
// while the second plays on.
function moment() {
  const which = parked.first && !parked.second ? 'second' : 'first';
  return momentOf(sides[which], VIDEOS[which].currentTime);
}

// Each video to its frame at the moment, held at its start or end outside
// its length; the one the moment came from stays where it is, and so does
// one already there (a seek takes Firefox a few hundred milliseconds).
function seekPair(at, except = null) {
  for (const which of /** @type {Which[]} */ (['first', 'second'])) {
    const video = VIDEOS[which];
    const { place, time } = placeIn(mediaAt(sides[which], at), video.duration);
    parked[which] = place !== 'within';
    const target = place === 'within' ? frameMiddle(time, frameSeconds(video), frameOrigin(video)) : time;
    if (which !== except && (video.seeking || !video.paused || !sentThere(target, video.currentTime))) {
      seekVideo(which, target);
    }
    if (parked[which]) {
      video.pause();
    }
  }
  if (playing) {
    startTogether();
  }
}

// Paused videos start once both stand at their frames: one whose seek
// landed first would play on ahead of the other.
function startTogether() {
  const seeking = [v, second].find((video) => video.seeking);
  if (seeking) {
    seeking.addEventListener('seeked', startTogether, { once: true });
    return;
  }
  for (const which of /** @type {Which[]} */ (['first', 'second'])) {
    if (playing && !parked[which] && VIDEOS[which].paused) {
      playVideo(which);
    }
  }
}

function applyRates() {
  for (const which of /** @type {Which[]} */ (['first', 'second'])) {
    rateVideo(which, playableRate(pairRate * sides[which].scale));
  }
}

function playPair() {
  let at = moment();
  // Both at their ends: from the start again, as a single clip loops.
  const ends = ['first', 'second'].every((which) => placeIn(mediaAt(sides[which], at), VIDEOS[which].duration).place === 'after');
  if (ends) {
    at = Math.min(momentOf(sides.first, 0), momentOf(sides.second, 0));
  }
  playing = true;
  applyRates();
  seekPair(at);
}

function pausePair() {
  playing = false;
  const at = moment();
  v.pause();
  second.pause();
  seekPair(at);
}

const transport = {
  togglePlay: () => (playing ? pausePair() : playPair()),
  jump: (seconds) => seekPair(moment() + seconds)
};

// The user's own acts on either video (its controls, the timeline, a frame
// step, the slow replay) move the pair.
function followUser(which, type) {
  if (!synced) {
    return;
  }
  const video = VIDEOS[which];
  if (type === 'seeking') {
    if (!sentThere(asked[which].seek, video.currentTime)) {
      parked[which] = false;
      seekPair(momentOf(sides[which], video.currentTime), which);
    }
  } else if (type === 'play' && !playing) {
    playPair();
  } else if (type === 'pause' && playing && !video.ended && !parked[which]) {
    pausePair();
  } else if (type === 'ended') {
    parked[which] = true;
    if (parked[OTHER[which]]) {
      playing = false;
    }
  } else if (type === 'ratechange' && which === 'first' && Math.abs(video.playbackRate - asked.first.rate) > 1e-6) {
    // The speed chosen is the pair's, in real time.
    pairRate = video.playbackRate;
    applyRates();
  }
}

// Where the second shows a frame, the first's frame of the same moment is
// predicted from its last; the difference is the drift. A video held at an
// end joins in once the moment reaches its length.
function onFrame(which, now, frame) {
  // By the rendering step both videos' frames are painted in: Firefox's
  // expectedDisplayTime is that step or a refresh later, as it happens.
  shown[which] = { mediaTime: frame.mediaTime, shownAt: now };
  watchFrames(which);
  if (!synced || !playing) {
    return;
  }
  const other = OTHER[which];
  if (parked[other]) {
    const { place } = placeIn(mediaAt(sides[other], momentOf(sides[which], frame.mediaTime)), VIDEOS[other].duration);
    if (place === 'within' && !parked[which]) {
      seekPair(momentOf(sides[which], VIDEOS[which].currentTime), which);
    }
    return;
  }
  const leader = shown.first;
  if (which !== 'second' || !leader || parked.first || v.paused || v.seeking || second.paused || second.seeking) {
    return;
  }
  const leaderTime = mediaTimeNow(leader, shown.second.shownAt, v.playbackRate);
  const target = momentOf(sides.first, leaderTime);
  recentDrifts.push(momentOf(sides.second, frame.mediaTime) - target);
  if (recentDrifts.length > DRIFT_FRAMES) {
    recentDrifts.shift();
  }
  const correction = driftCorrection({
    drift: steadyDrift(recentDrifts), rate: pairRate, scale: sides.second.scale, frameSeconds: frameSeconds(second), current: second.playbackRate
  });
  if (correction.seek) {
    recentDrifts.length = 0;
    // Where the first will be once the seek has landed, as long as the last one took.
    seekStarted = performance.now();
    seekVideo('second', mediaAt(sides.second, target + seekSeconds * pairRate));
  } else {
    rateVideo('second', correction.rate);
  }
}

// The drifts of the second's last few frames: one frame's, late or early, moves nothing.
const DRIFT_FRAMES = 5;
const recentDrifts = [];
// A seek or a new rate starts them anew.
for (const type of ['seeking', 'ratechange', 'play']) {
  v.addEventListener(type, () => {
    recentDrifts.length = 0;
  });
}

// How long the second's last seek while playing took, in seconds, and when the one under way began.
let seekSeconds = 0;
let seekStarted = null;
second.addEventListener('seeked', () => {
  if (seekStarted !== null) {
    seekSeconds = Math.min(SEEK_DRIFT, (performance.now() - seekStarted) / 1000);
    seekStarted = null;
  }
});

const frameWatches = { first: null, second: null };
function watchFrames(which) {
  const video = VIDEOS[which];
  frameWatches[which] = synced && 'requestVideoFrameCallback' in video
    ? video.requestVideoFrameCallback((now, frame) => onFrame(which, now, frame))
    : null;
}

export function syncHere() {
  if (!(v.readyState >= 1 && second.readyState >= 1)) {
    showOffset('Load both videos first.');
    return;
  }
  v.pause();
  second.pause();
  playing = false;
  const [first, other] = syncAt(
    { time: v.currentTime, frameSeconds: frameSeconds(v), frameOrigin: frameOrigin(v), scale: scaleOf('first') },
    { time: second.currentTime, frameSeconds: frameSeconds(second), frameOrigin: frameOrigin(second), scale: scaleOf('second') });
  beginSync(first, other, 0);
}

// Each side's origin and scale given, from the pair's moment at.
function beginSync(first, other, at) {
  sides.first = first;
  sides.second = other;
  if (!synced) {
    firstLooped = v.loop;
  }
  synced = true;
  v.loop = false;
  second.loop = false;
  pairRate = v.playbackRate / first.scale;
  setTransport(transport);
  applyRates();
  seekPair(at);
  for (const which of /** @type {Which[]} */ (['first', 'second'])) {
    if (frameWatches[which] === null) {
      watchFrames(which);
    }
  }
  showOffset();
  announceSync();
}

// The sync as kept with the work: each side's origin and scale, or null.
export function pairSides() {
  return synced ? { first: { ...sides.first }, second: { ...sides.second } } : null;
}

export function pairCaptureRates() {
  return { ...captureRates };
}

// A kept sync and capture rates put back once both videos know their
// length; the first stays where it is and the second joins it.
/** @param {{ first: import('./pair-time.js').Side, second: import('./pair-time.js').Side } | null} kept @param {{ first: number | null, second: number | null }} rates */
export function restoreSync(kept, rates) {
  for (const which of /** @type {Which[]} */ (['first', 'second'])) {
    captureRates[which] = rates[which];
    captureFields[which].value = rates[which] === null ? '' : String(rates[which]);
  }
  if (!kept || !(v.readyState >= 1 && second.readyState >= 1)) {
    return;
  }
  v.pause();
  second.pause();
  playing = false;
  beginSync({ ...kept.first }, { ...kept.second }, momentOf(kept.first, v.currentTime));
}

export function unsync() {
  if (!synced) {
    return;
  }
  synced = false;
  playing = false;
  parked.first = false;
  parked.second = false;
  v.loop = firstLooped;
  setTransport(null);
  for (const which of /** @type {Which[]} */ (['first', 'second'])) {
    if (frameWatches[which] !== null) {
      VIDEOS[which].cancelVideoFrameCallback(frameWatches[which]);
      frameWatches[which] = null;
    }
  }
  showOffset();
  announceSync();
}

function announceSync() {
  document.dispatchEvent(new CustomEvent('comparesync', { detail: synced ? offsetSeconds(sides.first, sides.second) : null }));
}

// One video alone by one of its own frames; in sync, its origin moves with it.
/** @param {Which} which @param {number} direction */
export function nudge(which, direction) {
  const video = VIDEOS[which];
  if (!(video.readyState >= 1)) {
    return;
  }
  const length = frameSeconds(video);
  if (synced) {
    if (playing) {
      pausePair();
    }
    sides[which] = { ...sides[which], origin: sides[which].origin + direction * length };
    showOffset();
    announceSync();
  }
  video.pause();
  seekVideo(which, Math.max(0, frameMiddle(video.currentTime, length, frameOrigin(video)) + direction * length));
}

// Told a capture rate, a video's time runs true: in sync, the moment stays and the rates follow.
function setCaptureRate(which, rate) {
  const at = synced ? moment() : 0;
  captureRates[which] = rate > 0 ? rate : null;
  if (synced) {
    const scale = scaleOf(which);
    sides[which] = { origin: VIDEOS[which].currentTime - at * scale, scale };
    applyRates();
    showOffset();
  }
  announceSync();
}

const captureFields = {};

// The bar's second row: each video's time, seek bar, nudges and capture
// rate; then the sync and the offset.
const syncRow = document.createElement('div');
syncRow.className = 'compare-row';
const offsetText = document.createElement('span');
offsetText.className = 'compare-offset';
offsetText.setAttribute('role', 'status');
const syncButton = document.createElement('button');
syncButton.type = 'button';
syncButton.textContent = 'Sync here';
syncButton.setAttribute('aria-label', 'Sync here');
syncButton.title = 'From here on, one set of controls drives both videos';
syncButton.addEventListener('click', syncHere);
const unsyncButton = document.createElement('button');
unsyncButton.type = 'button';
unsyncButton.textContent = 'Unsync';
unsyncButton.addEventListener('click', unsync);

function timeParts(which, letter) {
  const video = VIDEOS[which];
  const time = document.createElement('span');
  time.className = 'compare-time';
  const seek = document.createElement('input');
  seek.type = 'range';
  seek.min = '0';
  seek.step = 'any';
  seek.value = '0';
  seek.setAttribute('aria-label', letter + ': where in the video');
  seek.addEventListener('input', () => {
    video.currentTime = Number(seek.value);
  });
  const button = (text, label, direction) => {
    const made = document.createElement('button');
    made.type = 'button';
    made.textContent = text;
    made.title = label;
    made.setAttribute('aria-label', label);
    made.addEventListener('click', () => nudge(which, direction));
    return made;
  };
  const capture = document.createElement('input');
  capture.type = 'number';
  capture.min = '1';
  capture.placeholder = 'as is';
  capture.setAttribute('aria-label', letter + ': captured at, frames a second');
  capture.title = 'The rate a slow-motion video was captured at, so that its time runs true';
  capture.addEventListener('change', () => setCaptureRate(which, Number(capture.value)));
  captureFields[which] = capture;
  const captureLabel = document.createElement('label');
  captureLabel.append('fps ', capture);
  const show = () => {
    const text = letter + ' ' + video.currentTime.toFixed(2) + ' s';
    if (time.textContent !== text) {
      time.textContent = text;
    }
    seek.max = String(Number.isFinite(video.duration) ? video.duration : 0);
    seek.value = String(video.currentTime);
  };
  for (const type of ['timeupdate', 'seeked', 'loadedmetadata', 'emptied']) {
    video.addEventListener(type, show);
  }
  show();
  const group = document.createElement('span');
  group.className = 'compare-side';
  group.append(time, seek, button('◂', letter + ': one frame back', -1), button('▸', letter + ': one frame on', 1), captureLabel);
  return group;
}

function showOffset(message = null) {
  const known = frameLengthKnown(v) && frameLengthKnown(second) ? '' : ' (frame length not yet seen)';
  offsetText.textContent = message ?? (synced ? 'In sync, B ' + formatOffset(offsetSeconds(sides.first, sides.second)) + known : 'Not in sync');
  unsyncButton.hidden = !synced;
}

syncRow.append(timeParts('first', 'A'), timeParts('second', 'B'), syncButton, unsyncButton, offsetText);
compareBar.appendChild(syncRow);
showOffset();

for (const which of /** @type {Which[]} */ (['first', 'second'])) {
  for (const type of ['seeking', 'play', 'pause', 'ended', 'ratechange']) {
    VIDEOS[which].addEventListener(type, () => followUser(which, type));
  }
  // Landed, a seek has had all its events: the user may later send the video there.
  VIDEOS[which].addEventListener('seeked', () => {
    if (!VIDEOS[which].seeking) {
      asked[which].seek = NaN;
    }
  });
}
// Another source on either side, or the view closed, ends the sync.
v.addEventListener('sourcechange', unsync);
document.addEventListener('comparechange', (event) => {
  const { changed, value } = /** @type {CustomEvent} */ (event).detail;
  if (changed === 'source' || (changed === 'open' && !value)) {
    unsync();
  }
});

const ALT = ON_MAC ? '⌥' : 'Alt+';
const NUDGES = [
  { code: 'Comma', key: ',', direction: -1, does: 'one frame back' },
  { code: 'Period', key: '.', direction: 1, does: 'one frame on' }
];
addShortcuts([
  ...NUDGES.map(({ code, key, direction, does }) => ({ code, alt: true, shown: ALT + key, does: 'Compare: the second video alone ' + does,
    run: () => nudge('second', direction), repeats: true, active: compareOpen })),
  ...NUDGES.map(({ code, key, direction, does }) => ({ code, ctrlAlt: true, shown: CTRL_ALT + key, does: 'Compare: the first video alone ' + does,
    run: () => nudge('first', direction), repeats: true, active: compareOpen }))
]);
