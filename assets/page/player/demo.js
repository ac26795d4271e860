// The demo clip's start: from 3 seconds, muted, as soon as the page is set up.
import { DEMO_CLIP, v } from '../core/stage.js';

v.muted = true;
v.autoplay = true;
v.src = DEMO_CLIP + '#t=3';
// Refused autoplay leaves the clip paused, which the badge and the clock show.
v.play().catch(() => {});
