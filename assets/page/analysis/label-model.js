// What labels are, without the page: the groups of labels with their keys,
// an event's labels, how both are checked and copied, and a label added or taken off.
import { HOTKEY_PATTERN } from './code-model.js';

/**
 * A label as its group offers it; key: the place of the key that adds it
 * (KeyboardEvent.code), or '' for its button alone.
 * @typedef {{ text: string, key?: string }} GroupLabel
 * @typedef {{ name: string, labels: GroupLabel[] }} LabelGroup
 * A label an event has: its group's name ('' for none) and its text.
 * @typedef {{ group: string, text: string }} EventLabel
 */

export const MAX_LABEL_GROUPS = 24;
export const MAX_GROUP_LABELS = 60;
export const MAX_LABEL_LENGTH = 40;
// An event may have every label of a few groups, not of all of them.
export const MAX_EVENT_LABELS = 60;

const textFault = (text, what, empty = false) => (typeof text === 'string' && (empty || text.trim()) && text.length <= MAX_LABEL_LENGTH
  ? null : what + ' of ' + (empty ? 0 : 1) + ' to ' + MAX_LABEL_LENGTH + ' characters was expected');

/**
 * The first fault of a list of label groups, or null.
 * @param {unknown} value
 * @returns {string | null}
 */
export function checkLabelGroups(value) {
  if (!Array.isArray(value)) {
    return 'a list of label groups was expected';
  }
  if (value.length > MAX_LABEL_GROUPS) {
    return 'at most ' + MAX_LABEL_GROUPS + ' label groups';
  }
  const names = new Set();
  const keys = new Map();
  for (const [g, group] of value.entries()) {
    const at = 'group ' + (g + 1) + ': ';
    if (!group || typeof group !== 'object' || !Array.isArray(group.labels)) {
      return at + 'a name and a list of labels were expected';
    }
    const name = textFault(group.name, 'a name', true);
    if (name) {
      return at + name;
    }
    if (names.has(group.name)) {
      return at + (group.name || 'the group without a name') + ' is there twice';
    }
    names.add(group.name);
    if (group.labels.length > MAX_GROUP_LABELS) {
      return at + 'at most ' + MAX_GROUP_LABELS + ' labels';
    }
    const texts = new Set();
    for (const [i, label] of group.labels.entries()) {
      const where = at + 'label ' + (i + 1) + ': ';
      const text = label && typeof label === 'object' ? textFault(label.text, 'a text') : 'not a label';
      if (text) {
        return where + text;
      }
      if (texts.has(label.text)) {
        return where + label.text + ' is there twice';
      }
      texts.add(label.text);
      if (label.key !== undefined && (typeof label.key !== 'string' || (label.key && !HOTKEY_PATTERN.test(label.key)))) {
        return where + 'a key like KeyQ, Digit1 or F2 was expected';
      }
      if (label.key && keys.has(label.key)) {
        return where + 'its key ' + label.key + ' adds ' + keys.get(label.key) + ' already';
      }
      if (label.key) {
        keys.set(label.key, labelName({ group: group.name, text: label.text }));
      }
    }
  }
  return null;
}

/**
 * @param {readonly LabelGroup[]} list
 * @returns {LabelGroup[]}
 */
export function copyLabelGroups(list) {
  return list.map(({ name, labels }) => ({ name, labels: labels.map(({ text, key }) => ({ text, key: key ?? '' })) }));
}

/**
 * The first fault of an event's labels, or null.
 * @param {unknown} value
 * @returns {string | null}
 */
export function eventLabelsFault(value) {
  if (!Array.isArray(value)) {
    return 'the labels must be a list';
  }
  if (value.length > MAX_EVENT_LABELS) {
    return 'at most ' + MAX_EVENT_LABELS + ' labels';
  }
  const seen = new Set();
  for (const label of value) {
    const fault = label && typeof label === 'object'
      ? textFault(label.group, 'a label group', true) ?? textFault(label.text, 'a label text') : 'a label must have a group and a text';
    if (fault) {
      return fault;
    }
    const key = labelKey(label);
    if (seen.has(key)) {
      return 'the label ' + labelName(label) + ' is there twice';
    }
    seen.add(key);
  }
  return null;
}

