// Playing events: an event's range from the list, Play all through those
// shown, n and p from one to the next, and which event is the current one.
// n and p look past an event begun this recently, so p can go on backwards while playing.
import { note, start, v, videoOnStage } from '../core/stage.js';
import { addShortcuts } from '../core/shortcuts.js';
import { watchPlayhead } from '../core/playhead.js';
import { listedEvents, shownEvents } from './events.js';
import { latestAt } from './event-model.js';
import { holdLoop, setLoop } from './loop.js';

const STEP_BACK_SECONDS = 0.5;
// A playhead this far outside the range being played means the user went elsewhere.
const LEFT_RANGE_SECONDS = 0.5;

// The range being played: { event, queue, played } (queue: the events Play
// all has still to play; played: those it has played, latest last), or null.
let rangePlay = null;
// The event last jumped to, while the playhead is inside it.
let jumpedEvent = null;
// Whether Play all is on, to its last event's end.
export let playingAll = false;

// The loop waits while a range plays.
function setRangePlay(range) {
  rangePlay = range;
  holdLoop(range !== null);
}

// Tells the views whether Play all is on.
function playAllChanged() {
  document.dispatchEvent(new CustomEvent('playallchange', { detail: playingAll }));
}

// The event being played or last jumped to, else the latest begun under the playhead.
export function currentEvent() {
  const time = v.currentTime;
  const inside = (event) => event.start <= time && time <= event.end;
  const chosen = rangePlay?.event ?? (jumpedEvent && inside(jumpedEvent) ? jumpedEvent : null)
    ?? latestAt(shownEvents(), time);
  return chosen;
}

function jumpTo(event) {
  jumpedEvent = event;
  v.currentTime = event.start;
}

// Seeks to the event and plays it to its end (then the queue's next, for
// Play all: all), or loops it.
export function playEvent(event, { queue = [], played = [], loop = false, all = false } = {}) {
  if (!videoOnStage()) {
    return;
  }
  if (playingAll !== all) {
    playingAll = all;
    playAllChanged();
  }
  if (loop) {
    setRangePlay(null);
    setLoop(event.start, event.end);
  } else {
    setRangePlay({ event, queue, played });
  }
  jumpTo(event);
  start();
}

function stopRangePlay() {
  setRangePlay(null);
  if (playingAll) {
    playingAll = false;
    playAllChanged();
  }
}

watchPlayhead((time) => {
  if (!rangePlay || v.seeking) {
    return;
  }
  const { event, queue } = rangePlay;
  if (time < event.start - LEFT_RANGE_SECONDS || time > event.end + LEFT_RANGE_SECONDS) {
    stopRangePlay();
  } else if (time >= event.end) {
    if (queue.length) {
      playAllStep(1);
    } else {
      stopRangePlay();
      v.pause();
    }
  }
}, () => rangePlay !== null);
// Pausing ends what was being played, Play all with it.
v.addEventListener('pause', () => {
  if (rangePlay) {
    stopRangePlay();
  }
});

// Plays the events one after another (Play all: those the list shows, in its order).
export function playAll(queue = listedEvents().slice()) {
  if (!queue.length) {
    note('There are no events to play.');
    return;
  }
  playEvent(queue[0], { queue: queue.slice(1), all: true });
}

export function stopPlayAll() {
  if (playingAll) {
    stopRangePlay();
    v.pause();
  }
}

// Play all goes on to its next event, or back to the one before (to the
// start of the first from the first).
function playAllStep(direction) {
  const { event, queue, played } = rangePlay;
  if (direction > 0) {
    playEvent(queue[0], { queue: queue.slice(1), played: [...played, event], all: true });
  } else if (played.length) {
    playEvent(played[played.length - 1], { queue: [event, ...queue], played: played.slice(0, -1), all: true });
  } else {
    playEvent(event, { queue, all: true });
  }
}

function goToEvent(direction) {
  if (!videoOnStage()) {
    return;
  }
  // Within Play all, n and p move through what it plays; n past its last ends it there.
  if (playingAll && rangePlay) {
    if (direction > 0 && !rangePlay.queue.length) {
      v.currentTime = rangePlay.event.end;
    } else {
      playAllStep(direction);
    }
    return;
  }
  const time = v.currentTime;
  const list = shownEvents();
  const event = direction > 0 ? list.find((e) => e.start > time + 0.001)
    : list.findLast((e) => e.start < time - STEP_BACK_SECONDS);
  if (event) {
    jumpTo(event);
  }
}

// Another source's events, or an import, leave nothing of this to follow.
document.addEventListener('workload', () => {
  stopRangePlay();
  jumpedEvent = null;
});

addShortcuts([
  { key: 'n', shown: 'N', does: 'Next event', run: () => goToEvent(1), repeats: true },
  { key: 'p', shown: 'P', does: 'Previous event', run: () => goToEvent(-1), repeats: true },
  { key: 'Escape', shown: 'Esc', does: 'Stop Play all', run: stopPlayAll }
]);
