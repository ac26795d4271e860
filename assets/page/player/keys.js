// The player's keys: playback, frames, the panel's replay and clear, full
// screen, undo and redo, and the snapshot, first in the shortcut list.
import { ON_MAC, addShortcuts } from '../core/shortcuts.js';
import { redoStep, undoStep } from '../core/history.js';
import { jump, normalSpeed, showStageFullscreen, stepSpeed, toggleMute, togglePlay } from './player.js';
import { pressPanelButton, stepFrame } from './replay.js';
import { saveSnapshot } from '../drawing/snapshot.js';
import { togglePictureFit } from './picture-fit.js';

addShortcuts([
  { key: ' ', shown: 'Space', does: 'Play / pause', run: togglePlay },
  { key: 'k', shown: 'K', does: 'Play / pause', run: togglePlay },
  { key: 'j', shown: 'J', does: 'Back 10 s', run: () => jump(-10), repeats: true },
  { key: 'l', shown: 'L', does: 'Forward 10 s', run: () => jump(10), repeats: true },
  { key: 'ArrowLeft', shown: '←', does: 'Back 5 s', run: () => jump(-5), repeats: true },
  { key: 'ArrowRight', shown: '→', does: 'Forward 5 s', run: () => jump(5), repeats: true },
  { key: ',', shown: ',', does: 'Pause, one frame back', run: () => stepFrame(-1), repeats: true },
  { key: '.', shown: '.', does: 'Pause, one frame forward', run: () => stepFrame(1), repeats: true },
  { key: '<', shown: '<', does: 'Slower: the Speed drop-down\'s rate below', run: () => stepSpeed(-1) },
  { key: '>', shown: '>', does: 'Faster: the Speed drop-down\'s rate above', run: () => stepSpeed(1) },
  { key: 'Backspace', shown: 'Backspace', does: 'Normal speed (1×)', run: normalSpeed },
  { key: 'm', shown: 'M', does: 'Sound off / on', run: toggleMute },
  { key: 'r', shown: 'R', does: 'Slow replay from 10 s back', run: () => pressPanelButton('replay') },
  { key: 'f', shown: 'F', does: 'Full screen', run: showStageFullscreen },
  { key: 'v', shown: 'V', does: 'Whole picture / fill the stage', run: togglePictureFit },
  { key: 'c', shown: 'C', does: 'Clear drawing', run: () => pressPanelButton('clear') },
  { key: 'z', command: true, shown: ON_MAC ? '⌘Z' : 'Ctrl+Z', does: 'Undo', run: undoStep, repeats: true },
  { key: 'z', command: true, shift: true, shown: ON_MAC ? '⌘⇧Z' : 'Ctrl+Shift+Z', does: 'Redo', run: redoStep, repeats: true },
  // ⌘Y means something else to browsers on macOS.
  ...(ON_MAC ? [] : [{ key: 'y', command: true, shown: 'Ctrl+Y', does: 'Redo', run: redoStep, repeats: true }]),
  { key: 's', shown: 'S', does: 'Save a snapshot of the picture with the drawing', run: saveSnapshot }
]);
