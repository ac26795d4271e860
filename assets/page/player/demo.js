// The demo clip's start: from 3 seconds, muted, as soon as the page is set up.
import { v } from '../core/stage.js';

v.muted = true;
v.autoplay = true;
// The markup's source is the demo clip, already on its way: set again (with
// #t=3) it would be fetched twice. A time set before the clip's length is
// known is where it starts.
v.currentTime = 3;
// Refused autoplay leaves the clip paused, which the badge and the clock show.
v.play().catch(() => {});
