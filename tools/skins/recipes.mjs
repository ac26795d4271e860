// One recipe per skin key: its kind of picture and the colours, scales and
// seeds that make it look like what the key names.
import { noiseLayer, line, stripe, dots } from './layers.mjs';

const corrugated = [[0, 0.55], [0.25, 1.05], [0.5, 1.3], [0.75, 0.95], [1, 0.55]];
const boxProfile = [[0, 0.9], [0.62, 0.95], [0.66, 1.25], [0.72, 1.3], [0.76, 0.6], [0.82, 0.55], [0.86, 0.9], [1, 0.9]];
const shutter = [[0, 0.6], [0.3, 1.15], [0.7, 1.0], [0.92, 0.7], [1, 0.4]];

// Gravel: small rounded stones packed close, their outlines bent by noise.
const gravel = (seed, size, colours, joint = '#2a2622', extra = {}) => ({
  family: 'stones', seed, w: size, h: size * 0.8, gap: size * 0.12, round: 0.45, joint, colours, bend: size * 0.5, bendFreq: 2 / size, blur: size / 7, scale: 4, vary: 0.2, grain: 0.6, ...extra,
});

export const RECIPES = {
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
