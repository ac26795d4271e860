// The skin pictures over real loopback HTTP: each address the page asks for
// gets its picture; every other address gets the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../lib/launcher.mjs';
import { page, png, responseFor, fetchRaw, get, mismatch, skinPictures } from '../lib/http.mjs';

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

// The keys as the served page lists them.
function pageSkinKeys(served) {
  const list = /const SKINS = \[([^\]]*)\]/.exec(served.toString('utf8'));
  assert.ok(list, 'the page has its SKINS list');
  return [...list[1].matchAll(/'([^']+)'/g)].map((m) => m[1]);
}

test('each of the 100 skins the page lists is served at /skins/KEY.jpg with its type and exact bytes', async () => {
  const keys = pageSkinKeys(page);
  assert.equal(keys.length, 100);
  assert.deepEqual([...skinPictures.keys()].sort(), [...keys].sort(), 'one picture file per key');
  for (const key of keys) {
    const { body, type } = skinPictures.get(key);
    assert.equal(mismatch(await get(server.port, `/skins/${key}.jpg`), responseFor(body, type)), null, key);
  }
});

const OTHERS = [
  ['an unknown key', 'GET /skins/no_such_skin.jpg HTTP/1.1\r\n\r\n', page],
  ['a key in other letter case', 'GET /skins/Asphalt_01.jpg HTTP/1.1\r\n\r\n', page],
  ['another extension', 'GET /skins/asphalt_01.svg HTTP/1.1\r\n\r\n', page],
  ['a path with ..', 'GET /skins/../skins/asphalt_01.jpg HTTP/1.1\r\n\r\n', page],
  ['a query string', 'GET /skins/asphalt_01.jpg?v=2 HTTP/1.1\r\n\r\n', page],
  ['the address only in a header', 'GET / HTTP/1.1\r\nReferer: http://127.0.0.1/skins/asphalt_01.jpg\r\n\r\n', page],
  ['a skin address whose request names screenshot.png', 'GET /skins/asphalt_01.jpg HTTP/1.1\r\nReferer: http://127.0.0.1/screenshot.png\r\n\r\n', png],
];

for (const [name, request, body] of OTHERS) {
  test(`${name} gets ${body === png ? 'the PNG' : 'the page'}`, async () => {
    assert.equal(mismatch(await fetchRaw(server.port, request), responseFor(body)), null);
  });
}
