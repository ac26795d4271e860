// The label groups in force for the open source (Player 1–23, Zone, Outcome),
// each label with an optional key, kept as a part of the work; what they are lives in label-model.js.
import { addWorkPart } from './work.js';
import { checkLabelGroups, copyLabelGroups, mergeLabelGroups } from './label-model.js';

/** @typedef {import('./label-model.js').LabelGroup} LabelGroup */

// Changed only here, by loading the work: `workchange` with part 'labelGroups' tells of it.
/** @type {LabelGroup[]} */
let groups = [];

/** @returns {readonly LabelGroup[]} a copy, for others to read */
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
