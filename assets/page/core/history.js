// Undo and redo over every kind of change the user makes, in one order:
// each change is kept as a step that knows how to take itself back and redo.
const undoSteps = [];
const redoSteps = [];

// step: { undo(), redo() }. A new change ends what could be redone.
export function recordStep(step) {
  undoSteps.push(step);
  redoSteps.length = 0;
}

export function undoStep() {
  const step = undoSteps.pop();
  if (step) {
    step.undo();
    redoSteps.push(step);
  }
}

export function redoStep() {
  const step = redoSteps.pop();
  if (step) {
    step.redo();
    undoSteps.push(step);
  }
}
