// The one-extra-word items of an exported QTI package in amp-up's QTI 3
// player (qti3-item-player, a Vue 2 component) in headless chromium: each
// gap match is answered by dragging the gap texts into the gaps with the
// mouse, and the SCORE that the player's response processing gives at the
// end of the attempt must be 1 for the needed pieces in order, 0 with the
// extra word placed, 0 with a gap left empty and 0 untouched. (This player
// orders every choice of an order interaction in place, so a one-extra-word
// item could never be answered right as one.)
//
// usage: node qti_amp_player_test.mjs QUORVEL_PUBLISH PROBLEM_FILE
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { expectedOfSet } from './qti_sets.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const modules = path.join(here, 'node_modules');
const [publish, problemFile] = process.argv.slice(2);
const gapItems = Object.entries(expectedOfSet[path.basename(problemFile, '.qvl')]).filter(([, e]) => e.gaps);

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qti-amp-'));
const unpacked = path.join(work, 'package');
try {
  execFileSync(publish, ['qti', problemFile, '-o', path.join(work, 'set.zip')], { stdio: 'pipe' });
} catch (error) {
  if (error.status !== 1) throw error;
}
execFileSync('unzip', ['-q', path.join(work, 'set.zip'), '-d', unpacked]);

// The player as its README mounts it; its events say when it is ready and
// hand over the state at the end of the attempt.
const pageHtml = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>qti3-item-player</title>
<link rel="stylesheet" href="/modules/qti3-item-player/dist/qti3Player.css"></head>
<body><div id="app"></div>
<script src="/modules/vue/dist/vue.min.js"></script>
<script src="/modules/qti3-item-player/dist/qti3Player.umd.min.js"></script>
<script>
window.seen = [];
new Vue({
  el: '#app',
  components: { Qti3Player: window.qti3Player.default || window.qti3Player },
  template: '<Qti3Player suppress-alert-messages suppress-invalid-response-messages' +
    ' @notifyQti3PlayerReady="ready" @notifyQti3ItemReady="itemReady"' +
    ' @notifyQti3EndAttemptCompleted="ended" />',
  methods: {
    ready(player) { window.player = player; },
    itemReady() { window.seen.push('item'); },
    ended(data) { window.ending = data; },
  },
});
</script></body></html>`;

const types = { '.js': 'text/javascript', '.css': 'text/css', '.xml': 'application/xml' };
const server = http.createServer((request, response) => {
  const url = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  if (url === '/') {
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end(pageHtml);
    return;
  }
  const file = url.startsWith('/modules/') ? path.join(modules, url.slice('/modules/'.length)) : null;
  if (file && fs.existsSync(file) && fs.statSync(file).isFile()) {
    response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(file));
    return;
  }
  response.writeHead(404);
  response.end();
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launch();

// Loads the item, drops `pieces` (choice texts) into the gaps in turn and
// ends the attempt: the response and SCORE the player then holds.
async function attempt(item, pieces) {
  const page = await browser.newPage();
  const external = [];
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.route('**/*', (route) => {
    if (route.request().url().startsWith(origin)) return route.continue();
    external.push(route.request().url());
    return route.abort();
  });
  try {
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.player !== undefined);
    const xml = fs.readFileSync(path.join(unpacked, 'items', `${item}.xml`), 'utf8');
    await page.evaluate((text) => window.player.loadItemFromXml(text, { guid: 'attempt', status: 'interacting' }), xml);
    await page.waitForFunction(() => window.seen.includes('item'));
    for (const [place, text] of pieces.entries()) {
      const exact = new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
      const source = page.locator('.qti-gap-match-source-wrapper .gap-choice-text').filter({ hasText: exact });
      await source.dragTo(page.locator(`.gap-match-gap[data-identifier="G${place + 1}"]`));
    }
    await page.evaluate(() => window.player.endAttempt('done'));
    await page.waitForFunction(() => window.ending !== undefined);
    return await page.evaluate(() => {
      const { state } = window.ending;
      return {
        response: state.responseVariables.find((v) => v.identifier === 'RESPONSE')?.value ?? null,
        score: state.outcomeVariables.find((v) => v.identifier === 'SCORE')?.value,
      };
    });
  } finally {
    if (external.length > 0) fail(`${item}: requests outside the test page: ${external.join(', ')}`);
    if (errors.length > 0) fail(`${item}: script errors: ${errors.join(' | ')}`);
    await page.close();
  }
}

try {
  if (gapItems.length === 0) fail(`no one-extra-word item expected in ${problemFile}`);
  for (const [item, { accepted, wrong }] of gapItems) {
    const tries = [
      { pieces: accepted[0], score: 1 },
      { pieces: wrong, score: 0 },
      { pieces: accepted[0].slice(0, -1), score: 0 },
      { pieces: [], score: 0 },
    ];
    for (const { pieces, score } of tries) {
      const result = await attempt(item, pieces);
      console.log(`${item} ${JSON.stringify(pieces)} -> response ${JSON.stringify(result.response)}, SCORE ${result.score}`);
      if ((result.response ?? []).length !== pieces.length) fail(`${item}: the player took ${JSON.stringify(result.response)}`);
      if (Number(result.score) !== score) fail(`${item}: ${JSON.stringify(pieces)} scored ${result.score}, not ${score}`);
    }
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
