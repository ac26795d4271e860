// The recorded WebM made seekable, without a browser: duration, cues and
// sizes written in, frames at their clip times, and a file that still parses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { seekableWebm } from '../../assets/page/drawing/webm-duration.js';

const ID = {
  header: 0x1a45dfa3, docType: 0x4282, segment: 0x18538067, seekHead: 0x114d9b74, seek: 0x4dbb, seekId: 0x53ab,
  seekPosition: 0x53ac, info: 0x1549a966, timecodeScale: 0x2ad7b1, duration: 0x4489, muxingApp: 0x4d80,
  tracks: 0x1654ae6b, trackEntry: 0xae, trackNumber: 0xd7, trackType: 0x83, cluster: 0x1f43b675, timecode: 0xe7,
  simpleBlock: 0xa3, blockGroup: 0xa0, block: 0xa1, referenceBlock: 0xfb, cues: 0x1c53bb6b, cuePoint: 0xbb,
  cueTime: 0xb3, cueTrackPositions: 0xb7, cueTrack: 0xf7, cueClusterPosition: 0xf1, tags: 0x1254c367, void: 0xec,
};
const MASTERS = new Set([ID.header, ID.segment, ID.seekHead, ID.seek, ID.info, ID.tracks, ID.trackEntry, ID.cluster,
  ID.blockGroup, ID.cues, ID.cuePoint, ID.cueTrackPositions, ID.tags]);
const VIDEO = 1;
const AUDIO = 2;

// Writing: an element's size on one byte, or "unknown" as a recorder writes it.
const idBytes = (id) => id.toString(16).match(/../g).map((pair) => parseInt(pair, 16));
const concat = (parts) => Uint8Array.from(parts.flatMap((part) => [...part]));
const el = (id, ...parts) => {
  const data = concat(parts);
  assert.ok(data.length < 127, 'test elements stay small');
  return concat([idBytes(id), [0x80 | data.length], data]);
};
const open = (id, ...parts) => concat([idBytes(id), [0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff], ...parts]);
const uint = (id, value) => el(id, [value >> 24 & 0xff, value >> 16 & 0xff, value >> 8 & 0xff, value & 0xff]);
// A frame: its track, its time in ticks from its cluster's, and whether a seek may start there.
const blockData = (track, time, key) => [0x80 | track, time >> 8 & 0xff, time & 0xff, key ? 0x80 : 0, 0xde, 0xad];
const simpleBlock = (track, time, key) => el(ID.simpleBlock, blockData(track, time, key));
const blockGroup = (track, time, key) => el(ID.blockGroup, el(ID.block, blockData(track, time, false)),
  ...(key ? [] : [el(ID.referenceBlock, [0xff])]));

// A file as the browser's recorder writes it: open-ended segment and clusters,
// no duration, no cues. clusters: [timecode, ...blocks].
function recording({ scale = 1e6, clusters }) {
  return concat([
    el(ID.header, el(ID.docType, [...Buffer.from('webm')])),
    open(ID.segment,
      el(ID.info, uint(ID.timecodeScale, scale), el(ID.muxingApp, [...Buffer.from('test')])),
      el(ID.tracks, el(ID.trackEntry, uint(ID.trackNumber, VIDEO), uint(ID.trackType, 1)),
        el(ID.trackEntry, uint(ID.trackNumber, AUDIO), uint(ID.trackType, 2))),
      ...clusters.map(([timecode, ...blocks]) => open(ID.cluster, uint(ID.timecode, timecode), ...blocks))),
  ]);
}

// Reading, strictly: every size known and every element inside its parent.
function varint(bytes, pos, keepMarker) {
  const length = Math.clz32(bytes[pos]) - 23;
  assert.ok(length >= 1 && length <= 8 && pos + length <= bytes.length, `a number at ${pos}`);
  let value = keepMarker ? bytes[pos] : bytes[pos] & (0xff >> length);
  for (let i = 1; i < length; i += 1) value = value * 256 + bytes[pos + i];
  return { length, value };
}

