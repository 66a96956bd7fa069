// Renders every item of an exported QTI package in a real QTI 3 player
// (@citolab/qti-components) in headless chromium, answers it through the
// player's own keyboard interaction with each accepted order and with a
// wrong one, and checks the SCORE that the item's response processing gives.
// No item may give a free point: left untouched, or answered in the order
// the player first shows (which a player that orders in place would take
// as the answer), it scores 0 unless every order of it is right; and the
// player shows the same order every time, as the package asks.
//
// usage: node qti_player_test.mjs QUORVEL_PUBLISH PROBLEM_FILE
// (tests/publish/data/export_set.qvl or extra_word_set.qvl)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { expectedOfSet } from './qti_sets.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const playerRoot = path.join(here, 'node_modules/@citolab/qti-components');
const [publish, problemFile] = process.argv.slice(2);

const expected = expectedOfSet[path.basename(problemFile, '.qvl')];

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qti-player-'));
const unpacked = path.join(work, 'package');
try {
  execFileSync(publish, ['qti', problemFile, '-o', path.join(work, 'set.zip')], { stdio: 'pipe' });
} catch (error) {
  // Status 1: written with problems left out, which this set has on purpose.
  if (error.status !== 1) throw error;
}
execFileSync('unzip', ['-q', path.join(work, 'set.zip'), '-d', unpacked]);

