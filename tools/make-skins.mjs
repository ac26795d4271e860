// Writes the 100 skin pictures into assets/skins/ as small SVG documents:
// noise filters for grain and relief, patterns for laid materials. Vector
// pictures stay sharp at any page width for a few hundred bytes each.
// Run: node tools/make-skins.mjs   (then node tools/skins-sheet.mjs to look)
import { readFileSync, writeFileSync, mkdirSync, readdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const out = path.join(root, 'assets/skins');
const SIZE = 1920;

// The page holds the key list; read it from there.
export function pageSkinKeys() {
  const text = readFileSync(path.join(root, 'assets/page/skins.js'), 'utf8');
  const list = /const SKINS = \[([^\]]*)\]/.exec(text);
  if (!list) throw new Error('no SKINS list in the page');
  return [...list[1].matchAll(/'([a-z0-9_]+)'/g)].map((m) => m[1]);
}

// ---- numbers and colours ------------------------------------------------

const n = (x) => {
  const s = (Math.round(x * 1000) / 1000).toString();
  return s.replace(/^(-?)0\./, '$1.');
};
const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);

// A colour matrix that paints noise channel ch from colour a (low) to b
// (high); contrast stretches the noise, which mostly stays near the middle.
function ramp(a, b, contrast = 2, ch = 0) {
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
function threshold(lo, hi, ch = 0) {
  const k = 1 / (hi - lo);
  const row = [0, 0, 0, 0, -lo * k];
  row[ch] = k;
  return `0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ${row.map(n).join(' ')}`;
}

// Deterministic per key, so a run writes the same files again.
function random(key) {
  let h = 2166136261;
  for (const c of key) h = Math.imul(h ^ c.charCodeAt(0), 16777619);
  return () => {
    h = (h + 0x6d2b79f5) | 0;
    let t = Math.imul(h ^ (h >>> 15), 1 | h);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const luma = (hex) => {
  const [r, g, b] = rgb(hex);
  return 0.2125 * r + 0.7154 * g + 0.0721 * b;
};

function shade(hex, f) {
  return '#' + rgb(hex).map((c) => Math.max(0, Math.min(255, Math.round(c * 255 * f))).toString(16).padStart(2, '0')).join('');
}

// ---- filter pieces ------------------------------------------------------

const turb = (freq, oct, seed, result, type = 'fractalNoise') =>
  `<feTurbulence type="${type}" baseFrequency="${freq}" numOctaves="${oct}" seed="${seed}" result="${result}"/>`;

// Light from the upper left over the alpha of `from` as a height map,
// multiplied into `into`; gain keeps a flat surface at its own colour.
function relief(from, into, scale, result, elevation = 50) {
  const gain = 1 / Math.sin((elevation * Math.PI) / 180);
  return `<feDiffuseLighting in="${from}" surfaceScale="${n(scale)}" result="L${result}"><feDistantLight azimuth="225" elevation="${elevation}"/></feDiffuseLighting>`
    + `<feComposite in="${into}" in2="L${result}" operator="arithmetic" k1="${n(gain)}" result="${result}"/>`;
}

// The red channel of `from` as alpha, for a height map that follows the colour.
const heightOf = (from, result, invert = false) =>
  `<feColorMatrix in="${from}" values="0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ${invert ? '-1 0 0 0 1' : '1 0 0 0 0'}" result="${result}"/>`;

// One layer of coloured noise: colours a..b, optional relief and a mask that
// keeps it to patches.
function noiseLayer(id, o) {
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
const REGION = 'x="0" y="0" width="1" height="1"';

// Shapes of a pattern given depth: a bevel from their blurred outline plus
// grain, lit from the upper left.
function bevelFilter(id, { blur = 3, scale = 4, grain = 0.4, grainAmount = 0.25, seed = 3, oct = 3 }) {
  return `<filter id="${id}" ${REGION}>`
    + `<feGaussianBlur in="SourceAlpha" stdDeviation="${n(blur)}" result="b"/>`
    + turb(grain, oct, seed, 'g') + heightOf('g', 'gh')
    + `<feComposite in="b" in2="gh" operator="arithmetic" k2="1" k3="${n(grainAmount)}" k4="${n(-grainAmount / 2)}" result="hh"/>`
    + relief('hh', 'SourceGraphic', scale, 'r')
    + `<feComposite in="r" in2="SourceAlpha" operator="in"/></filter>`;
}

function svg(parts) {
  const defs = parts.map((p) => p.defs ?? '').join('');
  const body = parts.map((p) => p.body ?? '').join('');
    // Filter arithmetic on the stored sRGB values, so colours come out as written.
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${SIZE}" height="${SIZE}" color-interpolation-filters="sRGB"><defs>${defs}</defs>${body}</svg>`;
}

const fill = (colour) => ({ body: `<rect width="100%" height="100%" fill="${colour}"/>` });

// A pattern of laid units (bricks, tiles, stones) drawn by draw(rng) inside
// a w×h cell, with bevel and grain, over a joint colour.
function laid(id, { w, h, joint, draw, bevel = {}, transform = '', rng }) {
  const cell = draw(rng);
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
const wash = (id, { freq = 0.004, a = '#000000', b = '#ffffff', opacity = 0.25, seed = 5, contrast = 2.5 } = {}) => {
  const layer = noiseLayer(id, { freq, oct: 3, a, b, seed, contrast });
  return { defs: layer.defs, body: layer.body.replace('/>', ` opacity="${opacity}" style="mix-blend-mode:overlay"/>`) };
};

// Makes a colour a little darker or lighter, or leaves it: few distinct
// tones keep the shapes of one tone in one group.
const jitter = (rng, colour, amount) => shade(colour, 1 + amount * (Math.floor(rng() * 3) - 1));

// Shapes grouped by fill: {colour: [shape text]} to one element per colour.
const byColour = (groups, wrap) => Object.entries(groups).map(([colour, shapes]) => wrap(colour, shapes.join(''))).join('');
const add = (groups, colour, shape) => (groups[colour] ??= []).push(shape);

// ---- families -----------------------------------------------------------

const families = {
  // Flat grainy surfaces: concrete, cement, plaster, asphalt, sand.
  grain(p) {
    const parts = [noiseLayer('a', { freq: p.freq, oct: p.oct ?? 4, a: p.a, b: p.b, contrast: p.contrast ?? 2, relief: p.relief ?? 2, seed: p.seed, type: p.type, invert: p.invert, table: p.table })];
    if (p.blotch) parts.push(wash('w', { ...p.blotch, seed: p.seed + 11 }));
    for (const [i, s] of (p.specks ?? []).entries()) {
      parts.push(noiseLayer(`s${i}`, { freq: s.freq, oct: 2, a: s.a, b: s.b, contrast: 2, relief: s.relief ?? 3, seed: p.seed + 20 + i, mask: { freq: s.freq, oct: 2, lo: s.lo ?? 0.62, hi: (s.lo ?? 0.62) + (s.edge ?? 0.04), seed: p.seed + 30 + i, dome: s.dome, domeScale: s.domeScale } }));
    }
    if (p.streaks) parts.push(wash('k', { ...p.streaks, seed: p.seed + 40 }));
    if (p.extra) parts.push(p.extra);
    return svg(parts);
  },

  // Two-coloured surfaces: patches of b over a (paint and rust, sand and water).
  patches(p) {
    return svg([
      noiseLayer('a', { freq: p.freq, oct: 4, a: p.a[0], b: p.a[1], contrast: p.contrast ?? 2, relief: p.relief ?? 2, seed: p.seed }),
      noiseLayer('b', { freq: p.pfreq ?? p.freq, oct: 4, a: p.b[0], b: p.b[1], contrast: 2.4, relief: p.prelief ?? 3, seed: p.seed + 1, type: p.ptype, mask: { freq: p.mfreq, oct: p.moct ?? 4, lo: p.lo, hi: p.lo + (p.edge ?? 0.05), seed: p.seed + 2 } }),
      ...(p.extra ? [p.extra] : []),
    ]);
  },

  // Parallel profiles: corrugated iron, shutters, box profile sheet,
  // containers. The profile's light and shade lie over paint and rust alike.
  ribs(p) {
    const w = p.pitch;
    const stops = p.profile.map(([o, f]) => `<stop offset="${n(o)}" stop-color="${shade('#808080', f)}"/>`).join('');
    const dir = p.horizontal ? 'x1="0" y1="0" x2="0" y2="1"' : '';
    const cell = p.horizontal ? `width="${SIZE}" height="${w}"` : `width="${w}" height="${SIZE}"`;
    return svg([
      noiseLayer('m', { freq: p.grainFreq ?? (p.horizontal ? '0.3 0.02' : '0.02 0.3'), oct: 3, a: shade(p.colour, 0.85), b: shade(p.colour, 1.1), seed: p.seed, relief: 1 }),
      ...(p.rust ? [noiseLayer('r', { freq: p.rust.freq ?? 0.05, oct: 4, a: p.rust.a ?? '#5a2410', b: p.rust.b ?? '#c0682a', contrast: 2.4, relief: 3, seed: p.seed + 1, mask: { freq: p.rust.mfreq ?? 0.006, oct: 5, lo: p.rust.lo, hi: p.rust.lo + 0.05, seed: p.seed + 2 } })] : []),
      { defs: `<linearGradient id="g" ${dir}>${stops}</linearGradient><pattern id="p" ${cell} patternUnits="userSpaceOnUse"><rect ${cell} fill="url(#g)"/></pattern>`, body: '<rect width="100%" height="100%" fill="url(#p)" style="mix-blend-mode:hard-light"/>' },
      wash('d', { freq: 0.003, opacity: p.dirt ?? 0.3, seed: p.seed + 3 }),
    ]);
  },

  // Wood grain: noise stretched along the fibre, cut into bands.
  wood(p) {
    const bands = Array.from({ length: p.bands ?? 7 }, (_, i) => n(i % 2 ? 1 : 0.55 + 0.1 * ((i * 7) % 3))).join(' ');
    const [a, b] = [rgb(p.a), rgb(p.b)];
    const tint = [0, 1, 2].map((i) => `${n(b[i] - a[i])} 0 0 0 ${n(a[i])}`).join(' ');
    const f = `<filter id="w" ${REGION}>${turb(p.freq, p.oct ?? 4, p.seed, 'n')}`
      + `<feComponentTransfer in="n" result="t"><feFuncR type="table" tableValues="${bands}"/></feComponentTransfer>`
      + `<feColorMatrix in="t" values="${tint} 0 0 0 0 1" result="c"/>`
      + heightOf('t', 'h') + relief('h', 'c', p.relief ?? 1.5, 'r') + '</filter>';
    const parts = [{ defs: f, body: '<rect width="100%" height="100%" filter="url(#w)"/>' }];
    if (p.planks) {
      parts.push({ defs: `<pattern id="k" width="${p.planks}" height="${SIZE}" patternUnits="userSpaceOnUse"><rect width="2" height="${SIZE}" fill="#000" opacity=".35"/><rect x="2" width="1" height="${SIZE}" fill="#fff" opacity=".15"/></pattern>`, body: '<rect width="100%" height="100%" fill="url(#k)"/>' });
    }
    if (p.extra) parts.push(p.extra);
    return svg(parts);
  },

  // Bamboo culms side by side, with nodes.
  bamboo(p) {
    const w = p.width;
    const stops = [[0, 0.55], [0.2, 0.95], [0.45, 1.15], [0.8, 0.9], [1, 0.5]].map(([o, f]) => `<stop offset="${o}" stop-color="${shade(p.colour, f)}"/>`).join('');
    const rng = random(p.key);
    let cell = '';
    for (let i = 0; i < 4; i++) {
      const y = Math.round(rng() * p.node);
      cell += `<rect x="${i * w}" width="${w}" height="${p.node * 2}" fill="url(#g)"/>`
        + `<rect x="${i * w}" y="${y}" width="${w}" height="${p.nodeWidth ?? 6}" fill="${shade(p.colour, 0.55)}"/>`
        + `<rect x="${i * w}" y="${y + p.node}" width="${w}" height="${p.nodeWidth ?? 6}" fill="${shade(p.colour, 0.55)}"/>`;
    }
    return svg([
      { defs: `<linearGradient id="g">${stops}</linearGradient><pattern id="p" width="${w * 4}" height="${p.node * 2}" patternUnits="userSpaceOnUse">${cell}</pattern>`, body: '<rect width="100%" height="100%" fill="url(#p)"/>' },
      wash('w', { freq: '0.01 0.3', opacity: 0.3, seed: p.seed, contrast: 3 }),
      wash('d', { freq: 0.003, opacity: 0.3, seed: p.seed + 1 }),
    ]);
  },

  // Bricks in running bond or herringbone, tiles in a grid.
  bricks(p) {
    const rng = random(p.key);
    const { w, h, gap } = p;
    const rows = p.rows ?? 4;
    const per = p.per ?? 4;
    const pick = () => p.colours[Math.floor(rng() * p.colours.length)];
    const groups = {};
    const [bw, bh] = [Math.round(w - gap), Math.round(h - gap)];
    for (let r = 0; r < rows; r++) {
      const off = p.stack ? 0 : (r % 2) * (w / 2);
      for (let i = -1; i < per; i++) {
        const x = i * w + off;
        if (x + w <= 0) continue;
        const colour = p.checker ? p.colours[(r + i + 10) % 2] : jitter(rng, pick(), p.vary ?? 0.12);
        add(groups, colour, `M${Math.round(x + gap / 2)} ${Math.round(r * h + gap / 2)}h${bw}v${bh}h-${bw}z`);
      }
    }
    const cell = byColour(groups, (colour, d) => `<path fill="${colour}" d="${d}"/>`);
    const parts = laid('t', { w: per * w, h: rows * h, joint: p.joint, rng, transform: p.transform, bevel: p.bevel, draw: () => cell });
    if (p.jointGrain) parts.splice(1, 0, noiseLayer('j', { freq: p.jointGrain, oct: 3, a: shade(p.joint, 0.6), b: shade(p.joint, 1.3), relief: 3, seed: p.seed }));
    parts.push(wash('w', { freq: p.washFreq ?? 0.006, opacity: p.wash ?? 0.3, seed: p.seed }));
    if (p.extra) parts.push(p.extra);
    return svg(parts);
  },

  // Herringbone: a lying and a standing brick at every step of a staircase,
  // the staircases side by side; the whole repeats every two brick lengths.
  herringbone(p) {
    const { w, gap } = p;
    const u = w / 2;
    const period = 4 * u;
    const tones = Array.from({ length: 32 }, (_, i) => jitter(random(p.key + i), p.colours[i % p.colours.length], 0.12));
    let cell = '';
    for (let m = -6; m < 6; m++) {
      for (let k = -6; k < 6; k++) {
        const [x, y] = [(m + 2 * k) * u, (m - 2 * k) * u];
        for (const [bx, by, bw, bh, turn] of [[x, y, w, u, 0], [x, y + u, u, w, 1]]) {
          if (bx >= period || by >= period || bx + bw <= 0 || by + bh <= 0) continue;
          // Copies of one brick across the cell's edges share a colour.
          const tone = tones[(((bx % period) + period) % period / u * 5 + (((by % period) + period) % period) / u * 3 + turn * 7) % tones.length];
          cell += `<rect x="${n(bx + gap / 2)}" y="${n(by + gap / 2)}" width="${n(bw - gap)}" height="${n(bh - gap)}" rx="1" fill="${tone}"/>`;
        }
      }
    }
    const parts = laid('t', { w: period, h: period, joint: p.joint, bevel: p.bevel, transform: 'rotate(45)', draw: () => cell });
    parts.push(wash('w', { freq: 0.006, opacity: 0.3, seed: p.seed }));
    return svg(parts);
  },

  // Cobbles and pebbles: rounded stones in offset rows, their outlines bent
  // by noise.
  stones(p) {
    const rng = random(p.key);
    const { w, h, gap } = p;
    const groups = {};
    const rx = Math.round(p.round * h);
    for (let r = 0; r < 4; r++) {
      const off = (r % 2) * (w / 2);
      for (let i = -1; i < 4; i++) {
        const sw = w * (0.85 + rng() * 0.3);
        add(groups, jitter(rng, p.colours[Math.floor(rng() * p.colours.length)], p.vary ?? 0.15),
          `<rect x="${Math.round(i * w + off + gap / 2)}" y="${Math.round(r * h + gap / 2)}" width="${Math.round(Math.min(sw, w) - gap)}" height="${Math.round(h - gap)}" rx="${rx}"/>`);
      }
    }
    const cell = byColour(groups, (colour, shapes) => `<g fill="${colour}">${shapes}</g>`);
    const bend = p.bend ?? 14;
    const parts = [
      p.jointLayer ?? noiseLayer('j', { freq: 0.3, oct: 3, a: shade(p.joint, 0.6), b: shade(p.joint, 1.3), relief: 3, seed: p.seed }),
      {
        defs: `<pattern id="sp" width="${w * 4}" height="${h * 4}" patternUnits="userSpaceOnUse">${cell}</pattern>`
          + `<filter id="sb" ${REGION}>${turb(p.bendFreq ?? 0.02, 2, p.seed + 3, 'd')}<feDisplacementMap in="SourceGraphic" in2="d" scale="${bend}" xChannelSelector="R" yChannelSelector="G" result="s"/>`
          + `<feGaussianBlur in="s" stdDeviation="${n(p.blur ?? h / 6)}" result="b0"/><feColorMatrix in="b0" values="0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0" result="b"/>`
          + turb(p.grain ?? 0.5, 3, p.seed, 'g') + heightOf('g', 'gh')
          + `<feComposite in="b" in2="gh" operator="arithmetic" k2="1" k3=".2" k4="-.1" result="hh"/>`
          + relief('hh', 's', p.scale ?? 6, 'r') + '<feComposite in="r" in2="s" operator="in"/></filter>',
        body: '<rect width="100%" height="100%" fill="url(#sp)" filter="url(#sb)"/>',
      },
      wash('w', { freq: 0.005, opacity: 0.3, seed: p.seed }),
    ];
    if (p.extra) parts.push(p.extra);
    return svg(parts);
  },

  // Woven and knitted cloth: a small weave cell under fibre noise.
  weave(p) {
    const { cell, size } = p;
    return svg([
      fill(p.colour),
      { defs: `<pattern id="p" width="${size}" height="${size}" patternUnits="userSpaceOnUse"${p.transform ? ` patternTransform="${p.transform}"` : ''}>${cell}</pattern>`, body: '<rect width="100%" height="100%" fill="url(#p)"/>' },
      wash('f', { freq: p.fibre ?? '0.8 0.2', opacity: p.fibreOpacity ?? 0.35, seed: p.seed, contrast: 3 }),
      wash('d', { freq: p.foldFreq ?? 0.004, opacity: p.folds ?? 0.35, seed: p.seed + 1 }),
      ...(p.extra ? [p.extra] : []),
    ]);
  },

  // A grate of crossing bars over darkness, rust on the bars.
  grate(p) {
    const { size, bar } = p;
    const parts = laid('t', { w: size, h: size, joint: '#0c0908', bevel: { blur: 3, scale: 5, grain: 0.2, grainAmount: 0.6 },
      draw: () => `<rect width="${size}" height="${bar}" fill="${p.colour}"/><rect width="${bar}" height="${size}" fill="${shade(p.colour, 0.85)}"/>` });
    parts.push(wash('w', { freq: 0.01, opacity: 0.5, seed: p.seed, a: '#3a1000', b: '#ff9040' }));
    return svg(parts);
  },

  // Clay roof tiles: rows of rounded tile ends, each row lying over the one
  // below it and shading it.
  roof(p) {
    const { w, h } = p;
    const stops = [[0, 0.55], [0.2, 0.9], [0.5, 1.2], [0.8, 0.9], [1, 0.55]].map(([o, f]) => `<stop offset="${o}" stop-color="${shade(p.colour, f)}"/>`).join('');
    const outline = `M0 ${-h}h${w}v${h}a${w / 2} ${p.lip} 0 0 1 -${w} 0z`;
    const tile = `<g id="t"><path d="${outline}" transform="translate(0 ${Math.round(h / 8)})" opacity=".45"/><path d="${outline}" fill="url(#g)"/><path d="${outline}" fill="url(#v)"/></g>`;
    let cell = '';
    for (let r = 4; r >= -1; r--) {
      const off = p.offset && r % 2 ? w / 2 : 0;
      for (let i = -1; i < 4; i++) cell += `<use href="#t" x="${i * w + off}" y="${(r + 1) * h}"/>`;
    }
    return svg([
      fill(shade(p.colour, 0.3)),
      {
        defs: `<linearGradient id="g">${stops}</linearGradient><linearGradient id="v" x2="0" y2="1"><stop stop-opacity=".5"/><stop offset=".7" stop-opacity="0"/></linearGradient>`
          + `<pattern id="p" width="${4 * w}" height="${4 * h}" patternUnits="userSpaceOnUse">${tile}${cell}</pattern>`,
        body: '<rect width="100%" height="100%" fill="url(#p)"/>',
      },
      wash('w', { freq: 0.3, opacity: 0.15, seed: p.seed, contrast: 3 }),
      wash('d', { freq: 0.004, opacity: 0.4, seed: p.seed + 1 }),
    ]);
  },
};

// ---- the 100 recipes ----------------------------------------------------

const line = (x, y, w, h, colour, opacity = 0.85) => ({ body: `<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="${colour}" opacity="${opacity}"/>` });
const stripe = (size, colour, opacity, transform = '') => ({
  defs: `<pattern id="st" width="${size * 2}" height="${size * 2}" patternUnits="userSpaceOnUse"${transform ? ` patternTransform="${transform}"` : ''}><rect width="${size}" height="${size * 2}" fill="${colour}"/></pattern>`,
  body: `<rect width="100%" height="100%" fill="url(#st)" opacity="${opacity}"/>`,
});
const dots = (size, r, colour, opacity) => ({
  defs: `<pattern id="dt" width="${size}" height="${size}" patternUnits="userSpaceOnUse"><circle cx="${size / 2}" cy="${size / 2}" r="${r}" fill="${colour}"/></pattern>`,
  body: `<rect width="100%" height="100%" fill="url(#dt)" opacity="${opacity}"/>`,
});

const corrugated = [[0, 0.55], [0.25, 1.05], [0.5, 1.3], [0.75, 0.95], [1, 0.55]];
const boxProfile = [[0, 0.9], [0.62, 0.95], [0.66, 1.25], [0.72, 1.3], [0.76, 0.6], [0.82, 0.55], [0.86, 0.9], [1, 0.9]];
const shutter = [[0, 0.6], [0.3, 1.15], [0.7, 1.0], [0.92, 0.7], [1, 0.4]];

// Gravel: small rounded stones packed close, their outlines bent by noise.
const gravel = (seed, size, colours, joint = '#2a2622', extra = {}) => ({
  family: 'stones', seed, w: size, h: size * 0.8, gap: size * 0.12, round: 0.45, joint, colours, bend: size * 0.5, bendFreq: 2 / size, blur: size / 7, scale: 4, vary: 0.2, grain: 0.6, ...extra,
});

const RECIPES = {
  // concrete and cement
  anti_slip_concrete: { family: 'grain', seed: 1, freq: 0.5, a: '#77756f', b: '#b3b0a8', blotch: { freq: 0.004, opacity: 0.3 }, extra: dots(24, 5, '#5d5b56', 0.55) },
  brushed_concrete: { family: 'grain', seed: 2, freq: '0.003 0.35', a: '#8d8a84', b: '#c4c1ba', relief: 1.5, blotch: { freq: 0.003, opacity: 0.3 } },
  brushed_concrete_03: { family: 'grain', seed: 3, freq: '0.4 0.006', a: '#6c6e6e', b: '#a2a6a6', relief: 2, blotch: { freq: 0.005, opacity: 0.35 } },
  pebble_cemented_floor: { family: 'grain', seed: 4, freq: 0.4, a: '#8b867c', b: '#b5afa3', specks: [{ freq: 0.05, a: '#5a5048', b: '#c4b8a6', lo: 0.63, dome: 2, edge: 0.02 }, { freq: 0.07, a: '#3e3c3a', b: '#8a8680', lo: 0.64, dome: 1.5, edge: 0.02 }, { freq: 0.06, a: '#8a6a50', b: '#d0a880', lo: 0.64, dome: 1.5, edge: 0.02 }] },
  scuffed_cement: { family: 'grain', seed: 5, freq: 0.3, a: '#8f8f8c', b: '#b8b8b3', relief: 1, blotch: { freq: 0.002, opacity: 0.45 }, streaks: { freq: '0.002 0.06', opacity: 0.35 } },
  gravel_concrete: { family: 'grain', seed: 6, freq: 0.3, a: '#77736c', b: '#a39e94', specks: [{ freq: 0.05, a: '#4f4a44', b: '#a89c8c', lo: 0.63, dome: 2, edge: 0.02 }, { freq: 0.06, a: '#6a5e50', b: '#c8b8a0', lo: 0.64, dome: 2, edge: 0.02 }] },
  gravel_concrete_02: { family: 'grain', seed: 7, freq: 0.3, a: '#9a968e', b: '#c6c1b7', specks: [{ freq: 0.03, a: '#6e6257', b: '#cdbca6', lo: 0.62, dome: 3, edge: 0.02 }, { freq: 0.035, a: '#5a5650', b: '#a8a298', lo: 0.63, dome: 3, edge: 0.02 }] },
  gravel_concrete_03: { family: 'grain', seed: 8, freq: 0.3, a: '#5e5d5b', b: '#8c8a86', specks: [{ freq: 0.06, a: '#b9b2a6', b: '#ece6db', lo: 0.6, dome: 1.5, edge: 0.02 }, { freq: 0.045, a: '#3a3633', b: '#6d655d', lo: 0.6, dome: 2, edge: 0.02 }] },

  // plaster and walls
  beige_wall_001: { family: 'grain', seed: 9, freq: 0.02, oct: 5, a: '#c4b496', b: '#e4d8be', relief: 3, contrast: 2.5 },
  beige_wall_002: { family: 'grain', seed: 10, freq: 0.08, oct: 4, a: '#b6a585', b: '#d7c9ab', relief: 5, type: 'turbulence', contrast: 1.5 },
  blue_plaster_wall: { family: 'patches', seed: 11, freq: 0.03, a: ['#4f79a3', '#7ea6cb'], b: ['#bdb3a3', '#e2dace'], mfreq: 0.004, lo: 0.64, relief: 3 },
  factory_wall: { family: 'bricks', seed: 12, w: 240, h: 120, gap: 6, joint: '#6a6a66', colours: ['#9fa39a', '#a8aca3', '#979b93'], vary: 0.05, bevel: { blur: 2, scale: 2, grain: 0.3 }, wash: 0.4, washFreq: 0.003 },
  rustic_stone_wall: { family: 'stones', seed: 13, w: 150, h: 90, gap: 10, round: 0.3, joint: '#4a443c', colours: ['#8a7b68', '#a08f78', '#6f6557', '#b0a08a'], bend: 30, vary: 0.2 },
  rustic_stone_wall_02: { family: 'stones', seed: 14, w: 210, h: 110, gap: 14, round: 0.2, joint: '#38332e', colours: ['#7d7f7c', '#9a9995', '#676560', '#8f8676'], bend: 40, vary: 0.2, bendFreq: 0.015 },

  // rust and metal
  green_metal_rust: { family: 'patches', seed: 15, freq: 0.2, a: ['#3f6b4c', '#5b8c67'], b: ['#5c2a12', '#b8652e'], pfreq: 0.05, mfreq: 0.006, lo: 0.55, relief: 1 },
  metal_grate_rusty: { family: 'grate', seed: 16, size: 56, bar: 14, colour: '#8a4a24' },
  rust_coarse_01: { family: 'grain', seed: 17, freq: 0.04, oct: 5, a: '#4a1e0c', b: '#c06a2c', contrast: 2.4, relief: 6, type: 'turbulence', specks: [{ freq: 0.08, a: '#2e140a', b: '#7a3616', lo: 0.58 }] },
  rusted_shutter: { family: 'ribs', seed: 18, horizontal: true, pitch: 40, colour: '#8a8f8c', profile: shutter, rust: { lo: 0.5 } },
  rusty_corrugated_iron: { family: 'ribs', seed: 19, pitch: 64, colour: '#8e5a3a', profile: corrugated, rust: { lo: 0.42 } },
  rusty_metal: { family: 'patches', seed: 20, freq: 0.3, a: ['#6e6f70', '#9c9d9e'], b: ['#5a2410', '#c4702e'], pfreq: 0.03, mfreq: 0.004, lo: 0.47, relief: 1 },
  blue_metal_plate: { family: 'grain', seed: 21, freq: '0.002 0.5', a: '#2a5a8c', b: '#4a86c0', relief: 0.8, blotch: { freq: 0.003, opacity: 0.35 }, extra: dots(160, 7, '#1b3d60', 0.9) },
  box_profile_metal_sheet: { family: 'ribs', seed: 22, pitch: 200, colour: '#9aa3a8', profile: boxProfile, dirt: 0.25 },
  container_side: { family: 'ribs', seed: 23, pitch: 120, colour: '#b03a26', profile: [[0, 0.7], [0.1, 1.05], [0.45, 1.05], [0.55, 0.7], [0.6, 0.8], [0.9, 0.8], [1, 0.7]], rust: { lo: 0.62, mfreq: 0.01 }, dirt: 0.35 },
  corrugated_iron: { family: 'ribs', seed: 24, pitch: 48, colour: '#a3a7a9', profile: corrugated },
  corrugated_iron_02: { family: 'ribs', seed: 25, pitch: 90, colour: '#7d8a93', profile: corrugated, rust: { lo: 0.6 } },
  corrugated_iron_03: { family: 'ribs', seed: 26, horizontal: true, pitch: 70, colour: '#c7c3b6', profile: corrugated, dirt: 0.4 },

  // wood and veneer
  aerial_wood_snips: { family: 'grain', seed: 27, freq: '0.05 0.12', oct: 3, a: '#5a3a1c', b: '#d8a366', relief: 6, contrast: 3, specks: [{ freq: '0.12 0.04', a: '#a87440', b: '#f0c890', lo: 0.6 }] },
  american_walnut_veneer: { family: 'wood', seed: 28, freq: '0.0015 0.03', a: '#3a2414', b: '#6e4a2e', bands: 9 },
  angli_veneer: { family: 'wood', seed: 29, freq: '0.001 0.06', a: '#b68a66', b: '#dcb894', bands: 5, relief: 1 },
  ash_veneer: { family: 'wood', seed: 30, freq: '0.003 0.02', oct: 5, a: '#c8b08a', b: '#ecdcbc', bands: 11, relief: 2 },
  bamboo_veneer: { family: 'wood', seed: 31, freq: '0.0008 0.08', oct: 3, a: '#b99458', b: '#e0c48a', bands: 4, planks: 64 },

  // bamboo
  bamboo_wall: { family: 'bamboo', seed: 32, width: 70, node: 420, colour: '#b8a060' },
  bamboo_wall_02: { family: 'bamboo', seed: 33, width: 44, node: 300, colour: '#7f9a48', nodeWidth: 4 },
  bamboo_wall_03: { family: 'bamboo', seed: 34, width: 110, node: 560, colour: '#8a6236', nodeWidth: 9 },

  // grass and leaves
  leaf_scattered_gravel: gravel(35, 30, ['#8a847a', '#a29a8e', '#746e66'], '#3a3430', { extra: noiseLayer('l', { freq: 0.05, oct: 2, a: '#7a3a10', b: '#e8a040', seed: 35, relief: 1, mask: { freq: '0.012 0.02', lo: 0.64, hi: 0.655, dome: 3, domeScale: 3 } }) }),
  leafy_grass: { family: 'patches', seed: 36, freq: '0.08 0.3', a: ['#2d5a1e', '#6fa83c'], b: ['#3f7a22', '#8cc850'], pfreq: 0.06, mfreq: 0.03, lo: 0.56, relief: 4, prelief: 4 },
  flower_scattered_gravel: gravel(37, 24, ['#7e7870', '#928c84', '#6a6660'], '#2e2a26', { extra: noiseLayer('l', { freq: 0.2, oct: 2, a: '#d8409a', b: '#ffd0f0', seed: 37, mask: { freq: 0.05, lo: 0.69, hi: 0.7, dome: 2, domeScale: 3 } }) }),
  baseball_playground: { family: 'grain', seed: 38, freq: 0.35, a: '#8c4a2a', b: '#c27a4c', relief: 2.5, blotch: { freq: 0.003, opacity: 0.35 }, extra: line(0, 1100, 1920, 28, '#f4f1ea') },

  // beach and sand
  aerial_beach_01: { family: 'patches', seed: 39, freq: 0.2, a: ['#d8c49a', '#efe0bc'], b: ['#1c8aa0', '#5cc8d0'], pfreq: 0.01, mfreq: 0.0012, moct: 5, lo: 0.57, edge: 0.02, relief: 2, prelief: 1 },
  aerial_beach_02: { family: 'patches', seed: 40, freq: 0.25, a: ['#c9b07e', '#e8d3a4'], b: ['#0e5f80', '#3a9cbc'], pfreq: 0.008, mfreq: 0.0018, moct: 5, lo: 0.54, edge: 0.015, relief: 2, prelief: 1 },
  aerial_beach_03: { family: 'patches', seed: 41, freq: 0.2, a: ['#e6dccb', '#fbf6ea'], b: ['#2aa8a0', '#8ce0d0'], pfreq: 0.012, mfreq: 0.001, moct: 5, lo: 0.46, edge: 0.03, relief: 1.5, prelief: 1 },
  aerial_sand: { family: 'grain', seed: 42, freq: '0.004 0.03', oct: 3, a: '#c08a52', b: '#eec08a', relief: 8, contrast: 2 },
  coast_sand_01: { family: 'grain', seed: 43, freq: 0.6, oct: 3, a: '#b59c74', b: '#e0cca6', relief: 2, blotch: { freq: 0.003, opacity: 0.3 } },
  coast_sand_02: { family: 'grain', seed: 44, freq: 0.5, oct: 3, a: '#8a7458', b: '#b8a080', relief: 2.5, specks: [{ freq: 0.04, a: '#4e4a46', b: '#9a948c', lo: 0.66, relief: 5 }] },

  // rocks and cliffs
  coast_land_rocks_01: { family: 'grain', seed: 45, freq: 0.008, oct: 6, a: '#3e3a36', b: '#a89e90', contrast: 2.6, relief: 14 },
  marble_cliff_01: { family: 'grain', seed: 46, freq: 0.006, oct: 6, a: '#9c9a96', b: '#eeece8', contrast: 2.2, relief: 10, type: 'turbulence', invert: true },
  marble_cliff_02: { family: 'grain', seed: 47, freq: 0.012, oct: 6, a: '#8a8680', b: '#e0dcd4', contrast: 2.4, relief: 9, type: 'turbulence', invert: true },
  marble_cliff_03: { family: 'grain', seed: 48, freq: '0.004 0.012', oct: 6, a: '#a8a29a', b: '#f2eee6', contrast: 2.2, relief: 12, type: 'turbulence', invert: true },
  marble_cliff_04: { family: 'grain', seed: 49, freq: 0.01, oct: 6, a: '#7c766e', b: '#c8c0b4', contrast: 2.6, relief: 14 },
  marble_cliff_05: { family: 'grain', seed: 50, freq: 0.005, oct: 6, a: '#b0a48e', b: '#f0e6d2', contrast: 2.2, relief: 8, type: 'turbulence', invert: true },
  marble_cliff_06: { family: 'grain', seed: 51, freq: '0.012 0.005', oct: 6, a: '#6a6c6e', b: '#c6c8ca', contrast: 2.5, relief: 12, type: 'turbulence', invert: true },

  // marble
  marble_01: { family: 'grain', seed: 52, freq: '0.0025 0.005', oct: 6, a: '#58585e', b: '#f6f4f0', contrast: 1, relief: 0.3, table: '1 .97 .94 .9 .75 .2 .75 .9 .94 .97 1', blotch: { freq: 0.002, opacity: 0.2 } },

  // tiles
  blue_floor_tiles_01: { family: 'bricks', seed: 53, w: 160, h: 160, gap: 6, stack: true, joint: '#d8d4cc', colours: ['#2a5fa0', '#3068ac', '#25579a'], vary: 0.06, bevel: { blur: 2, scale: 2, grain: 0.2, grainAmount: 0.1 }, round: 3 },
  marble_mosaic_tiles: { family: 'bricks', seed: 54, w: 48, h: 48, gap: 4, stack: true, per: 8, rows: 8, joint: '#8a8680', colours: ['#e8e4dc', '#d4cfc6', '#f2efe8', '#c8c0b4', '#b8b0a4'], vary: 0.04, bevel: { blur: 1.5, scale: 2, grain: 0.05, grainAmount: 0.2 } },
  anti_skid_tiles: { family: 'bricks', seed: 55, w: 200, h: 200, gap: 6, stack: true, joint: '#3c3c3a', colours: ['#8e8c88', '#999793'], vary: 0.04, bevel: { blur: 2, scale: 3, grain: 0.12, grainAmount: 0.5 }, extra: dots(20, 4, '#ffffff', 0.18) },
  brown_floor_tiles: { family: 'bricks', seed: 56, w: 300, h: 300, gap: 8, stack: true, joint: '#3a2a1e', colours: ['#7a4e30', '#8a5a38', '#6e4428'], vary: 0.08, bevel: { blur: 2, scale: 2, grain: 0.05, grainAmount: 0.3 }, round: 3 },
  checkered_pavement_tiles: { family: 'bricks', seed: 57, w: 140, h: 140, gap: 4, stack: true, checker: true, per: 4, rows: 4, joint: '#5a5852', colours: ['#d8d4c8', '#4a4844'], bevel: { blur: 2, scale: 2, grain: 0.3, grainAmount: 0.3 } },

  // brick
  brick_wall_04: { family: 'bricks', seed: 58, w: 120, h: 44, gap: 8, joint: '#b8b0a2', colours: ['#9a4a32', '#a8563a', '#86402c', '#b0603e'], jointGrain: 0.4 },
  brick_4: { family: 'bricks', seed: 59, w: 100, h: 36, gap: 5, joint: '#6a6660', colours: ['#7a3a2a', '#8c4632', '#6a3024', '#5a2a22'], vary: 0.2, jointGrain: 0.5 },
  brick_crosswalk: { family: 'bricks', seed: 60, w: 110, h: 55, gap: 6, joint: '#5a5048', colours: ['#a8483a', '#b4503e'], extra: stripe(180, '#eeeae0', 0.75) },
  brick_floor: { family: 'bricks', seed: 61, w: 90, h: 45, gap: 5, joint: '#7c7266', colours: ['#a05a3c', '#b06848', '#8c4c34', '#c07a58'], vary: 0.15, bevel: { blur: 2.5, scale: 3 } },
  brick_floor_003: { family: 'herringbone', seed: 62, w: 110, gap: 6, joint: '#6e665c', colours: ['#9c5438', '#aa6040', '#8a4a30'] },
  brick_floor_02: { family: 'bricks', seed: 63, w: 140, h: 70, gap: 8, stack: true, joint: '#8a8070', colours: ['#b67a52', '#c28660', '#a66c48', '#d09670'] },
  brick_floor_04: { family: 'herringbone', seed: 64, w: 150, gap: 8, joint: '#4a4440', colours: ['#7c3e2c', '#8e4a34', '#6c3426', '#5e2e22'] },
  brick_gravel: { family: 'bricks', seed: 65, w: 130, h: 65, gap: 22, joint: '#7a746a', colours: ['#a65c40', '#b46a4a'], jointGrain: 0.12 },
  brick_pavement: { family: 'bricks', seed: 66, w: 100, h: 50, gap: 4, joint: '#5c5650', colours: ['#8e6e5a', '#7e5e4c', '#9e7c66', '#6e5242'], vary: 0.1, bevel: { blur: 2, scale: 3 }, transform: 'rotate(90)' },

  // cobblestone
  cobblestone_01: { family: 'stones', seed: 67, w: 110, h: 110, gap: 12, round: 0.35, joint: '#3a3632', colours: ['#7a7670', '#8a847c', '#6a6660'] },
  cobblestone_02: { family: 'stones', seed: 68, w: 80, h: 80, gap: 8, round: 0.3, joint: '#2e2c2a', colours: ['#5e5c5a', '#6e6a66', '#4e4c4a'], bend: 8 },
  cobblestone_03: { family: 'stones', seed: 69, w: 150, h: 100, gap: 14, round: 0.25, joint: '#4a4238', colours: ['#8e8070', '#9e8e7c', '#7c7062'], bend: 18 },
  cobblestone_04: { family: 'stones', seed: 70, w: 120, h: 70, gap: 10, round: 0.2, joint: '#3c3a36', colours: ['#9a9690', '#a8a49c', '#86827c'], bend: 6, blur: 8 },
  cobblestone_05: { family: 'stones', seed: 71, w: 130, h: 130, gap: 18, round: 0.5, joint: '#5e584e', colours: ['#6e6a62', '#7e786e', '#5e5a54'], bend: 24 },
  cobblestone_color: { family: 'stones', seed: 72, w: 110, h: 90, gap: 10, round: 0.35, joint: '#3e3a36', colours: ['#a05a48', '#5a7a8a', '#8a8a5a', '#9a7a9a', '#7a6a5a'], vary: 0.1 },
  cobblestone_embedded_asphalt: { family: 'stones', seed: 73, w: 100, h: 90, gap: 26, round: 0.4, joint: '#2a2a2a', colours: ['#8a8680', '#7a7670'], jointLayer: noiseLayer('j', { freq: 0.7, oct: 3, a: '#1c1c1c', b: '#4e4e4e', relief: 2, seed: 73 }) },

  // leather
  brown_leather: { family: 'grain', seed: 74, freq: 0.06, oct: 3, a: '#4a2a16', b: '#8a5430', type: 'turbulence', relief: 3, invert: true, blotch: { freq: 0.004, opacity: 0.4 } },
  fabric_leather_01: { family: 'grain', seed: 75, freq: 0.12, oct: 2, a: '#3a3632', b: '#6a625a', type: 'turbulence', relief: 2.5, invert: true, blotch: { freq: 0.003, opacity: 0.3 } },
  fabric_leather_02: { family: 'grain', seed: 76, freq: 0.1, oct: 3, a: '#6a5440', b: '#a08468', type: 'turbulence', relief: 2.5, invert: true, blotch: { freq: 0.005, opacity: 0.3 } },
  leather_red_02: { family: 'grain', seed: 77, freq: 0.05, oct: 3, a: '#5a0e10', b: '#a82a24', type: 'turbulence', relief: 3.5, invert: true, blotch: { freq: 0.004, opacity: 0.35 } },
  leather_red_03: { family: 'grain', seed: 78, freq: 0.09, oct: 3, a: '#7a1a14', b: '#c8443a', type: 'turbulence', relief: 2.5, invert: true, blotch: { freq: 0.002, opacity: 0.45 } },
  leather_white: { family: 'grain', seed: 79, freq: 0.07, oct: 3, a: '#c8c2b8', b: '#f6f2ea', type: 'turbulence', relief: 3, invert: true, blotch: { freq: 0.004, opacity: 0.25 } },

  // fabric
  bi_stretch: { family: 'weave', seed: 80, colour: '#2c3440', size: 8, transform: 'rotate(35)', cell: '<rect width="4" height="8" fill="#4a5668"/>', fibre: '0.6 0.1', folds: 0.4 },
  book_pattern: { family: 'weave', seed: 81, colour: '#6a1e22', size: 120, cell: '<rect x="20" y="20" width="80" height="80" fill="none" stroke="#d8b060" stroke-width="4"/><circle cx="60" cy="60" r="18" fill="none" stroke="#d8b060" stroke-width="3"/><circle cx="0" cy="0" r="8" fill="#d8b060"/><circle cx="120" cy="0" r="8" fill="#d8b060"/><circle cx="0" cy="120" r="8" fill="#d8b060"/><circle cx="120" cy="120" r="8" fill="#d8b060"/>', fibre: '0.9 0.9', fibreOpacity: 0.3, folds: 0.3 },
  caban: { family: 'weave', seed: 82, colour: '#1e2a44', size: 6, cell: '<rect width="3" height="3" fill="#2e3c5c"/><rect x="3" y="3" width="3" height="3" fill="#2e3c5c"/>', fibre: 0.35, fibreOpacity: 0.5, folds: 0.35 },
  cotton_jersey: { family: 'weave', seed: 83, colour: '#9a9ea4', size: 12, cell: '<path d="M0 0l3 12h1l-3-12zM12 0l-3 12h-1l3-12z" fill="#6e7278"/><path d="M6 0v12" stroke="#b8bcc2" stroke-width="1"/>', fibre: '0.8 0.3', folds: 0.3 },
  crepe_georgette: { family: 'weave', seed: 84, colour: '#d8a4b0', size: 4, cell: '<rect width="2" height="2" fill="#c8909c"/>', fibre: 0.25, fibreOpacity: 0.45, folds: 0.45, foldFreq: '0.002 0.01' },
  crepe_satin: { family: 'weave', seed: 85, colour: '#d8c49c', size: 4, cell: '<rect width="4" height="1" fill="#ecdcb8"/>', fibre: '0.9 0.05', fibreOpacity: 0.15, folds: 0.9, foldFreq: '0.002 0.008' },
  curly_teddy_checkered: { family: 'weave', seed: 86, colour: '#e8dcc8', size: 240, cell: '<rect width="120" height="120" fill="#8a6a4e"/><rect x="120" y="120" width="120" height="120" fill="#8a6a4e"/>', fibre: 0.09, fibreOpacity: 0.55, folds: 0.2, extra: noiseLayer('c', { freq: 0.08, oct: 2, a: '#000000', b: '#ffffff', type: 'turbulence', relief: 3, seed: 86, mask: { freq: 0.1, lo: 0.5, hi: 0.62 } }) },

  // asphalt
  aerial_asphalt_01: { family: 'grain', seed: 87, freq: 0.6, oct: 3, a: '#2e2f31', b: '#56585b', blotch: { freq: 0.002, opacity: 0.3 }, extra: { body: ['<g fill="#f0eee6" opacity=".85">', ...[0, 1, 2, 3, 4, 5].map((i) => `<rect x="${i * 340 + 60}" y="930" width="200" height="22"/>`), '<rect y="300" width="1920" height="16" fill="#e8c040"/><rect y="1600" width="1920" height="16" fill="#e8c040"/></g>'].join('') } },
  asphalt_01: { family: 'grain', seed: 88, freq: 0.7, oct: 3, a: '#262626', b: '#4c4c4c', relief: 2, specks: [{ freq: 0.3, a: '#6a6a6a', b: '#9a9a9a', lo: 0.66, edge: 0.02, dome: 0.6 }] },
  asphalt_02: { family: 'grain', seed: 89, freq: 0.45, oct: 3, a: '#3a3a3a', b: '#686868', relief: 3, specks: [{ freq: 0.35, a: '#707070', b: '#9a9a9a', lo: 0.64, dome: 0.6 }] },
  asphalt_03: { family: 'grain', seed: 90, freq: 0.9, oct: 2, a: '#1c1c1e', b: '#3e3e42', relief: 1.5, blotch: { freq: 0.003, opacity: 0.45 }, specks: [{ freq: 0.2, a: '#5a5650', b: '#8a847a', lo: 0.68, edge: 0.02, dome: 0.8 }] },
  asphalt_04: { family: 'grain', seed: 91, freq: 0.3, oct: 3, a: '#48443e', b: '#7a746a', relief: 4, specks: [{ freq: 0.16, a: '#8a8478', b: '#b4ac9e', lo: 0.6, edge: 0.02, dome: 1 }] },
  asphalt_05: { family: 'grain', seed: 92, freq: 0.55, oct: 3, a: '#2a2c30', b: '#50545a', relief: 2, streaks: { freq: '0.001 0.02', opacity: 0.4 } },
  asphalt_06: { family: 'grain', seed: 93, freq: 0.6, oct: 3, a: '#303030', b: '#5a5a5a', relief: 2, blotch: { freq: 0.008, opacity: 0.5 }, extra: { body: '<g stroke="#161616" fill="none" opacity=".8"><path d="M0 900c300 40 500-80 900 60s700-40 1020 10" stroke-width="6"/><path d="M1000 0c30 300-50 600 20 900s-40 700 10 1020" stroke-width="5"/><path d="M920 960l-140 210-60 300" stroke-width="3"/></g>' } },
  asphalt_07: { family: 'grain', seed: 94, freq: 0.25, oct: 4, a: '#3c3f44', b: '#6c7078', relief: 5, specks: [{ freq: 0.12, a: '#2a2a2c', b: '#505054', lo: 0.62 }] },
  asphalt_floor: { family: 'grain', seed: 95, freq: 0.5, oct: 3, a: '#404244', b: '#6e7072', relief: 2, blotch: { freq: 0.002, opacity: 0.35 } },

  // gravel
  bicolour_gravel: gravel(96, 26, ['#ecebe6', '#dcdad4', '#3a3836', '#4a4644'], '#1e1c1a', { vary: 0.06 }),
  coral_gravel: gravel(97, 36, ['#e8b8a4', '#f4d4c4', '#d89c88', '#f8e4d8'], '#5a443c'),
  gravel: gravel(98, 22, ['#8a7e70', '#a09282', '#6e665c', '#b4a694'], '#2a2622'),

  // roof tiles
  clay_roof_tiles: { family: 'roof', seed: 99, w: 90, h: 110, lip: 40, colour: '#b8562e' },
  clay_roof_tiles_02: { family: 'roof', seed: 100, w: 140, h: 90, lip: 24, colour: '#8a4a3a', offset: true },
};

export function makeSkin(key) {
  const recipe = RECIPES[key];
  if (!recipe) throw new Error(`no recipe for skin ${key}`);
  return families[recipe.family]({ ...recipe, key });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const keys = pageSkinKeys();
  const unused = Object.keys(RECIPES).filter((key) => !keys.includes(key));
  if (unused.length) throw new Error(`recipes for keys the page does not list: ${unused.join(' ')}`);
  mkdirSync(out, { recursive: true });
  for (const file of readdirSync(out)) rmSync(path.join(out, file));
  let total = 0;
  for (const key of keys) {
    const text = makeSkin(key);
    writeFileSync(path.join(out, `${key}.svg`), text);
    total += Buffer.byteLength(text);
  }
  console.log(`${keys.length} skins, ${total} bytes, in ${path.relative(root, out)}/`);
}
