// The building blocks of the skin pictures: numbers and colours written
// short, filter pieces (noise, colour ramps, lighting) and whole layers.

export const SIZE = 1920;

export const n = (x) => {
  const s = (Math.round(x * 1000) / 1000).toString();
  return s.replace(/^(-?)0\./, '$1.');
};
export const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);

// A colour matrix that paints noise channel ch from colour a (low) to b
// (high); contrast stretches the noise, which mostly stays near the middle.
export function ramp(a, b, contrast = 2, ch = 0) {
  const [ca, cb] = [rgb(a), rgb(b)];
  const rows = [0, 1, 2].map((i) => {
    const k = (cb[i] - ca[i]) * contrast;
    const row = [0, 0, 0, 0, ca[i] + (cb[i] - ca[i]) * (0.5 - 0.5 * contrast)];
    row[ch] = k;
    return row;
  });
  return [...rows, [0, 0, 0, 0, 1]].map((r) => r.map(n).join(' ')).join(' ');
}

// Alpha from noise channel ch: transparent below lo, opaque above hi.
export function threshold(lo, hi, ch = 0) {
  const k = 1 / (hi - lo);
  const row = [0, 0, 0, 0, -lo * k];
  row[ch] = k;
  return `0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ${row.map(n).join(' ')}`;
}

