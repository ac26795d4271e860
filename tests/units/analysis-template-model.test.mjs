// Code window templates without a browser: the file's check, and the two the page ships.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BUILT_IN_TEMPLATES, TEMPLATE_FORMAT, checkTemplate, makeTemplate } from '../../assets/page/analysis/template-model.js';
import { defaultCodes } from '../../assets/page/analysis/code-model.js';

const GOOD = makeTemplate('Rugby', defaultCodes(), [{ name: 'Zone', labels: [{ text: 'Left', key: 'KeyG' }] }]);

test('a template file is checked whole, its first fault named', () => {
  for (const [value, fault] of [
    [GOOD, null],
    [{ ...GOOD, labelGroups: undefined }, null],
    [[], 'this is not a Sports Replay code window template'],
    [{ ...GOOD, format: 'orbalix-sports-project' }, 'this is not a Sports Replay code window template'],
    [{ ...GOOD, version: 2 }, 'template version 2 is not one this page reads'],
    [{ ...GOOD, name: ' ' }, 'a name of 1 to 40 characters was expected'],
    [{ ...GOOD, codes: [] }, 'codes: at least one code was expected'],
    [{ ...GOOD, codes: [{ name: 'Goal' }] }, 'codes: code 1: a colour like #12ab34 was expected'],
    [{ ...GOOD, labelGroups: [{ name: 'Zone' }] }, 'label groups: group 1: a name and a list of labels were expected'],
    [{ ...GOOD, labelGroups: [{ name: 'Zone', labels: [{ text: 'Left', key: 'Digit1' }] }] }, 'label groups: the key Digit1 of Zone: Left tags Goal already'],
  ]) {
    assert.equal(checkTemplate(value), fault, JSON.stringify(value).slice(0, 60));
  }
  assert.equal(GOOD.format, TEMPLATE_FORMAT);
});

test('the two templates the page ships pass the check, each key once and none the player\'s own', () => {
  // The letters the player, the drawing tools and the analysis layer keep for themselves.
  const playerLetters = new Set('ABCDEFHIJKLMNOPRSTVWX');
  assert.deepEqual(BUILT_IN_TEMPLATES.map((template) => template.name), ['Football – team', 'Basketball']);
  for (const template of BUILT_IN_TEMPLATES) {
    assert.equal(checkTemplate(JSON.parse(JSON.stringify(template))), null, template.name);
    const keys = [...template.codes.map((code) => code.key), ...template.labelGroups.flatMap((group) => group.labels.map((label) => label.key))].filter(Boolean);
    assert.equal(new Set(keys).size, keys.length, template.name);
    for (const key of keys) assert.ok(!(key.startsWith('Key') && playerLetters.has(key.slice(3))) && key !== 'Digit0', `${template.name}: ${key}`);
  }
});
