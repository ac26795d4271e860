// An event's start and end as fields of its row in the event list, typed as
// MM:SS.mmm or seconds, checked, and kept through the events' own edit.
import { note } from '../core/stage.js';
import { preciseTime } from '../core/time.js';
import { retimed } from './event-model.js';
import { editEvent } from './events.js';
import { clipLength } from './timeline.js';

/** @typedef {import('./events.js').KeptEvent} KeptEvent */
/** @typedef {'start' | 'end'} Edge */

/**
 * The two fields of one row; shownEvent gives the event the row shows now,
 * so an edit always lands on that event, by its id.
 * @param {() => KeptEvent | null} shownEvent
 */
export function timeFields(shownEvent) {
  /** @param {Edge} edge */
  const make = (edge) => {
    const field = document.createElement('input');
    field.type = 'text';
    field.className = 'ev-' + edge + ' ev-time-edit';
    field.spellcheck = false;
    field.setAttribute('aria-label', edge === 'start' ? 'Start' : 'End');
    field.addEventListener('change', () => commit(edge));
    // Esc gives back the kept time.
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && shownEvent()) {
        field.value = preciseTime(shownEvent()[edge]);
      }
    });
    return field;
  };
  const fields = { start: make('start'), end: make('end') };

  // The edit's own step must not commit the same field again first.
  let committing = false;

  /** @param {Edge} edge */
  function commit(edge) {
    if (committing) {
      return;
    }
    committing = true;
    try {
      keep(edge);
    } finally {
      committing = false;
    }
  }

  /** @param {Edge} edge */
  function keep(edge) {
    const event = shownEvent();
    const field = fields[edge];
    if (!event || field.value === preciseTime(event[edge])) {
      return;
    }
    const range = retimed(event, edge, field.value, clipLength());
    if ('fault' in range) {
      note('The ' + edge + ' was not changed: ' + range.fault + '.');
      field.value = preciseTime(event[edge]);
      return;
    }
    if (range.start === event.start && range.end === event.end) {
      field.value = preciseTime(event[edge]);
      return;
    }
    editEvent(event.id, range);
    // Shown as kept, though the field still has the focus.
    field.value = preciseTime(shownEvent()?.[edge] ?? range[edge]);
  }

  return {
    elements: [fields.start, fields.end],
    /** @param {KeptEvent} event */
    show(event) {
      for (const edge of /** @type {Edge[]} */ (['start', 'end'])) {
        const field = fields[edge];
        // A field being typed in keeps what the user typed.
        if (field !== document.activeElement) {
          field.value = preciseTime(event[edge]);
        }
      }
    },
    // A time typed and not yet kept, kept before another change.
    commitTyped() {
      for (const edge of /** @type {Edge[]} */ (['start', 'end'])) {
        if (fields[edge] === document.activeElement) {
          commit(edge);
        }
      }
    },
  };
}