// Deterministic per key, so a run writes the same files again.
export function random(key) {
  let h = 2166136261;
  for (const c of key) h = Math.imul(h ^ c.charCodeAt(0), 16777619);
  return () => {
    h = (h + 0x6d2b79f5) | 0;
    let t = Math.imul(h ^ (h >>> 15), 1 | h);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const luma = (hex) => {
  const [r, g, b] = rgb(hex);
  return 0.2125 * r + 0.7154 * g + 0.0721 * b;
};

export function shade(hex, f) {
  return '#' + rgb(hex).map((c) => Math.max(0, Math.min(255, Math.round(c * 255 * f))).toString(16).padStart(2, '0')).join('');
}

// ---- filter pieces ------------------------------------------------------

export const turb = (freq, oct, seed, result, type = 'fractalNoise') =>
  `<feTurbulence type="${type}" baseFrequency="${freq}" numOctaves="${oct}" seed="${seed}" result="${result}"/>`;

// Light from the upper left over the alpha of `from` as a height map,
// multiplied into `into`; gain keeps a flat surface at its own colour.
export function relief(from, into, scale, result, elevation = 50) {
  const gain = 1 / Math.sin((elevation * Math.PI) / 180);
  return `<feDiffuseLighting in="${from}" surfaceScale="${n(scale)}" result="L${result}"><feDistantLight azimuth="225" elevation="${elevation}"/></feDiffuseLighting>`
    + `<feComposite in="${into}" in2="L${result}" operator="arithmetic" k1="${n(gain)}" result="${result}"/>`;
}

// The red channel of `from` as alpha, for a height map that follows the colour.
export const heightOf = (from, result, invert = false) =>
  `<feColorMatrix in="${from}" values="0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ${invert ? '-1 0 0 0 1' : '1 0 0 0 0'}" result="${result}"/>`;

// One layer of coloured noise: colours a..b, optional relief and a mask that
// keeps it to patches.
export function noiseLayer(id, o) {
  const type = o.type ?? 'fractalNoise';
  let f = turb(o.freq, o.oct ?? 3, o.seed ?? 1, 'n', type)
    + (o.table ? `<feComponentTransfer in="n" result="n"><feFuncR type="table" tableValues="${o.table}"/></feComponentTransfer>` : '')
    + `<feColorMatrix in="n" values="${ramp(o.a, o.b, o.contrast ?? 2)}" result="c"/>`;
  let last = 'c';
  if (o.relief) {
    // The colour's own brightness is the height, scaled back to the noise's.
    const slope = Math.abs(luma(o.b) - luma(o.a)) * (o.contrast ?? 2) || 1;
    f += (o.invert ? heightOf('n', 'h', true) : '<feColorMatrix in="c" type="luminanceToAlpha" result="h"/>')
      + relief('h', 'c', o.invert ? o.relief : o.relief / slope, 'r', o.elevation);
    last = 'r';
  }
  if (o.mask) {
    const m = o.mask;
    f += turb(m.freq, m.oct ?? 3, m.seed ?? 7, 'm0', m.type)
      + `<feColorMatrix in="m0" values="${threshold(m.lo, m.hi)}" result="m"/>`;
    // Pebbles and the like: the patch's own outline, blurred, gives it a dome.
    if (m.dome) {
      f += `<feGaussianBlur in="m" stdDeviation="${n(m.dome)}" result="mb"/>` + relief('mb', last, m.domeScale ?? 6, 'dr');
      last = 'dr';
    }
    f += `<feComposite in="${last}" in2="m" operator="in"/>`;
  }
  return { defs: `<filter id="${id}" ${REGION}>${f}</filter>`, body: `<rect width="100%" height="100%" filter="url(#${id})"/>` };
}

// The filter covers its rectangle exactly (the default adds a margin around it).
export const REGION = 'x="0" y="0" width="1" height="1"';

// Shapes of a pattern given depth: a bevel from their blurred outline plus
// grain, lit from the upper left.
export function bevelFilter(id, { blur = 3, scale = 4, grain = 0.4, grainAmount = 0.25, seed = 3, oct = 3 }) {
  return `<filter id="${id}" ${REGION}>`
    + `<feGaussianBlur in="SourceAlpha" stdDeviation="${n(blur)}" result="b"/>`
    + turb(grain, oct, seed, 'g') + heightOf('g', 'gh')
    + `<feComposite in="b" in2="gh" operator="arithmetic" k2="1" k3="${n(grainAmount)}" k4="${n(-grainAmount / 2)}" result="hh"/>`
    + relief('hh', 'SourceGraphic', scale, 'r')
    + `<feComposite in="r" in2="SourceAlpha" operator="in"/></filter>`;
}

export function svg(parts) {
  const defs = parts.map((p) => p.defs ?? '').join('');
  const body = parts.map((p) => p.body ?? '').join('');
  // Filter arithmetic on the stored sRGB values, so colours come out as written.
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${SIZE}" height="${SIZE}" color-interpolation-filters="sRGB"><defs>${defs}</defs>${body}</svg>`;
}

export const fill = (colour) => ({ body: `<rect width="100%" height="100%" fill="${colour}"/>` });

// A pattern of laid units (bricks, tiles, bars): the shapes of cell in a
// w×h repeat, with bevel and grain, over a joint colour.
export function laid(id, { w, h, joint, cell, bevel = {}, transform = '' }) {
  return [
    fill(joint),
    {
      defs: `<pattern id="${id}p" width="${n(w)}" height="${n(h)}" patternUnits="userSpaceOnUse"${transform ? ` patternTransform="${transform}"` : ''}>${cell}</pattern>`
        + bevelFilter(`${id}b`, bevel),
      body: `<rect width="100%" height="100%" fill="url(#${id}p)" filter="url(#${id}b)"/>`,
    },
  ];
}

// A translucent wash of large-scale noise over everything, so repeated
// cells differ in tone.
export const wash = (id, { freq = 0.004, a = '#000000', b = '#ffffff', opacity = 0.25, seed = 5, contrast = 2.5 } = {}) => {
  const layer = noiseLayer(id, { freq, oct: 3, a, b, seed, contrast });
  return { defs: layer.defs, body: layer.body.replace('/>', ` opacity="${opacity}" style="mix-blend-mode:overlay"/>`) };
};

// Makes a colour a little darker or lighter, or leaves it: few distinct
// tones keep the shapes of one tone in one group.
export const jitter = (rng, colour, amount) => shade(colour, 1 + amount * (Math.floor(rng() * 3) - 1));

// Shapes grouped by fill: {colour: [shape text]} to one element per colour.
export const byColour = (groups, wrap) => Object.entries(groups).map(([colour, shapes]) => wrap(colour, shapes.join(''))).join('');
export const add = (groups, colour, shape) => (groups[colour] ??= []).push(shape);

export const line = (x, y, w, h, colour, opacity = 0.85) => ({ body: `<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="${colour}" opacity="${opacity}"/>` });
export const stripe = (size, colour, opacity, transform = '') => ({
  defs: `<pattern id="st" width="${size * 2}" height="${size * 2}" patternUnits="userSpaceOnUse"${transform ? ` patternTransform="${transform}"` : ''}><rect width="${size}" height="${size * 2}" fill="${colour}"/></pattern>`,
  body: `<rect width="100%" height="100%" fill="url(#st)" opacity="${opacity}"/>`,
});
export const dots = (size, r, colour, opacity) => ({
  defs: `<pattern id="dt" width="${size}" height="${size}" patternUnits="userSpaceOnUse"><circle cx="${size / 2}" cy="${size / 2}" r="${r}" fill="${colour}"/></pattern>`,
  body: `<rect width="100%" height="100%" fill="url(#dt)" opacity="${opacity}"/>`,
});
