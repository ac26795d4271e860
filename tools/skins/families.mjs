// The kinds of picture: each turns a recipe (colours, scales, seeds) into
// one SVG document.
import { SIZE, n, rgb, random, shade, turb, relief, heightOf, noiseLayer, REGION, svg, fill, laid, wash, jitter, byColour, add } from './layers.mjs';

export const families = {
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

  // Bricks in running or stack bond, tiles in a grid.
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
    const parts = laid('t', { w: per * w, h: rows * h, joint: p.joint, transform: p.transform, bevel: p.bevel, cell });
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
    const parts = laid('t', { w: period, h: period, joint: p.joint, bevel: p.bevel, transform: 'rotate(45)', cell });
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
      cell: `<rect width="${size}" height="${bar}" fill="${p.colour}"/><rect width="${bar}" height="${size}" fill="${shade(p.colour, 0.85)}"/>` });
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
