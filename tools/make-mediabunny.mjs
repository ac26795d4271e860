// Makes the page's copy of mediabunny, the reel export's reader and writer of
// MP4 and WebM: only what the export uses, bundled by esbuild from the pinned
// npm package into one ES module, its licence kept. `node tools/make-mediabunny.mjs`
// writes it; `--check` says whether the committed copy is what it makes.
import { build } from 'esbuild';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const COPY = path.join(root, 'assets/page/drawing/mediabunny.js');
const USED = ['Input', 'UrlSource', 'BlobSource', 'MP4', 'QTFF', 'WEBM', 'MATROSKA', 'VideoSampleSink', 'AudioBufferSink', 'Output', 'BufferTarget',
  'Mp4OutputFormat', 'WebMOutputFormat', 'VideoSample', 'VideoSampleSource', 'AudioBufferSource', 'canEncodeVideo', 'canEncodeAudio'];

// The module's text as made from the installed package.
export async function makeCopy() {
  const pkg = JSON.parse(await readFile(path.join(root, 'node_modules/mediabunny/package.json'), 'utf8'));
  const result = await build({
    stdin: { contents: `export { ${USED.join(', ')} } from 'mediabunny';`, resolveDir: root, loader: 'js' },
    bundle: true,
    format: 'esm',
    minify: true,
    treeShaking: true,
    target: 'es2022',
    charset: 'ascii',
    legalComments: 'inline',
    write: false,
  });
  return `// mediabunny ${pkg.version} (${pkg.license}, ${pkg.homepage ?? 'https://mediabunny.dev'}): MP4 and WebM read and written
// for the reel export; made by tools/make-mediabunny.mjs from the pinned package, not to be edited.
// @ts-nocheck
${result.outputFiles[0].text}`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const made = await makeCopy();
  if (process.argv.includes('--check')) {
    const committed = await readFile(COPY, 'utf8').catch(() => '');
    if (committed !== made) {
      console.error('assets/page/drawing/mediabunny.js is not what tools/make-mediabunny.mjs makes: run it again');
      process.exit(1);
    }
  } else {
    await writeFile(COPY, made);
    console.log(`wrote ${path.relative(root, COPY)}: ${made.length} bytes`);
  }
}
