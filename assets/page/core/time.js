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

/**
 * MM:SS.mmm, minutes never wrapped into hours: a moment to the millisecond,
 * fine enough that each frame of a clip reads apart from the next.
 * @param {number} seconds
 */
export function preciseTime(seconds) {
  // A kept time such as 10.123 may be a hair under it as a float.
  const millis = Math.max(0, Math.floor(seconds * 1000 + 1e-6));
  const minutes = String(Math.floor(millis / 60000)).padStart(2, '0');
  const rest = millis % 60000;
  return minutes + ':' + String(Math.floor(rest / 1000)).padStart(2, '0') + '.' + String(rest % 1000).padStart(3, '0');
}

// Seconds alone, or [H:]MM:SS with a fraction; a comma may stand for the point.
const TIME_FORM = /^(?:(?:(\d+):)?(\d+):)?(\d+(?:\.\d*)?|\.\d+)$/;

/**
 * A time typed as MM:SS.mmm, H:MM:SS.mmm or seconds, to the millisecond, or
 * the reason it is none.
 * @param {string} text
 * @returns {{ seconds: number } | { fault: string }}
 */
export function parseTime(text) {
  const typed = text.trim().replace(',', '.');
  if (!typed) {
    return { fault: 'no time was given' };
  }
  if (/^-/.test(typed)) {
    return { fault: 'a time cannot be negative' };
  }
  const parts = TIME_FORM.exec(typed);
  if (!parts) {
    return { fault: '"' + text.trim() + '" is not a time: write MM:SS.mmm or seconds' };
  }
  const [, hours, minutes, seconds] = parts;
  if (minutes !== undefined && Number(seconds) >= 60) {
    return { fault: 'the seconds must be under 60' };
  }
  if (hours !== undefined && Number(minutes) >= 60) {
    return { fault: 'the minutes must be under 60' };
  }
  const total = Number(hours ?? 0) * 3600 + Number(minutes ?? 0) * 60 + Number(seconds);
  return { seconds: Math.round(total * 1000) / 1000 };
}
