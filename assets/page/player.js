// Playback and sources: the control bar, clips by address, video-service
// embeds, local files and the stage's full screen.
const EMBED_ENDPOINT = 'https://www.youtube-nocookie.com/embed/';
// A video-service ID is 11 characters right after one of the markers; the
// leftmost such place in the text wins.
const VIDEO_ID_PATTERN = /(?:v=|youtu\.be\/|embed\/)([A-Za-z0-9_-]{11})/;

function togglePlay() {
  if (v.paused) {
    start();
  } else {
    v.pause();
  }
}

function jump(seconds) {
  v.currentTime += seconds;
}

document.getElementById('play').addEventListener('click', togglePlay);
document.getElementById('back').addEventListener('click', () => jump(-10));
document.getElementById('fwd').addEventListener('click', () => jump(10));
const volumeSlider = document.getElementById('vol');
volumeSlider.addEventListener('input', () => {
  v.volume = Number(volumeSlider.value);
});
const speedSelect = document.getElementById('speed');
speedSelect.addEventListener('change', () => {
  v.playbackRate = Number(speedSelect.value);
});

let fileUrl = null;
const filePicker = document.getElementById('file');
filePicker.addEventListener('change', () => {
  const file = filePicker.files[0];
  if (!file) {
    return;
  }
  const previous = fileUrl;
  fileUrl = URL.createObjectURL(file);
  v.src = fileUrl;
  // Only once the video has let go of the earlier file.
  if (previous) {
    URL.revokeObjectURL(previous);
  }
  announceSource({ kind: 'file', name: file.name, key: 'file:' + file.name + ':' + file.size, size: file.size });
  start();
});

// A clip address is known by its file name, or by the whole text where it has none.
function addressName(text) {
  const path = text.split(/[?#]/)[0];
  const last = path.slice(path.lastIndexOf('/') + 1);
  try {
    return decodeURIComponent(last) || text;
  } catch {
    return last || text;
  }
}

function embedVideo(id) {
  const frame = document.createElement('iframe');
  frame.setAttribute('width', '100%');
  frame.setAttribute('height', '560');
  frame.src = EMBED_ENDPOINT + id + '?autoplay=1&mute=1';
  frame.allow = 'autoplay; fullscreen';
  frame.allowFullscreen = true;
  stage.replaceChildren(frame);
  announceSource({ kind: 'embed', name: id, key: 'embed:' + id });
}

function loadAddress() {
  const text = document.getElementById('url').value.trim();
  const match = VIDEO_ID_PATTERN.exec(text);
  if (match) {
    embedVideo(match[1]);
  } else if (text) {
    v.src = text;
    announceSource({ kind: 'address', name: addressName(text), key: 'address:' + text, address: text });
    start();
  }
}
document.getElementById('load').addEventListener('click', loadAddress);

function showStageFullscreen() {
  stage.requestFullscreen().catch(() => note('The browser refused full screen.'));
}
document.getElementById('fs').addEventListener('click', showStageFullscreen);
