// Reads the resources of a Windows executable: the .rsrc tree of a PE file,
// and the version information, icon group and PNG sizes inside it.
import fs from 'node:fs';

export const RT_ICON = 3;
export const RT_GROUP_ICON = 14;
export const RT_VERSION = 16;
export const RT_MANIFEST = 24;

// Every resource as { type, id, language, data }; names that are strings are
// given as strings.
export function readResources(file) {
  const pe = fs.readFileSync(file);
  const header = pe.readUInt32LE(0x3c);
  if (pe.toString('latin1', header, header + 4) !== 'PE\0\0') throw new Error(`${file} is not a PE file`);
  const sectionCount = pe.readUInt16LE(header + 6);
  const optional = header + 24;
  const optionalSize = pe.readUInt16LE(header + 20);
  const directories = optional + (pe.readUInt16LE(optional) === 0x20b ? 112 : 96);
  const resourceRva = pe.readUInt32LE(directories + 2 * 8);
  if (resourceRva === 0) return [];
  const sections = [];
  for (let i = 0, at = optional + optionalSize; i < sectionCount; i++, at += 40) {
    sections.push({ rva: pe.readUInt32LE(at + 12), size: pe.readUInt32LE(at + 16), offset: pe.readUInt32LE(at + 20) });
  }
  const offsetOf = (rva) => {
    const s = sections.find((x) => rva >= x.rva && rva < x.rva + x.size);
    if (!s) throw new Error(`RVA ${rva} lies in no section`);
    return s.offset + rva - s.rva;
  };
  const base = offsetOf(resourceRva);
  const nameOf = (word) => {
    if (!(word & 0x80000000)) return word;
    const at = base + (word & 0x7fffffff);
    return pe.toString('utf16le', at + 2, at + 2 + 2 * pe.readUInt16LE(at));
  };
  // Type, name and language are three levels of one directory tree.
  const walk = (at, path, found) => {
    const count = pe.readUInt16LE(at + 12) + pe.readUInt16LE(at + 14);
    for (let i = 0; i < count; i++) {
      const entry = at + 16 + 8 * i;
      const key = [...path, nameOf(pe.readUInt32LE(entry))];
      const target = pe.readUInt32LE(entry + 4);
      if (target & 0x80000000) {
        walk(base + (target & 0x7fffffff), key, found);
      } else {
        const leaf = base + target;
        const data = offsetOf(pe.readUInt32LE(leaf));
        found.push({ type: key[0], id: key[1], language: key[2],
          data: pe.subarray(data, data + pe.readUInt32LE(leaf + 4)) });
      }
    }
    return found;
  };
  return walk(base, [], []);
}

// A VS_VERSIONINFO block as { fixed, strings }: the numeric versions of its
// VS_FIXEDFILEINFO and the texts of every string table.
export function readVersionInfo(data) {
  const align = (n) => (n + 3) & ~3;
  const node = (at) => {
    const length = data.readUInt16LE(at);
    const valueLength = data.readUInt16LE(at + 2);
    const isText = data.readUInt16LE(at + 4) === 1;
    let end = at + 6;
    while (data.readUInt16LE(end) !== 0) end += 2;
    const key = data.toString('utf16le', at + 6, end);
    const valueAt = align(end + 2);
    const valueBytes = isText ? 2 * valueLength : valueLength;
    const value = data.subarray(valueAt, valueAt + valueBytes);
    const children = [];
    for (let child = align(valueAt + valueBytes); child < at + length; child = align(child + data.readUInt16LE(child))) {
      children.push(node(child));
    }
    return { key, value, isText, children };
  };
  const root = node(0);
  const words = (offset) => {
    const high = root.value.readUInt32LE(offset);
    const low = root.value.readUInt32LE(offset + 4);
    return [high >>> 16, high & 0xffff, low >>> 16, low & 0xffff];
  };
  if (root.value.readUInt32LE(0) !== 0xfeef04bd) throw new Error('no VS_FIXEDFILEINFO');
  const strings = {};
  for (const table of root.children.filter((c) => c.key === 'StringFileInfo').flatMap((c) => c.children)) {
    for (const s of table.children) strings[s.key] = s.value.toString('utf16le').replace(/\0+$/, '');
  }
  return { key: root.key, fixed: { fileVersion: words(8), productVersion: words(16) }, strings };
}

// The images an icon group names, as { width, height, id }; 0 in the group
// stands for 256.
export function readIconGroup(data) {
  const count = data.readUInt16LE(4);
  return Array.from({ length: count }, (_, i) => {
    const at = 6 + 14 * i;
    return { width: data[at] || 256, height: data[at + 1] || 256, id: data.readUInt16LE(at + 12) };
  });
}

// The width and height of a PNG image, or null for anything else.
export function pngSize(data) {
  if (data.length < 24 || data.toString('latin1', 1, 4) !== 'PNG') return null;
  return { width: data.readUInt32BE(16), height: data.readUInt32BE(20) };
}