function parse(bytes, start = 0, end = bytes.length) {
  const elements = [];
  for (let pos = start; pos < end;) {
    const id = varint(bytes, pos, true);
    const size = varint(bytes, pos + id.length, false);
    assert.notEqual(size.value, 2 ** (7 * size.length) - 1, `element ${id.value.toString(16)} of unknown size`);
    const dataAt = pos + id.length + size.length;
    const dataEnd = dataAt + size.value;
    assert.ok(dataEnd <= end, `element ${id.value.toString(16)} at ${pos} runs past its parent`);
    const element = { id: id.value, at: pos, data: bytes.subarray(dataAt, dataEnd), dataAt };
    if (MASTERS.has(id.value)) element.children = parse(bytes, dataAt, dataEnd);
    elements.push(element);
    pos = dataEnd;
  }
  return elements;
}

const child = (element, id) => element.children.find((one) => one.id === id);
const uintOf = (element) => element.data.reduce((value, byte) => value * 256 + byte, 0);

// What a player reads of the patched file, checking its seek entries and cues
// point where they say.
function readPatched(bytes) {
  const [header, segment, ...rest] = parse(bytes);
  assert.equal(header.id, ID.header);
  assert.equal(segment.id, ID.segment);
  assert.deepEqual(rest, [], 'nothing after the segment');
  const at = (position) => segment.children.find((one) => one.at - segment.dataAt === position);
  const seekHead = child(segment, ID.seekHead);
  for (const seek of seekHead.children) {
    const id = uintOf(child(seek, ID.seekId));
    assert.equal(at(uintOf(child(seek, ID.seekPosition)))?.id, id, `the seek entry of ${id.toString(16)}`);
  }
  const info = child(segment, ID.info);
  const duration = child(info, ID.duration);
  const view = new DataView(duration.data.buffer, duration.data.byteOffset, duration.data.byteLength);
  const clusters = segment.children.filter((one) => one.id === ID.cluster);
  const blocks = clusters.flatMap((cluster) => {
    const timecode = uintOf(child(cluster, ID.timecode));
    return cluster.children.filter((one) => one.id === ID.simpleBlock || one.id === ID.blockGroup).map((one) => {
      const block = one.id === ID.simpleBlock ? one : child(one, ID.block);
      const relative = new DataView(block.data.buffer, block.data.byteOffset + 1, 2).getInt16(0);
      assert.ok(relative >= 0 && relative <= 0x7fff, `a block ${relative} ticks from its cluster`);
      return { track: block.data[0] & 0x7f, time: timecode + relative };
    });
  });
  const cues = child(segment, ID.cues).children.map((point) => {
    const positions = child(point, ID.cueTrackPositions);
    const cluster = at(uintOf(child(positions, ID.cueClusterPosition)));
    assert.equal(cluster?.id, ID.cluster, 'a cue points at a cluster');
    assert.equal(uintOf(child(cluster, ID.timecode)), uintOf(child(point, ID.cueTime)), 'the cluster starts at the cue');
    return [uintOf(child(positions, ID.cueTrack)), uintOf(child(point, ID.cueTime))];
  });
  return {
    order: segment.children.map((one) => one.id),
    duration: view.getFloat64(0),
    scale: uintOf(child(info, ID.timecodeScale)),
    video: blocks.filter((block) => block.track === VIDEO).map((block) => block.time),
    audio: blocks.filter((block) => block.track === AUDIO).map((block) => block.time),
    cues,
    clusters: clusters.map((cluster) => uintOf(child(cluster, ID.timecode))),
  };
}

