// Names for the files the page makes of a source: the clip's or file's base
// name, safe in a file name on every system. No DOM here.

// Longest base name taken, so that prefix, times and extension still fit.
const MAX_BASE_LENGTH = 80;

// A clip address is known by its file name, or by the whole text where it has none.
/** @param {string} text */
export function addressName(text) {
  const path = text.split(/[?#]/)[0];
  const last = path.slice(path.lastIndexOf('/') + 1);
  try {
    return decodeURIComponent(last) || text;
  } catch {
    return last || text;
  }
}

/**
 * The base name without its extension, made of letters, digits, _ and -.
 * @param {string} name
 */
export function fileBase(name) {
  const safe = name.replace(/\.[^.]*$/, '').replace(/[^\p{L}\p{N}_-]+/gu, '-').replace(/^-+|-+$/g, '').slice(0, MAX_BASE_LENGTH);
  return safe || 'clip';
}

/**
 * A source's base name: an address by its last part, the demo by its clip's.
 * @param {{ kind: string, name: string, address?: string }} source
 * @param {string} demoClip
 */
export function sourceBase(source, demoClip) {
  const name = source.kind === 'demo' ? addressName(demoClip) : source.kind === 'address' ? addressName(source.address ?? source.name) : source.name;
  return fileBase(name);
}
