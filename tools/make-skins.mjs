// Writes the 100 skin pictures into assets/skins/ as small SVG documents:
// noise filters for grain and relief, patterns for laid materials. Vector
// pictures stay sharp at any page width for one to six kilobytes each.
// Run: node tools/make-skins.mjs   (then node tools/skins-sheet.mjs to look)
import { readFileSync, writeFileSync, mkdirSync, readdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { families } from './skins/families.mjs';
import { RECIPES } from './skins/recipes.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const out = path.join(root, 'assets/skins');

// The page holds the key list; read it from there.
export function pageSkinKeys() {
  const text = readFileSync(path.join(root, 'assets/page/sections/skins.js'), 'utf8');
  const list = /const SKINS = \[([^\]]*)\]/.exec(text);
  if (!list) throw new Error('no SKINS list in the page');
  return [...list[1].matchAll(/'([a-z0-9_]+)'/g)].map((m) => m[1]);
}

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
