// A media server on this machine, another origin than the launcher's: it
// serves the fixture clip with byte ranges, under /open/ with leave for any
// page to read it (Access-Control-Allow-Origin: *), elsewhere without.
import http from 'node:http';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fixtures, mediaAnswer } from './browser.mjs';

export async function startMediaServer() {
  const clip = readFileSync(path.join(fixtures, 'clip.webm'));
  const server = http.createServer((request, response) => {
    const { pathname } = new URL(request.url, 'http://127.0.0.1');
    const open = pathname.startsWith('/open/');
    if ((open ? pathname.slice('/open'.length) : pathname) !== '/clip.webm') {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
      return;
    }
    const answer = mediaAnswer(request.headers.range, clip, 'video/webm');
    response.writeHead(answer.status, open ? { ...answer.headers, 'access-control-allow-origin': '*' } : answer.headers);
    response.end(answer.body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    stop: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}
