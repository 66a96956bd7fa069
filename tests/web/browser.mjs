// Debian's chromium, headless, for the page tests: playwright-core drives
// the installed browser and never downloads one.
import { existsSync } from "node:fs";
import { createRequire } from "node:module";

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

// Reloads `page` once the browser holds what the page wrote to its
// storage. The page hands its writes to the browser a moment after it makes
// them, so a reload at once may find the storage as it was before. The
// browser's own copy is read through the DevTools protocol.
export async function reloadWhenStored(page) {
  const byKey = (entries) => JSON.stringify([...entries].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
  const written = byKey(await page.evaluate(() => Object.entries(localStorage)));
  const url = new URL(page.url());
  const storageId = { securityOrigin: url.protocol === "file:" ? "file://" : url.origin, isLocalStorage: true };
  const session = await page.context().newCDPSession(page);
  try {
    for (let asked = 0; ; ++asked) {
      const { entries } = await session.send("DOMStorage.getDOMStorageItems", { storageId });
      if (byKey(entries) === written) break;
      if (asked === 3000) throw new Error("the browser never took the page's storage");
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  } finally {
    await session.detach();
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