const types = { '.js': 'text/javascript', '.css': 'text/css', '.xml': 'application/xml', '.html': 'text/html' };
const page_html = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>QTI player</title>
<link rel="stylesheet" href="/player/dist/item.css"></head>
<body><main id="host"></main>
<script type="module">
import { qtiTransformItem } from '/player/cdn/index.js';
window.mountItem = async (href) => {
  const xml = await (await fetch(href)).text();
  document.getElementById('host').innerHTML = qtiTransformItem().parse(xml).html();
  // An order interaction, or a gap match for a one-extra-word problem.
  const name = document.querySelector('qti-gap-match-interaction') ? 'qti-gap-match-interaction'
    : 'qti-order-interaction';
  await customElements.whenDefined(name);
  await document.querySelector(name).updateComplete;
  return document.querySelectorAll('qti-simple-choice, qti-gap-text').length;
};
window.playerReady = true;
</script></body></html>`;

function serve(request, response) {
  const url = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  let file = null;
  if (url === '/') {
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end(page_html);
    return;
  }
  if (url.startsWith('/player/')) file = path.join(playerRoot, url.slice('/player/'.length));
  if (url.startsWith('/package/')) file = path.join(unpacked, url.slice('/package/'.length));
  if (file && fs.existsSync(file) && fs.statSync(file).isFile()) {
    response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(file));
    return;
  }
  response.writeHead(404);
  response.end();
}

const server = http.createServer(serve);
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});

// The choices of either interaction: simple choices to order, or gap texts.
const CHOICES = 'qti-simple-choice, qti-gap-text';

// Picks each choice up with Space, moves it to its drop place (its place in
// the order, or its gap) with the arrow keys and puts it down with Space, as
// a keyboard user would.
async function answer(page, identifiers) {
  for (let place = 0; place < identifiers.length; ++place) {
    await page.locator(`:is(${CHOICES})[identifier="${identifiers[place]}"]`).first().focus();
    await page.keyboard.press('Space');
    for (let step = 0; step < place; ++step) await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Space');
  }
}

// Choice identifiers for an order given as texts, taking equal texts in turn.
async function identifiersOf(page, texts) {
  const choices = await page.$$eval(CHOICES, (nodes) =>
    nodes.map((n) => ({ id: n.getAttribute('identifier'), text: n.textContent.trim() })));
  const used = new Set();
  return texts.map((text) => {
    const choice = choices.find((c) => c.text === text && !used.has(c.id));
    if (!choice) throw new Error(`no choice "${text}"`);
    used.add(choice.id);
    return choice.id;
  });
}

// Mounts an item in a fresh page, runs `act` on it and returns the
// response and SCORE that the item's response processing then gives.
async function withItem(item, act) {
  const page = await browser.newPage();
  const external = [];
  await page.route('**/*', (route) => {
    if (route.request().url().startsWith(origin)) return route.continue();
    external.push(route.request().url());
    return route.abort();
  });
  try {
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.playerReady === true);
    const choices = await page.evaluate((href) => window.mountItem(href), `/package/items/${item}.xml`);
    const extra = await act(page, choices);
    const result = await page.evaluate(() => {
      const element = document.querySelector('qti-assessment-item');
      element.processResponse();
      return {
        response: element.variables.find((v) => v.identifier === 'RESPONSE')?.value,
        score: element.getOutcome('SCORE')?.value,
      };
    });
    return { ...result, ...extra };
  } finally {
    if (external.length > 0) fail(`requests outside the test page: ${external.join(', ')}`);
    await page.close();
  }
}

async function scoreOf(item, order, byIdentifier, shown) {
  return withItem(item, async (page, choices) => {
    if (choices !== (shown ?? order.length)) fail(`${item}: ${choices} choices shown, ${shown ?? order.length} expected`);
    await answer(page, byIdentifier ? order : await identifiersOf(page, order));
    return {};
  });
}

const shownOrder = (page) =>
  page.$$eval(CHOICES, (nodes) => nodes.map((n) => n.getAttribute('identifier')));
const factorial = (n) => (n <= 1 ? 1 : n * factorial(n - 1));

// What a learner who does nothing, or submits the order first shown, scores
// (as many of the choices shown as an answer orders).
async function checkNoFreePoint(item, accepted, shownCount) {
  const everyOrderRight = !shownCount && accepted.length === factorial(accepted[0].length);
  const untouched = await withItem(item, async (page) => ({ shown: await shownOrder(page) }));
  console.log(`${item} untouched, shown ${JSON.stringify(untouched.shown)} -> SCORE ${untouched.score}`);
  if (Number(untouched.score) !== 0 && !everyOrderRight) fail(`${item}: scored ${untouched.score} untouched`);
  for (let mount = 0; mount < 3; ++mount) {
    const asShown = await withItem(item, async (page) => {
      const shown = await shownOrder(page);
      await answer(page, shown.slice(0, accepted[0].length));
      return { shown };
    });
    console.log(`${item} as shown ${JSON.stringify(asShown.shown)} -> SCORE ${asShown.score}`);
    if (JSON.stringify(asShown.shown) !== JSON.stringify(untouched.shown))
      fail(`${item}: shown as ${JSON.stringify(asShown.shown)}, before as ${JSON.stringify(untouched.shown)}`);
    if (Number(asShown.score) !== 0 && !everyOrderRight)
      fail(`${item}: the order first shown scored ${asShown.score}`);
  }
}

try {
  const items = fs.readdirSync(path.join(unpacked, 'items')).map((f) => path.basename(f, '.xml')).sort();
  if (JSON.stringify(items) !== JSON.stringify(Object.keys(expected).sort()))
    fail(`items in the package: ${items.join(' ')}`);
  for (const [item, { accepted, wrong, byIdentifier, shown, gaps }] of Object.entries(expected)) {
    await checkNoFreePoint(item, accepted, shown);
    const tries = accepted.map((order) => ({ order, score: 1 }));
    if (wrong) tries.push({ order: wrong, score: 0 });
    // A gap left empty, the other pieces right.
    if (gaps) tries.push({ order: accepted[0].slice(0, -1), score: 0 });
    for (const { order, score } of tries) {
      const result = await scoreOf(item, order, byIdentifier, shown);
      const got = Number(result.score);
      console.log(`${item} ${JSON.stringify(order)} -> response ${JSON.stringify(result.response)}, SCORE ${result.score}`);
      // The player keeps a place for every choice: those left empty (the
      // extra word's of a one-extra-word item) come as empty values.
      const given = (result.response ?? []).filter((value) => value !== '');
      if (given.length !== order.length) fail(`${item}: the player took ${JSON.stringify(result.response)}`);
      if (got !== score) fail(`${item}: ${JSON.stringify(order)} scored ${result.score}, not ${score}`);
    }
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
