// The A-B loop: [ sets its start, ] its end, \ clears it; with A before B,
// playback wraps from B to A at whatever speed is in force.
// The clip's own loop would take over at its very end, so the wrap comes this much earlier there.
import { note, v, videoOnStage } from '../core/stage.js';
import { addShortcuts } from '../core/shortcuts.js';
import { EMBED_UNFOLLOWED, stripSay } from './drawer.js';
import { addWorkPart, workChanged } from './work.js';
import { watchPlayhead } from '../core/playhead.js';
import { clipLength, setTimelineShade } from './timeline.js';
import { eventTime, toMillis } from './event-model.js';

const LOOP_END_MARGIN = 0.1;

// Either end may be set alone; null where it is not.
let loopStart = null;
let loopEnd = null;
// Whether the playhead was last seen inside the loop: only passing B wraps.
let insideLoop = false;
// While an event's range plays, the loop waits.
let loopHeld = false;

export function holdLoop(held) {
  loopHeld = held;
}

export function loopRange() {
  return loopStart !== null && loopEnd !== null && loopStart < loopEnd ? { start: loopStart, end: loopEnd } : null;
}
setTimelineShade(loopRange);

function loopText() {
  const end = (time) => (time === null ? '–' : eventTime(time));
  return loopStart === null && loopEnd === null ? '' : 'Loop ' + end(loopStart) + ' → ' + end(loopEnd);
}

function showLoop() {
  stripSay(videoOnStage() ? loopText() : EMBED_UNFOLLOWED);
}

export function setLoop(start, end) {
  loopStart = start;
  loopEnd = end;
  insideLoop = false;
  showLoop();
  workChanged('loop', { start, end });
}

function markLoop(which) {
  if (!videoOnStage()) {
    note(EMBED_UNFOLLOWED);
    return;
  }
  const time = toMillis(v.currentTime);
  if (which === 'start') {
    setLoop(time, loopEnd);
  } else {
    setLoop(loopStart, time);
  }
  if (!loopRange()) {
    note('The loop needs its start before its end.');
  }
}

watchPlayhead((time) => {
  const range = loopRange();
  if (!range || loopHeld || v.seeking) {
    insideLoop = false;
    return;
  }
  const end = Math.min(range.end, clipLength() - LOOP_END_MARGIN);
  if (insideLoop && time >= end) {
    v.currentTime = range.start;
    return;
  }
  insideLoop = time >= range.start && time < end;
}, () => loopRange() !== null);

function checkLoop(value) {
  if (!value || typeof value !== 'object') {
    return 'a loop with a start and an end was expected';
  }
  for (const field of ['start', 'end']) {
    const time = value[field];
    if (time !== null && (typeof time !== 'number' || !Number.isFinite(time) || time < 0)) {
      return field + ' is not a time in seconds';
    }
  }
  return null;
}

v.addEventListener('sourcechange', showLoop);

addWorkPart('loop', {
  save: () => ({ start: loopStart, end: loopEnd }),
  load: (value) => {
    loopStart = value?.start ?? null;
    loopEnd = value?.end ?? null;
    insideLoop = false;
    showLoop();
  },
  check: checkLoop,
  changes: (before, after) => after
});

addShortcuts([
  { key: '[', shown: '[', does: 'Loop start (A) here', run: () => markLoop('start') },
  { key: ']', shown: ']', does: 'Loop end (B) here', run: () => markLoop('end') },
  { key: '\\', shown: '\\', does: 'Clear the loop', run: () => setLoop(null, null) }
]);
