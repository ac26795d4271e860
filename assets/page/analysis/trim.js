// Trimming the current event from the keyboard: Alt with [ or ] sets its
// start or end to now, each one step that undo takes back.
import { note, v, videoOnStage } from '../core/stage.js';
import { ON_MAC, addShortcuts } from '../core/shortcuts.js';
import { eventTime } from './event-model.js';
import { editEvent } from './events.js';
import { currentEvent } from './playlist.js';
import { clipLength } from './timeline.js';
import { trimmed } from './lanes-model.js';

const ALT = ON_MAC ? '⌥' : 'Alt+';

/** @param {'start' | 'end'} edge */
function trimCurrent(edge) {
  const event = /** @type {import('./events.js').KeptEvent | null} */ (currentEvent());
  if (!videoOnStage() || !event) {
    note('No event is current here to trim.');
    return;
  }
  const time = v.currentTime;
  if (edge === 'start' ? time > event.end : time < event.start) {
    note('Not trimmed: the ' + edge + ' would pass the event\'s ' + (edge === 'start' ? 'end' : 'start') + '.');
    return;
  }
  const range = trimmed(event, edge, time, clipLength());
  editEvent(event.id, range);
  note('Trimmed ' + event.code + ': ' + eventTime(range.start) + '–' + eventTime(range.end) + '.');
}

addShortcuts([
  { code: 'BracketLeft', alt: true, shown: ALT + '[', does: 'The current event starts here', run: () => trimCurrent('start') },
  { code: 'BracketRight', alt: true, shown: ALT + ']', does: 'The current event ends here', run: () => trimCurrent('end') }
]);
