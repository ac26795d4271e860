// Snapshots: the current frame at the video's own size with the drawing
// over it, or the drawing alone where the frame may not be read.
import { note, sourceFileName, v, videoOnStage } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { drawShown } from './telestrator.js';
import { download } from '../core/download.js';
import { frameShot, inDrawingUnits, pictureForbidden, pictureMissing, readable } from './frame.js';

// The current frame at the video's own size with the drawings shown now over
// it; the drawings alone on a transparent ground where the frame cannot be read.
export function saveSnapshot() {
  // The play clock's time, its colon a dash: Windows takes no colon in a file
  // name. An embed's time cannot be read, so its snapshot is named by its video.
  const name = 'replay-' + (videoOnStage() ? clockTime(v.currentTime).replace(':', '-') : sourceFileName()) + '.png';
  let missing = pictureMissing();
  let shot = frameShot();
  if (!missing) {
    shot.drawImage(v, 0, 0);
    if (!readable(shot)) {
      missing = pictureForbidden();
      shot = frameShot();
    }
  }
  inDrawingUnits(shot);
  drawShown(shot);
  shot.canvas.toBlob((png) => {
    if (!png) {
      note('The snapshot could not be made.');
      return;
    }
    download(png, name);
    note(missing ? 'Snapshot saved as ' + name + ', with the drawing alone: ' + missing + '.' : 'Snapshot saved as ' + name + '.');
  }, 'image/png');
}