/**
 * @param {readonly EventLabel[]} labels
 * @returns {EventLabel[]}
 */
export function copyEventLabels(labels) {
  return labels.map(({ group, text }) => ({ group, text }));
}

/**
 * One text per label, telling every group and text apart.
 * @param {EventLabel} label
 */
export function labelKey({ group, text }) {
  return group + '\n' + text;
}

/**
 * A label as the page writes it: "Zone: Left", or the text alone without a group.
 * @param {EventLabel} label
 */
export function labelName({ group, text }) {
  return group ? group + ': ' + text : text;
}

/**
 * An event's labels with one added, or taken off where it is there already.
 * @param {readonly EventLabel[]} labels
 * @param {EventLabel} label
 * @returns {{ labels: EventLabel[], added: boolean }}
 */
export function toggleLabel(labels, label) {
  const key = labelKey(label);
  const had = labels.some((one) => labelKey(one) === key);
  return had
    ? { labels: copyEventLabels(labels.filter((one) => labelKey(one) !== key)), added: false }
    : { labels: [...copyEventLabels(labels), { group: label.group, text: label.text }], added: true };
}

/**
 * What each assigned key adds: its place and the label.
 * @param {readonly LabelGroup[]} groups
 * @returns {Map<string, EventLabel>}
 */
export function labelKeys(groups) {
  const keys = new Map();
  for (const group of groups) {
    for (const label of group.labels) {
      if (label.key && !keys.has(label.key)) {
        keys.set(label.key, { group: group.name, text: label.text });
      }
    }
  }
  return keys;
}

/**
 * The groups here with a file's brought in: a group of the same name takes
 * the labels it lacks, others come after; a key taken here already comes without it.
 * @param {readonly LabelGroup[]} current
 * @param {readonly LabelGroup[]} incoming
 * @returns {LabelGroup[]}
 */
export function mergeLabelGroups(current, incoming) {
  const result = copyLabelGroups(current);
  const taken = new Set(labelKeys(result).keys());
  for (const group of copyLabelGroups(incoming)) {
    let here = result.find(({ name }) => name === group.name);
    if (!here) {
      here = { name: group.name, labels: [] };
      result.push(here);
    }
    for (const label of group.labels) {
      if (!here.labels.some(({ text }) => text === label.text)) {
        here.labels.push({ text: label.text, key: taken.has(label.key) ? '' : label.key });
        taken.add(label.key);
      }
    }
  }
  return result;
}

// Ranges an analyst types for numbered labels, shirt numbers and the like.
const RANGE_PATTERN = /^(\d{1,3})\s*[-–]\s*(\d{1,3})$/;
const MAX_RANGE = MAX_GROUP_LABELS;

/**
 * The texts a typed list stands for: "Left, Centre, Right", "1-23" (or
 * "1–23"), or both together, each once, in the order written.
 * @param {string} typed
 * @returns {string[]}
 */
export function typedLabels(typed) {
  const texts = [];
  for (const part of typed.split(',').map((one) => one.trim()).filter(Boolean)) {
    const range = RANGE_PATTERN.exec(part);
    const from = range ? Number(range[1]) : 0;
    const to = range ? Number(range[2]) : -1;
    if (range && from <= to && to - from < MAX_RANGE) {
      for (let n = from; n <= to; n++) {
        texts.push(String(n));
      }
    } else {
      texts.push(part);
    }
  }
  return [...new Set(texts)];
}

/**
 * Events with their labels renamed (a group or a label renamed in its
 * group), each label still once; an event the rename leaves alone is the same object.
 * @template {{ labels?: readonly EventLabel[] }} E
 * @param {readonly E[]} list
 * @param {(label: EventLabel) => EventLabel} rename
 * @returns {E[]}
 */
export function renameEventLabels(list, rename) {
  return list.map((event) => {
    if (!event.labels?.length) {
      return event;
    }
    const seen = new Set();
    const labels = event.labels.map(rename).filter((label) => !seen.has(labelKey(label)) && seen.add(labelKey(label)));
    const same = labels.length === event.labels.length && labels.every((label, i) => labelKey(label) === labelKey(event.labels[i]));
    return same ? event : { ...event, labels };
  });
}