const CASES = [
  {
    name: 'video frames at their clip times, sound as recorded, cues at key frames, nothing past the length',
    file: recording({
      clusters: [
        [0, simpleBlock(VIDEO, 0, true), simpleBlock(AUDIO, 0, true), blockGroup(VIDEO, 40, false), simpleBlock(AUDIO, 20, true), simpleBlock(VIDEO, 80, false)],
        [100, simpleBlock(AUDIO, 0, true), blockGroup(VIDEO, 20, true), simpleBlock(VIDEO, 60, false)],
      ],
    }),
    timeline: { frameTime: (ms) => ms * 2, length: 300 },
    expect: { duration: 300, video: [0, 80, 160, 240], audio: [0, 20, 100], cues: [[VIDEO, 0], [VIDEO, 240]], clusters: [0, 240] },
  },
  {
    name: 'frames given one clip time are a tick apart',
    file: recording({ clusters: [[0, simpleBlock(VIDEO, 0, true), simpleBlock(VIDEO, 30, false), simpleBlock(VIDEO, 60, false)]] }),
    timeline: { frameTime: (ms) => Math.floor(ms / 100) * 100, length: 100 },
    expect: { duration: 100, video: [0, 1, 2], audio: [], cues: [[VIDEO, 0]], clusters: [0] },
  },
  {
    name: 'a long stretch without key frames in clusters a block\'s time reaches',
    file: recording({ clusters: [[0, simpleBlock(VIDEO, 0, true), simpleBlock(VIDEO, 20000, false)], [30000, simpleBlock(VIDEO, 10000, false), simpleBlock(VIDEO, 25000, false)]] }),
    timeline: { frameTime: (ms) => ms, length: 60000 },
    expect: { duration: 60000, video: [0, 20000, 40000, 55000], audio: [], cues: [[VIDEO, 0]], clusters: [0, 40000] },
  },
  {
    name: 'ticks of two milliseconds',
    file: recording({ scale: 2e6, clusters: [[0, simpleBlock(VIDEO, 0, true), simpleBlock(VIDEO, 20, false), simpleBlock(AUDIO, 10, true)]] }),
    timeline: { frameTime: (ms) => ms * 2, length: 200 },
    expect: { scale: 2e6, duration: 100, video: [0, 40], audio: [10], cues: [[VIDEO, 0]], clusters: [0] },
  },
];

test('a recorded clip gets its duration, its cues and its frames\' clip times, and parses to the end', () => {
  for (const { name, file, timeline, expect } of CASES) {
    const read = readPatched(seekableWebm(file, timeline));
    const { order, ...got } = read;
    assert.deepEqual(got, { scale: 1e6, ...expect }, name);
    assert.deepEqual([order.slice(0, 3), order.at(-1)], [[ID.seekHead, ID.info, ID.tracks], ID.cues], `${name}: the segment's parts`);
  }
});

test('a file the recorder really wrote comes out whole', () => {
  const file = new Uint8Array(readFileSync(new URL('../fixtures/live.webm', import.meta.url)));
  const read = readPatched(seekableWebm(file, { frameTime: (ms) => ms, length: 1000 }));
  assert.equal(read.duration, 1000);
  assert.ok(read.video.length > 0 && read.video.every((time) => time < 1000), 'its frames up to the length');
  assert.deepEqual(read.video, [...read.video].sort((a, b) => a - b), 'in time order');
  assert.ok(read.cues.length > 0 && read.cues.every(([track]) => track === VIDEO), 'cues on the video track');
  assert.ok(read.order.includes(ID.tags), 'its other parts carried over');
  assert.ok(!read.order.includes(ID.void), 'no filler');
});

test('what is no WebM, or holds nothing to keep, gives no file', () => {
  const whole = CASES[0].file;
  const header = el(ID.header, el(ID.docType, [...Buffer.from('webm')]));
  const INPUTS = [
    ['no bytes', new Uint8Array(0)],
    ['text', Uint8Array.from(Buffer.from('not a video at all'))],
    ['a header alone', header],
    ['a header and then no segment', concat([header, el(ID.info, uint(ID.timecodeScale, 1e6))])],
    ['a segment without tracks', concat([header, open(ID.segment, el(ID.info, uint(ID.timecodeScale, 1e6)))])],
    ['the header cut short', whole.subarray(0, 5)],
  ];
  for (const [name, bytes] of INPUTS) {
    assert.equal(seekableWebm(bytes, { frameTime: (ms) => ms, length: 1000 }), null, name);
  }
  assert.equal(seekableWebm(whole, { frameTime: (ms) => ms, length: 0 }), null, 'a length of nothing');
});
