// The colours of the marks as people see them, without a browser: the default
// codes apart with each common colour-vision deficiency, and every mark's
// outline standing out from the tracks it lies on in every theme.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { LOOKALIKE_DIFFERENCE, contrast, deltaE2000, lab, leastDifference, lookalike, over, simulate } from '../../assets/page/analysis/colours.js';
import { DEFAULT_CODES, UNCODED_COLOUR } from '../../assets/page/analysis/code-model.js';
import { THEMES } from '../../assets/page/player/themes.js';
import { BUILT_IN_TEMPLATES } from '../../assets/page/analysis/template-model.js';

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data, with their differences.
const SHARMA = [
  [[50, 2.6772, -79.7751], [50, 0, -82.7485], 2.0425],
  [[50, 0, 0], [50, -1, 2], 2.3669],
  [[50, 2.5, 0], [73, 25, -18], 27.1492],
  [[60.2574, -34.0099, 36.2677], [60.4626, -34.1751, 39.4387], 1.2644],
  [[2.0776, 0.0795, -1.135], [0.9033, -0.0636, -0.5514], 0.9082],
];

test('CIEDE2000 gives the published differences', () => {
  for (const [first, second, expected] of SHARMA) {
    assert.equal(deltaE2000(first, second).toFixed(4), expected.toFixed(4));
    assert.equal(deltaE2000(second, first).toFixed(4), expected.toFixed(4));
  }
});

test('the simulated deficiencies keep greys and fold the colours each one confuses', () => {
  for (const deficiency of ['protanopia', 'deuteranopia', 'tritanopia']) {
    assert.equal(simulate('#808080', deficiency), '#808080', deficiency);
  }
  const apart = (a, b, vision) => deltaE2000(lab(simulate(a, vision)), lab(simulate(b, vision)));
  // Red and green of one lightness, and blue and green to a tritanope.
  assert.ok(apart('#d0502f', '#7a8a2e', 'deuteranopia') < 10);
  assert.ok(apart('#d0502f', '#7a8a2e', 'tritanopia') > 20);
  assert.ok(apart('#3a8fb0', '#5f9f6a', 'tritanopia') < 10);
  assert.equal(contrast('#000000', '#ffffff'), 21);
});

test('the default codes and the grey of removed ones stay apart with normal vision and each deficiency', () => {
  const least = leastDifference([...DEFAULT_CODES.map((code) => code.colour), UNCODED_COLOUR]);
  assert.ok(least.difference >= 15, JSON.stringify(least));
  // The templates the page comes with hold more codes, and are told apart less widely.
  for (const template of BUILT_IN_TEMPLATES) {
    const ofTemplate = leastDifference([...template.codes.map((code) => code.colour), UNCODED_COLOUR]);
    assert.ok(ofTemplate.difference >= LOOKALIKE_DIFFERENCE, template.name + ': ' + JSON.stringify(ofTemplate));
  }
});

test('a colour is told hard to tell from another for whoever sees them alike, plain sight first', () => {
  const defaults = DEFAULT_CODES.map((code) => code.colour);
  assert.deepEqual(lookalike('#00ff00', defaults), { other: '#ffff33', vision: 'protanopia' });
  assert.deepEqual(lookalike('#ff3c00', defaults), { other: '#ff3b00', vision: 'normal' });
  assert.equal(lookalike('#ff9900', defaults), null);
});

// The strip's track and the lanes', as the drawer's style lays them over the panel.
const TRACKS = [['strip', 0x33 / 255], ['lanes', 0x11 / 255]];

test('every mark\'s outline, in the text colour, stands at least 3 : 1 against both tracks in every theme', () => {
  assert.equal(Object.keys(THEMES).length, 20);
  for (const [theme, [, panel, text]] of Object.entries(THEMES)) {
    for (const [track, alpha] of TRACKS) {
      assert.ok(contrast(text, over('#888888', alpha, panel)) >= 3, `${theme}, ${track}`);
    }
  }
});
