// How long the practice page of a 500-problem set takes to open in
// headless chromium, beside an empty page opened the same way: from the
// start of navigation to the end of the load event (the page's script has
// run by then: every problem has its tools). A figure, not a test.
//
// node bench/page_open_bench.mjs QUORVEL_PUBLISH [PROBLEMS] [RUNS] [PAGE OPTIONS...]
// (--shuffle, say, to time the dealing of every problem's choices)
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { guardNetwork, launch } from "../tests/web/browser.mjs";

const [publish, problems = "500", runs = "10", ...pageOptions] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), "page_open_bench-"));
const set = join(work, "set.qvl");
const page = join(work, "set.html");
const empty = join(work, "empty.html");
spawnSync("python3", [join(here, "../tests/publish/sample_sets.py"), "practice", problems, set,
  join(work, "set.json")], { stdio: "inherit" });
if (spawnSync(publish, ["page", set, "-o", page, ...pageOptions]).status !== 0) throw new Error("page not written");
writeFileSync(empty, "<!DOCTYPE html><html lang=\"en\"><title>empty</title><p>empty</p></html>\n");

const browser = await launch();
try {
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const measure = async (path, ready) => {
    const times = [];
    for (let i = 0; i < Number(runs); ++i) {
      const context = await browser.newContext();
      await guardNetwork(context, pathToFileURL(path).href);
      const tab = await context.newPage();
      await tab.goto(pathToFileURL(path).href, { waitUntil: "load" });
      if (!(await tab.evaluate(ready))) throw new Error("the page did not get ready");
      times.push(await tab.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd));
      await context.close();
    }
    return { median: median(times), best: Math.min(...times) };
  };
  const count = Number(problems);
  const pageMs = await measure(page, `document.querySelectorAll(".tools").length ===
    document.querySelectorAll("section.problem").length && document.querySelectorAll(".tools").length >= ${count}`);
  const emptyMs = await measure(empty, "true");
  console.log(`practice page of ${count} problems${pageOptions.length ? " (" + pageOptions.join(" ") + ")" : ""} opens in ${pageMs.median.toFixed(0)} ms ` +
    `(median of ${runs}, best ${pageMs.best.toFixed(0)} ms); an empty page ` +
    `${emptyMs.median.toFixed(0)} ms (best ${emptyMs.best.toFixed(0)} ms)`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
