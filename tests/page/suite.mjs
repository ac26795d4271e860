// One launcher and one browser per test file; each test opens the page in a
// fresh browser context and closes it when it ends.
import { before, after } from 'node:test';
import { startServer } from '../lib/launcher.mjs';
import { launchBrowser, openPlayer } from '../lib/browser.mjs';

export { videoReady, pauseAt, videoState, noteText } from '../lib/gestures.mjs';

// launch and open name another browser's way (Firefox's, say).
export function playerSuite({ launch = launchBrowser, open = openPlayer } = {}) {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });
  return {
    // query: "?theme=nord" and the like, or null for the launch URL itself.
    async open(t, query = null, options) {
      const player = await open(browser, server, query, options);
      t.after(() => player.close());
      return player;
    },
  };
}
