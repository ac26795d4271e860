// The label groups in force for the open source (Player 1–23, Zone, Outcome),
// each label with an optional key, kept as a part of the work; what they are lives in label-model.js.
import { addWorkPart, replaceWork } from './work.js';
import { copyEvents } from './event-model.js';
import { checkLabelGroups, copyLabelGroups, mergeLabelGroups } from './label-model.js';

/** @typedef {import('./label-model.js').LabelGroup} LabelGroup */

// Changed only here, by loading the work: `workchange` with part 'labelGroups' tells of it.
/** @type {LabelGroup[]} */
let groups = [];

/** @returns {LabelGroup[]} a copy of its own, for others to read */
export function labelGroups() {
  return copyLabelGroups(groups);
}

addWorkPart('labelGroups', {
  save: () => copyLabelGroups(groups),
  load: (value) => {
    groups = value ? copyLabelGroups(value) : [];
  },
  check: checkLabelGroups,
  merge: mergeLabelGroups
});

/**
 * Puts the groups in force as one step that undo takes back, with the
 * events where a rename changed their labels; gives the fault that kept them out, or null.
 * @param {readonly LabelGroup[]} next
 * @param {readonly import('./event-model.js').TaggedEvent[] | null} [nextEvents]
 * @returns {string | null}
 */
export function setLabelGroups(next, nextEvents = null) {
  const fault = checkLabelGroups(next);
  if (fault) {
    return fault;
  }
  replaceWork(nextEvents ? { labelGroups: copyLabelGroups(next), events: copyEvents(nextEvents) } : { labelGroups: copyLabelGroups(next) });
  return null;
}
