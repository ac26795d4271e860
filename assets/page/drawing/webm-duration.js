// A recorded WebM made seekable: the browser's recorder writes it as a stream,
// with no duration, no cues and open-ended sizes; this writes all three in.
const EBML_IDS = {
  header: 0x1a45dfa3, segment: 0x18538067, seekHead: 0x114d9b74, seek: 0x4dbb, seekId: 0x53ab, seekPosition: 0x53ac,
  info: 0x1549a966, duration: 0x4489, tracks: 0x1654ae6b, trackEntry: 0xae,
  trackNumber: 0xd7, trackType: 0x83, cluster: 0x1f43b675, timecode: 0xe7, simpleBlock: 0xa3, blockGroup: 0xa0,
  block: 0xa1, referenceBlock: 0xfb, cues: 0x1c53bb6b, cuePoint: 0xbb, cueTime: 0xb3, cueTrackPositions: 0xb7,
  cueTrack: 0xf7, cueClusterPosition: 0xf1, timecodeScale: 0x2ad7b1, void: 0xec
};
// What may follow a cluster at the segment's level, so ends a cluster of unknown size.
const SEGMENT_LEVEL = [EBML_IDS.seekHead, EBML_IDS.info, EBML_IDS.tracks, EBML_IDS.cluster, EBML_IDS.cues,
  0x1043a770, 0x1254c367, 0x1941a469];
const VIDEO_TRACK = 1;
const KEY_FRAME = 0x80;
const BLOCK_TIME_MAX = 0x7fff;

// A variable-length number at pos: its length, and its value with or
// without the length marker (IDs keep it); all ones means "unknown".
function readVarint(bytes, pos, keepMarker) {
  const first = bytes[pos];
  const length = first ? Math.clz32(first) - 23 : 9;
  if (length > 8 || pos + length > bytes.length) {
    return null;
  }
  let value = keepMarker ? first : first & (0xff >> length);
  let allOnes = value === (0xff >> length);
  for (let i = 1; i < length; i += 1) {
    value = value * 256 + bytes[pos + i];
    allOnes = allOnes && bytes[pos + i] === 0xff;
  }
  return { length, value: !keepMarker && allOnes ? -1 : value };
}

// An element at pos: id, where its data starts, its size (-1: unknown) and end.
function readElement(bytes, pos) {
  const id = readVarint(bytes, pos, true);
  const size = id && readVarint(bytes, pos + id.length, false);
  if (!size) {
    return null;
  }
  const start = pos + id.length + size.length;
  const end = size.value < 0 ? -1 : start + size.value;
  return end > bytes.length ? null : { id: id.value, at: pos, start, size: size.value, end };
}

function readUint(bytes, element) {
  let value = 0;
  for (let i = element.start; i < element.end; i += 1) {
    value = value * 256 + bytes[i];
  }
  return value;
}

// The children of the data from start to end, or up to the first element
// that closes an element of unknown size; the last is where they stop.
function readChildren(bytes, start, end, closes = []) {
  const children = [];
  let pos = start;
  while (pos < end) {
    const child = readElement(bytes, pos);
    if (!child || closes.includes(child.id)) {
      break;
    }
    if (child.end < 0) {
      child.end = child.id === EBML_IDS.cluster ? clusterEnd(bytes, child.start, end) : end;
    }
    children.push(child);
    pos = child.end;
  }
  return { children, stop: pos };
}

function clusterEnd(bytes, start, end) {
  return readChildren(bytes, start, end, SEGMENT_LEVEL).stop;
}

