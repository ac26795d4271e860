// Times as the play clock shows them: MM:SS, minutes never wrapped into
// hours; a stream of unbounded length shows LIVE.

export function clockTime(seconds) {
  const whole = Math.floor(seconds);
  const minutes = String(Math.floor(whole / 60)).padStart(2, '0');
  return minutes + ':' + String(whole % 60).padStart(2, '0');
}

export function clockDuration(duration) {
  if (duration === Infinity) {
    return 'LIVE';
  }
  // Not a number until the length is known.
  return clockTime(duration || 0);
}
