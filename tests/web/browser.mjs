// Debian's chromium, headless, for the page tests: playwright-core drives
// the installed browser and never downloads one.
import { existsSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

export const CHROMIUM = process.env.QUORVEL_CHROMIUM || "/usr/bin/chromium";
// CTest reads this exit status as "skipped".
export const SKIP = 77;

const require = createRequire(import.meta.url);

export function loadPlaywright() {
  try {
    return require("playwright-core");
  } catch {
    console.error("playwright-core is not installed: run  npm ci --prefix tests/web");
    process.exit(1);
  }
}

export function axeSource() {
  return require("fs").readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
}

export async function launch() {
  if (!existsSync(CHROMIUM)) {
    console.log(`SKIP: no chromium at ${CHROMIUM} (Debian package chromium; scripts/deps.sh test installs it)`);
    process.exit(SKIP);
  }
  const { chromium } = loadPlaywright();
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
}

// Lets the page's own file (or the pages' files, given a list) through and
// stops (and records) every other request, so a test sees anything the page
// would fetch.
export async function guardNetwork(context, pageUrl) {
  const stopped = [];
  const pages = [].concat(pageUrl);
  await context.route("**/*", (route) => {
    const url = route.request().url();
    if (pages.includes(url)) return route.continue();
    stopped.push(url);
    return route.abort();
  });
  return stopped;
}

// A blank page beside the practice pages: every page opened from a file
// shares one storage, so this one reads what they wrote.
export function witnessUrl(folder) {
  const path = join(folder, "witness.html");
  writeFileSync(path, "<!doctype html><title>witness</title>");
  return pathToFileURL(path).href;
}

// Reloads `page` once what it wrote to its storage can be read from another
// page of its context. The browser takes a page's writes a moment after the
// page makes them, so a reload at once may find the storage as it was before.
export async function reloadWhenStored(page, witness) {
  const stored = () => JSON.stringify(Object.entries(localStorage).sort());
  const written = await page.evaluate(stored);
  const reader = await page.context().newPage();
  try {
    await reader.goto(witness);
    await reader.waitForFunction(
      (want) => JSON.stringify(Object.entries(localStorage).sort()) === want, written);
  } finally {
    await reader.close();
  }
  await page.reload();
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

export function same(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: got ${a}, expected ${e}`);
}
