// Colours as people see them, without the page: contrast between two
// colours, how they look with a colour-vision deficiency, how far apart, and
// which of a list a colour is hard to tell from.

/** @typedef {[number, number, number]} Triple */

/**
 * The channels of a colour like #12ab34, from 0 to 1.
 * @param {string} hex
 * @returns {Triple}
 */
export function hexChannels(hex) {
  const value = parseInt(hex.slice(1), 16);
  return [(value >> 16) / 255, ((value >> 8) & 255) / 255, (value & 255) / 255];
}

/** @param {Triple} channels */
export function channelsHex(channels) {
  return '#' + channels.map((c) => Math.round(Math.min(Math.max(c, 0), 1) * 255).toString(16).padStart(2, '0')).join('');
}

const toLinear = (c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
const toGamma = (c) => (c <= 0.0031308 ? 12.92 * c : 1.055 * c ** (1 / 2.4) - 0.055);

/**
 * A colour over another: the front at the given opacity.
 * @param {string} front @param {number} alpha @param {string} back
 */
export function over(front, alpha, back) {
  const f = hexChannels(front);
  const b = hexChannels(back);
  return channelsHex(/** @type {Triple} */ (f.map((c, i) => c * alpha + b[i] * (1 - alpha))));
}

// Relative luminance, as contrast ratios are reckoned for the web.
/** @param {string} hex */
export function luminance(hex) {
  const [r, g, b] = hexChannels(hex).map(toLinear);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// From 1 (the same) to 21 (black on white).
/** @param {string} a @param {string} b */
export function contrast(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
export const DEFICIENCIES = {
  protanopia: [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
  deuteranopia: [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
  tritanopia: [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]]
};

/**
 * The colour as someone with the deficiency sees it.
 * @param {string} hex @param {keyof typeof DEFICIENCIES} deficiency
 */
export function simulate(hex, deficiency) {
  const linear = hexChannels(hex).map(toLinear);
  const seen = DEFICIENCIES[deficiency].map((row) => toGamma(Math.min(Math.max(row.reduce((sum, k, i) => sum + k * linear[i], 0), 0), 1)));
  return channelsHex(/** @type {Triple} */ (seen));
}

// CIELAB under daylight (D65).
/** @param {string} hex @returns {Triple} */
export function lab(hex) {
  const [r, g, b] = hexChannels(hex).map(toLinear);
  const xyz = [
    (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047,
    0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
    (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883
  ];
  const [fx, fy, fz] = xyz.map((t) => (t > 216 / 24389 ? Math.cbrt(t) : (24389 / 27 * t + 16) / 116));
  return [116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)];
}

const degrees = (radians) => (radians * 180) / Math.PI;
const radians = (deg) => (deg * Math.PI) / 180;

/**
 * The CIEDE2000 difference of two CIELAB colours (Sharma, Wu and Dalal 2005).
 * @param {Triple} first @param {Triple} second
 */
export function deltaE2000([l1, a1, b1], [l2, a2, b2]) {
  const chroma = (Math.hypot(a1, b1) + Math.hypot(a2, b2)) / 2;
  const g = 0.5 * (1 - Math.sqrt(chroma ** 7 / (chroma ** 7 + 25 ** 7)));
  const [p1, p2] = [a1 * (1 + g), a2 * (1 + g)];
  const [c1, c2] = [Math.hypot(p1, b1), Math.hypot(p2, b2)];
  const hue = (b, a) => (a === 0 && b === 0 ? 0 : (degrees(Math.atan2(b, a)) + 360) % 360);
  const [h1, h2] = [hue(b1, p1), hue(b2, p2)];
  const dL = l2 - l1;
  const dC = c2 - c1;
  let dh = 0;
  if (c1 * c2 !== 0) {
    dh = h2 - h1;
    dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
  }
  const dH = 2 * Math.sqrt(c1 * c2) * Math.sin(radians(dh / 2));
  const meanL = (l1 + l2) / 2;
  const meanC = (c1 + c2) / 2;
  let meanH = h1 + h2;
  if (c1 * c2 !== 0) {
    meanH = Math.abs(h1 - h2) <= 180 ? meanH / 2 : (meanH + (meanH < 360 ? 360 : -360)) / 2;
  }
  const t = 1 - 0.17 * Math.cos(radians(meanH - 30)) + 0.24 * Math.cos(radians(2 * meanH))
    + 0.32 * Math.cos(radians(3 * meanH + 6)) - 0.20 * Math.cos(radians(4 * meanH - 63));
  const sL = 1 + (0.015 * (meanL - 50) ** 2) / Math.sqrt(20 + (meanL - 50) ** 2);
  const sC = 1 + 0.045 * meanC;
  const sH = 1 + 0.015 * meanC * t;
  const rT = -2 * Math.sqrt(meanC ** 7 / (meanC ** 7 + 25 ** 7)) * Math.sin(radians(60 * Math.exp(-(((meanH - 275) / 25) ** 2))));
  return Math.sqrt((dL / sL) ** 2 + (dC / sC) ** 2 + (dH / sH) ** 2 + rT * (dC / sC) * (dH / sH));
}

const VISIONS = ['normal', ...Object.keys(DEFICIENCIES)];

/** @param {string} hex @param {string} vision */
function seenAs(hex, vision) {
  return vision === 'normal' ? hex : simulate(hex, /** @type {keyof typeof DEFICIENCIES} */ (vision));
}

/**
 * The least CIEDE2000 difference between any two of the colours, as seen
 * with normal vision and with each deficiency, and the pair and vision it is of.
 * @param {readonly string[]} colours
 */
export function leastDifference(colours) {
  let least = { difference: Infinity, pair: ['', ''], vision: '' };
  for (const vision of VISIONS) {
    const seen = colours.map((hex) => lab(seenAs(hex, vision)));
    for (let i = 0; i < colours.length; i++) {
      for (let j = i + 1; j < colours.length; j++) {
        const difference = deltaE2000(seen[i], seen[j]);
        if (difference < least.difference) {
          least = { difference, pair: [colours[i], colours[j]], vision };
        }
      }
    }
  }
  return least;
}

// Below this difference two marks side by side are hard to tell apart.
export const LOOKALIKE_DIFFERENCE = 10;

/**
 * The first of the others that the colour is hard to tell from, with the
 * vision it is so for, or null.
 * @param {string} colour
 * @param {readonly string[]} others
 */
export function lookalike(colour, others) {
  for (const other of others) {
    for (const vision of VISIONS) {
      if (deltaE2000(lab(seenAs(colour, vision)), lab(seenAs(other, vision))) < LOOKALIKE_DIFFERENCE) {
        return { other, vision };
      }
    }
  }
  return null;
}
