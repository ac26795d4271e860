// The analysis drawer: a slim timeline strip at the page's foot, which opens
// onto the tag bar, the event list and the files (the workspace lays them out).
import { v, videoOnStage } from '../core/stage.js';
import { keepInFullscreen } from '../core/fullscreen-dock.js';

const drawer = document.createElement('div');
drawer.id = 'drawer';
drawer.setAttribute('role', 'region');
drawer.setAttribute('aria-label', 'Tags and timeline');
drawer.innerHTML = '<div id="strip">'
  + '<button id="drawer-toggle" type="button" aria-expanded="false" aria-controls="drawer-body">▴ Tags</button>'
  + '<div id="timeline" role="slider" tabindex="0" aria-label="Timeline" aria-valuemin="0" aria-valuemax="0" aria-valuenow="0"></div>'
  + '<span id="strip-status" aria-live="polite"></span></div>'
  + '<div id="drawer-body" hidden><div id="tagbar" role="toolbar" aria-label="Tag codes"></div>'
  + '<div id="labelbar" role="toolbar" aria-label="Labels" hidden></div>'
  + '<div id="drawer-main"><div id="events"></div><div id="drawer-side"></div></div></div>';
document.body.appendChild(drawer);
keepInFullscreen(drawer);
// A click leaves the focus where it was, so Space after tagging with the
// pointer still plays and pauses rather than pressing the button again.
drawer.addEventListener('mousedown', (event) => {
  if (/** @type {Element} */ (event.target).closest('button')) {
    event.preventDefault();
  }
});
const drawerToggle = document.getElementById('drawer-toggle');
const drawerBody = document.getElementById('drawer-body');
const stripStatus = document.getElementById('strip-status');

// Announced as `drawerchange` on document, with whether it is open now.
function openDrawer(open) {
  if (drawerBody.hidden === !open) {
    return;
  }
  drawerBody.hidden = !open;
  drawerToggle.setAttribute('aria-expanded', String(open));
  drawerToggle.textContent = open ? '▾ Tags' : '▴ Tags';
  document.dispatchEvent(new CustomEvent('drawerchange', { detail: open }));
}

export function drawerOpen() {
  return !drawerBody.hidden;
}
drawerToggle.addEventListener('click', () => openDrawer(drawerBody.hidden));

// Shown in the strip until something else is to be said there.
export function stripSay(text) {
  if (stripStatus.textContent !== text) {
    stripStatus.textContent = text;
  }
}

export const EMBED_UNFOLLOWED = 'An embedded video-service player cannot be read or seeked from the page: tags, timeline and loop are off.';
const NOT_LOADED = 'The clip is not loaded yet.';

// Why no work can be kept now.
export function noWorkReason() {
  return videoOnStage() ? NOT_LOADED : EMBED_UNFOLLOWED;
}

function followAnalysable() {
  const on = videoOnStage();
  drawer.classList.toggle('unfollowed', !on);
  if (!on) {
    openDrawer(false);
  }
}
v.addEventListener('sourcechange', followAnalysable);
