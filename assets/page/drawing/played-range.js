// A range of the video played and recorded as it plays, from a canvas that
// draw() paints at each frame shown: the path of a clip whose source the
// encoder cannot read, and of the compared pair. A WebM comes out seekable.
import { start, v } from '../core/stage.js';
import { seekableWebm } from './webm-duration.js';
import { clipTimeline } from './clip-timeline.js';

// A frame this close to the range's end is past it, rounded.
const END_ROUNDING = 0.001;
// Playback this far back is the clip's own loop starting it again; a
// browser may give the frame before a seek's target as the first one.
const WRAP_SECONDS = 0.5;

/**
 * Seeks to the range's start, then plays and records it; ready(go), where
 * given, calls go once everything else stands at the start too. ended gets
 * the file, or null when the recording was cancelled.
 * @param {{
 *   range: { start: number, end: number },
 *   stream: MediaStream,
 *   format: { mimeType: string, extension: string },
 *   draw: () => void,
 *   progress: (done: number) => void,
 *   ended: (file: Blob | null) => void,
 *   ready?: (go: () => void) => void,
 * }} recording
 * @returns {() => void} what cancels it
 */
export function recordPlayedRange({ range, stream, format, draw, progress, ended, ready = (go) => go() }) {
  const recorder = new MediaRecorder(stream, { mimeType: format.mimeType });
  const chunks = [];
  const timeline = clipTimeline(range.start);
  let keep = false;
  let watch = null;
  let wanted = true;
  recorder.addEventListener('dataavailable', (event) => chunks.push(event.data));
  const finish = (done) => {
    if (!wanted) {
      return;
    }
    wanted = false;
    keep = done;
    if (watch !== null) {
      v.cancelVideoFrameCallback(watch);
    }
    v.removeEventListener('pause', paused);
    v.removeEventListener('waiting', paused);
    v.removeEventListener('ended', atEnd);
    v.removeEventListener('sourcechange', cancel);
    v.pause();
    if (recorder.state === 'inactive') {
      recorder.dispatchEvent(new Event('stop'));
    } else {
      recorder.stop();
    }
  };
  const cancel = () => finish(false);
  // A clip that does not loop stops at its end, short of any frame past the range.
  const atEnd = () => finish(true);
  // The user's own pause pauses the recording too, and so does a video
  // waiting for data; the next frame played goes on with it.
  const paused = () => {
    if (recorder.state === 'recording') {
      recorder.pause();
      timeline.pause();
    }
  };
  let last = range.start;
  const frameShown = (now, shown) => {
    watch = null;
    // The clip's own loop starting it again ends the range as well.
    if (shown.mediaTime >= range.end - END_ROUNDING || shown.mediaTime < last - WRAP_SECONDS) {
      finish(true);
      return;
    }
    last = shown.mediaTime;
    if (recorder.state === 'inactive') {
      recorder.start();
      timeline.start();
    } else if (recorder.state === 'paused' && !v.paused) {
      recorder.resume();
      timeline.resume();
    }
    draw();
    if (recorder.state === 'recording') {
      timeline.frameDrawn(shown.mediaTime, v.playbackRate);
    }
    progress((shown.mediaTime - range.start) / (range.end - range.start));
    watch = v.requestVideoFrameCallback(frameShown);
  };
  recorder.addEventListener('stop', async () => {
    stream.getTracks().forEach((track) => track.stop());
    if (!keep) {
      ended(null);
      return;
    }
    const recorded = new Blob(chunks, { type: format.mimeType });
    const bytes = format.extension === 'webm'
      ? seekableWebm(new Uint8Array(await recorded.arrayBuffer()),
        { frameTime: timeline.frameTime, length: timeline.length(range.end) })
      : null;
    ended(bytes ? new Blob([bytes], { type: format.mimeType }) : recorded);
  });
  v.pause();
  v.addEventListener('seeked', () => ready(() => {
    if (!wanted) {
      return;
    }
    v.addEventListener('pause', paused);
    v.addEventListener('waiting', paused);
    v.addEventListener('ended', atEnd);
    watch = v.requestVideoFrameCallback(frameShown);
    start();
  }), { once: true });
  v.addEventListener('sourcechange', cancel);
  v.currentTime = range.start;
  return cancel;
}
