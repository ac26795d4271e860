// The colour themes: the theme drop-down, and the four colours of the one chosen
// set on the page's root (the table is themes.js).
import { query } from '../core/stage.js';
import { THEMES } from './themes.js';

const DEFAULT_THEME = 'github-dark';
const THEME_PROPERTIES = ['--bg', '--panel', '--txt', '--acc'];

const themeSelect = /** @type {HTMLSelectElement} */ (document.getElementById('theme'));

function setTheme(name) {
  const colours = Object.hasOwn(THEMES, name) ? THEMES[name] : THEMES[DEFAULT_THEME];
  THEME_PROPERTIES.forEach((property, i) => {
    document.documentElement.style.setProperty(property, colours[i]);
  });
  // An unknown name leaves the drop-down with nothing selected.
  themeSelect.value = name;
}

for (const name of Object.keys(THEMES)) {
  const option = document.createElement('option');
  option.value = name;
  option.textContent = name;
  themeSelect.appendChild(option);
}
themeSelect.addEventListener('change', () => setTheme(themeSelect.value));
setTheme(query.get('theme') || DEFAULT_THEME);