// A block's track, its time from the cluster's, where that time is written
// and whether it starts afresh.
function readBlock(bytes, element) {
  const data = element.id === EBML_IDS.blockGroup
    ? readChildren(bytes, element.start, element.end).children : [element];
  const block = data.find((child) => child.id === EBML_IDS.simpleBlock || child.id === EBML_IDS.block);
  const track = block && readVarint(bytes, block.start, false);
  if (!track || block.start + track.length + 3 > block.end) {
    return null;
  }
  const at = block.start + track.length;
  const time = ((bytes[at] << 24) >> 16) | bytes[at + 1];
  const key = block.id === EBML_IDS.simpleBlock ? Boolean(bytes[at + 2] & KEY_FRAME)
    : !data.some((child) => child.id === EBML_IDS.referenceBlock);
  return { track: track.value, time, key, timeAt: at - element.at };
}

function idBytes(id) {
  const bytes = [];
  for (let rest = id; rest > 0; rest = Math.floor(rest / 256)) {
    bytes.unshift(rest % 256);
  }
  return bytes;
}

// Sizes are written on eight bytes, so that an element's length does not
// depend on the positions inside it.
function element(id, ...parts) {
  const length = parts.reduce((sum, part) => sum + part.length, 0);
  const head = new Uint8Array(idBytes(id).length + 8);
  head.set(idBytes(id));
  const size = new DataView(head.buffer, head.length - 8);
  size.setUint32(0, 0x01000000 + Math.floor(length / 2 ** 32));
  size.setUint32(4, length % 2 ** 32);
  const out = new Uint8Array(head.length + length);
  out.set(head);
  let pos = head.length;
  for (const part of parts) {
    out.set(part, pos);
    pos += part.length;
  }
  return out;
}

function uintElement(id, value) {
  const data = new Uint8Array(8);
  new DataView(data.buffer).setBigUint64(0, BigInt(Math.round(value)));
  return element(id, data);
}

function floatElement(id, value) {
  const data = new Uint8Array(8);
  new DataView(data.buffer).setFloat64(0, value);
  return element(id, data);
}

function seekHead(entries) {
  return element(EBML_IDS.seekHead, ...entries.map(([id, position]) => element(EBML_IDS.seek,
    element(EBML_IDS.seekId, Uint8Array.from(idBytes(id))), uintElement(EBML_IDS.seekPosition, position))));
}

// The file with its duration, cues and sizes written in, or null when it is
// not a WebM this can read. The recorder stamps frames with the time they
// were drawn, which lags the video whenever the page is slow; the timeline
// gives each video frame its place in the clip instead (frameTime, from
// milliseconds recorded to milliseconds of clip) and the clip's length:
// what lies past that length is left out.
export function seekableWebm(bytes, timeline) {
  const header = readElement(bytes, 0);
  const segment = header && header.id === EBML_IDS.header && header.end > 0 && readElement(bytes, header.end);
  if (!segment || segment.id !== EBML_IDS.segment) {
    return null;
  }
  const end = segment.end < 0 ? bytes.length : segment.end;
  const { children } = readChildren(bytes, segment.start, end);
  let info = null;
  let tracks = null;
  let videoTrack = null;
  let tickMs = 1;
  let lastFrame = -1;
  const others = [];
  const blocks = [];
  for (const child of children) {
    if (child.id === EBML_IDS.info) {
      const parts = readChildren(bytes, child.start, child.end).children;
      info = parts.filter((part) => part.id !== EBML_IDS.duration && part.id !== EBML_IDS.void);
      const scale = parts.find((part) => part.id === EBML_IDS.timecodeScale);
      tickMs = scale ? readUint(bytes, scale) / 1e6 : 1;
    } else if (child.id === EBML_IDS.tracks) {
      tracks = bytes.subarray(child.start, child.end);
      for (const entry of readChildren(bytes, child.start, child.end).children) {
        const fields = readChildren(bytes, entry.start, entry.end).children;
        const type = fields.find((field) => field.id === EBML_IDS.trackType);
        const number = fields.find((field) => field.id === EBML_IDS.trackNumber);
        if (type && number && readUint(bytes, type) === VIDEO_TRACK && videoTrack === null) {
          videoTrack = readUint(bytes, number);
        }
      }
    } else if (child.id === EBML_IDS.cluster) {
      const parts = readChildren(bytes, child.start, child.end).children;
      const timecode = parts.find((part) => part.id === EBML_IDS.timecode);
      const start = timecode ? readUint(bytes, timecode) : 0;
      for (const part of parts.filter((one) => one.id === EBML_IDS.simpleBlock || one.id === EBML_IDS.blockGroup)) {
        const block = readBlock(bytes, part);
        if (block) {
          const recorded = (start + block.time) * tickMs;
          const video = videoTrack === null || block.track === videoTrack;
          let time = Math.round((video ? timeline.frameTime(recorded) : recorded) / tickMs);
          if (video) {
            // Two frames never share a time.
            time = Math.max(time, lastFrame + 1);
            lastFrame = time;
          }
          blocks.push({ ...block, video, time, data: bytes.subarray(part.at, part.end) });
        }
      }
    } else if (![EBML_IDS.seekHead, EBML_IDS.cues, EBML_IDS.void].includes(child.id)) {
      others.push(element(child.id, bytes.subarray(child.start, child.end)));
    }
  }
  const length = Math.round(timeline.length / tickMs);
  const kept = blocks.filter((block) => block.time < length);
  if (!info || !tracks || !kept.length) {
    return null;
  }
  const clusters = clustersOf(kept);
  const infoElement = element(EBML_IDS.info, ...info.map((part) => bytes.subarray(part.at, part.end)),
    floatElement(EBML_IDS.duration, length));
  const tracksElement = element(EBML_IDS.tracks, tracks);
  const seekLength = seekHead([[EBML_IDS.info, 0], [EBML_IDS.tracks, 0], [EBML_IDS.cues, 0]]).length;
  const infoAt = seekLength;
  const tracksAt = infoAt + infoElement.length;
  let pos = tracksAt + tracksElement.length + others.reduce((sum, part) => sum + part.length, 0);
  const cuePoints = [];
  for (const cluster of clusters) {
    for (const block of cluster.blocks.filter((one) => one.key && one.video)) {
      cuePoints.push(element(EBML_IDS.cuePoint, uintElement(EBML_IDS.cueTime, block.time),
        element(EBML_IDS.cueTrackPositions, uintElement(EBML_IDS.cueTrack, block.track),
          uintElement(EBML_IDS.cueClusterPosition, pos))));
    }
    pos += cluster.element.length;
  }
  const cues = element(EBML_IDS.cues, ...cuePoints);
  const seeks = seekHead([[EBML_IDS.info, infoAt], [EBML_IDS.tracks, tracksAt], [EBML_IDS.cues, pos]]);
  const out = element(EBML_IDS.segment, seeks, infoElement, tracksElement, ...others,
    ...clusters.map((cluster) => cluster.element), cues);
  const file = new Uint8Array(header.end + out.length);
  file.set(bytes.subarray(0, header.end));
  file.set(out, header.end);
  return file;
}

// The blocks in clusters again, in time order, each block's time written
// anew from its cluster's. A cluster starts at each video key frame, where a
// seek may land, and spans at most what a block's 16-bit time reaches.
function clustersOf(blocks) {
  const clusters = [];
  let current = null;
  for (const block of [...blocks].sort((a, b) => a.time - b.time)) {
    if (!current || (block.video && block.key) || block.time - current.time > BLOCK_TIME_MAX) {
      current = { time: block.time, blocks: [], parts: [] };
      clusters.push(current);
    }
    const data = block.data.slice();
    new DataView(data.buffer).setInt16(block.timeAt, block.time - current.time);
    current.blocks.push(block);
    current.parts.push(data);
  }
  return clusters.map((cluster) => ({
    blocks: cluster.blocks,
    element: element(EBML_IDS.cluster, uintElement(EBML_IDS.timecode, cluster.time), ...cluster.parts)
  }));
}
