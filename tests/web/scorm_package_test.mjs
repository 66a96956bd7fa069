// The SCORM 1.2 package in a real browser with scorm-again as the LMS: a
// host page makes its Scorm12API the window's API and opens the package's
// SCO (unpacked, as an LMS serves it) in a frame. The page's reports of each
// check are sent into the SCO and what reaches the LMS is read back from
// the API: the interactions within SCORM 1.2's limits, the score, the status
// and the time, one commit per check, LMSFinish when the SCO goes. In the
// LMS the page asks for no 組・番・名前 and offers no results file. Opened
// alone, the page works, calls nothing and asks for them.
//
// node scorm_package_test.mjs QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR [--buttons]
//   --buttons: answer through the page's own buttons instead, which reports
//   only once the page sends its answer events (skipped until then).
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { extname, join } from "node:path";
import { check, launch, same, SKIP } from "./browser.mjs";

const [publish, sampleSets, work, mode] = process.argv.slice(2);
const byButtons = mode === "--buttons";
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
const require = createRequire(import.meta.url);
const lmsScript = readFileSync(require.resolve("scorm-again/scorm12/min"), "utf8");

const setPath = join(work, "set.qvl");
const answersPath = join(work, "set.json");
const made = spawnSync("python3", [sampleSets, "ordinary", setPath, answersPath]);
check(made.status === 0, `sample_sets.py failed: ${made.stderr}`);
const expected = JSON.parse(readFileSync(answersPath, "utf8")).problems;

const packagePath = join(work, "set.zip");
const run = spawnSync(publish, ["scorm", setPath, "-o", packagePath, "--no-hints"], { encoding: "utf8" });
same(run.status, 0, `exit status of scorm (${run.stderr})`);
// Unpacked by Python's zipfile, not by the library that wrote it.
const sco = join(work, "sco");
const unpacked = spawnSync("python3", ["-m", "zipfile", "-e", packagePath, sco], { encoding: "utf8" });
same(unpacked.status, 0, `unzip (${unpacked.stderr})`);

// The LMS: its own origin; the SCO under it, as an LMS serves a package.
const origin = "http://lms.test";
const hostPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><script src="/scorm12.js"></script>
<script>
  window.calls = [];
  window.API = new Scorm12API({ autocommit: false, lmsCommitUrl: false, logLevel: 5 });
  if (location.search === "?completed")
    window.API.loadFromJSON({ core: { lesson_status: "completed", score: { raw: "80", min: "0", max: "100" } } });
  for (const name of ["LMSInitialize", "LMSSetValue", "LMSGetValue", "LMSCommit", "LMSFinish"]) {
    const call = window.API[name].bind(window.API);
    window.API[name] = (...args) => {
      const result = call(...args);
      window.calls.push({ name, args, result: String(result), error: String(window.API.LMSGetLastError()) });
      return result;
    };
  }
</script></head><body><iframe id="sco" src="/sco/index.html" title="SCO"></iframe></body></html>`;
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".xml": "application/xml" };

const browser = await launch();
let failed = false;
try {
  const stopped = [];
  const serve = (route) => {
    const url = new URL(route.request().url());
    if (url.origin !== origin) {
      stopped.push(url.href);
      return route.abort();
    }
    if (url.pathname === "/host.html") return route.fulfill({ body: hostPage, contentType: types[".html"] });
    if (url.pathname === "/scorm12.js") return route.fulfill({ body: lmsScript, contentType: types[".js"] });
    if (url.pathname.startsWith("/sco/")) {
      const file = join(sco, decodeURIComponent(url.pathname.slice(5)));
      try {
        return route.fulfill({ body: readFileSync(file), contentType: types[extname(file)] || "application/octet-stream" });
      } catch {
        return route.fulfill({ status: 404, body: "" });
      }
    }
    stopped.push(url.href);
    return route.abort();
  };
  const context = await browser.newContext();
  await context.route("**/*", serve);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  await page.goto(`${origin}/host.html`);
  const frame = page.frameLocator("#sco");
  await frame.locator("#p1").waitFor();
  const scoFrame = page.frames().find((f) => f.url().endsWith("/sco/index.html"));
  const calls = () => page.evaluate(() => window.calls);
  // What the LMS holds, as it renders its data model for the commit (its
  // getters refuse the write-only elements).
  const cmi = (element) => page.evaluate((e) => {
    let value = JSON.parse(JSON.stringify(window.API.cmi));
    for (const part of e.replace(/^cmi\./, "").split(".")) value = value?.[part];
    return value === undefined || value === null ? undefined : String(value);
  }, element);

  const started = await calls();
  same(started[0]?.name, "LMSInitialize", "first call of the SCO");
  same(started[0]?.result, "true", "LMSInitialize answered");
  // Nothing about the learner is read: only the status, the score held and the journal's length.
  const readable = ["cmi.core.lesson_status", "cmi.core.score.raw", "cmi.interactions._count"];
  const readOnly = (log) => log.filter((c) => c.name === "LMSGetValue").map((c) => c.args[0]).filter((e) => !readable.includes(e));
  same(readOnly(started), [], "elements read at the start");
  same(await cmi("cmi.core.lesson_status"), "incomplete", "status once opened");
  // The LMS knows the learner and keeps the results: no 組・番・名前 asked, no file to hand in.
  for (const panel of ["#learner", "#results"])
    same(await frame.locator(panel).isVisible(), false, `${panel} in the LMS`);

  // Every answer: a wrong check, then a right one, of two problems.
  const first = expected[0];
  const second = expected[1];
  const slots = (p, texts) => texts.map((t) => String(p.choices.indexOf(t) + 1));
  const rightSlots = (p) => slots(p, p.answer);
  const wrongSlots = (p) => [...rightSlots(p)].reverse();
  const max = expected.length;

  if (byButtons) {
    const section = (n) => frame.locator(`#p${n}`);
    const choose = async (p, texts) => {
      for (const text of texts)
        await section(p.number).locator(".choices").getByRole("button", { name: text, exact: true }).first().click();
      await section(p.number).locator('[data-action="check"]').click();
    };
    await choose(first, [...first.answer].reverse());
    await page.waitForTimeout(200);
    if (!(await calls()).some((c) => c.name === "LMSSetValue" && c.args[0] === "cmi.interactions.0.id")) {
      console.log("SKIP: the page in this tree sends no quorvel-answer event yet; the bridge answers nothing");
      process.exit(SKIP);
    }
    await section(first.number).locator('[data-action="restart"]').click();
    await choose(first, first.answer);
  } else {
    // The page's reports as its script sends them (the results format's events).
    const report = (p, response, success, firstSuccess, tries, raw, complete) =>
      scoFrame.evaluate(({ p, response, success, firstSuccess, tries, raw, complete, max, correct }) => {
        document.dispatchEvent(new CustomEvent("quorvel-answer", { detail: {
          number: p.number, position: p.number, response, success, firstSuccess, tries, hints: 0,
          shown: false, seconds: 12.345 * tries, choices: p.choices.map((text, i) => ({ id: String(i + 1), text })),
          correct } }));
        document.dispatchEvent(new CustomEvent("quorvel-progress", { detail: {
          raw, max, answered: 1, complete, seconds: 75.5 } }));
      }, { p, response, success, firstSuccess, tries, raw, complete, max, correct: [rightSlots(p)] });
    await report(first, wrongSlots(first), false, false, 1, 0, false);
    await report(first, rightSlots(first), true, false, 2, 0, false);
    await report(second, rightSlots(second), true, true, 1, 1, false);
  }
  await page.waitForFunction((commits) => window.calls.filter((c) => c.name === "LMSCommit").length >= commits,
    byButtons ? 2 : 3);

  const all = await calls();
  const bad = all.filter((c) => c.error !== "0" || (c.name !== "LMSGetValue" && c.result !== "true"));
  same(bad, [], "calls the LMS refused");
  const sets = all.filter((c) => c.name === "LMSSetValue").map((c) => c.args);
  // SCORM 1.2's forms and limits, stricter than the LMS checks them.
  for (const [element, value] of sets) {
    if (/\.id$/.test(element)) check(/^[\x21-\x7e]{1,255}$/.test(value), `${element} is no CMIIdentifier: ${value}`);
    if (/(latency|session_time)$/.test(element)) check(/^\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?$/.test(value), `${element} ${value}`);
    if (/(student_response|pattern)$/.test(element)) check(value.length <= 255 && /^[1-7](,[1-7])*$/.test(value), `${element} ${value}`);
  }
  const interaction = async (n) => ({
    id: await cmi(`cmi.interactions.${n}.id`),
    type: await cmi(`cmi.interactions.${n}.type`),
    response: await cmi(`cmi.interactions.${n}.student_response`),
    pattern: await cmi(`cmi.interactions.${n}.correct_responses.0.pattern`),
    result: await cmi(`cmi.interactions.${n}.result`),
  });
  const idOf = (p) => new RegExp(`^(urn:quorvel:set:[0-9a-f]{64}:problem:${p.number}|problem-${p.number})$`);
  const journal = byButtons
    ? [[first, wrongSlots(first), "wrong"], [first, rightSlots(first), "correct"]]
    : [[first, wrongSlots(first), "wrong"], [first, rightSlots(first), "correct"], [second, rightSlots(second), "correct"]];
  same(await page.evaluate(() => String(window.API.LMSGetValue("cmi.interactions._count"))), String(journal.length),
    "interactions recorded");
  for (const [n, [p, response, result]] of journal.entries()) {
    const got = await interaction(n);
    check(idOf(p).test(got.id), `interaction ${n} id ${got.id}`);
    same([got.type, got.response, got.pattern, got.result], ["sequencing", response.join(","), rightSlots(p).join(","), result],
      `interaction ${n}`);
  }
  const lastSet = async (element) => (await calls()).filter((c) => c.name === "LMSSetValue" && c.args[0] === element).at(-1)?.args[1];
  if (!byButtons) same(await lastSet("cmi.interactions.1.latency"), "0000:00:24.69", "latency of the second check");
  const raw = byButtons ? 0 : 1;
  same([await cmi("cmi.core.score.raw"), await cmi("cmi.core.score.min"), await cmi("cmi.core.score.max")],
    [String(Math.round((100 * raw) / max)), "0", "100"], "score in percent of the problems right at first");
  same(await cmi("cmi.core.lesson_status"), "incomplete", "status with problems left");
  same(await cmi("cmi.core.exit"), "suspend", "exit while problems are left");

  if (!byButtons) {
    // Every problem right: completed; a response too long for the LMS is left out, not cut short.
    await scoFrame.evaluate((max) => {
      document.dispatchEvent(new CustomEvent("quorvel-answer", { detail: {
        number: 9, position: 9, response: Array(200).fill("1"), success: false, firstSuccess: false, tries: 1,
        hints: 0, shown: false, seconds: 3, choices: [], correct: [Array(200).fill("2"), ["1", "2"]] } }));
      document.dispatchEvent(new CustomEvent("quorvel-progress", { detail: {
        raw: max, max, answered: max, complete: true, seconds: 300 } }));
    }, max);
    await page.waitForFunction(() => window.calls.filter((c) => c.name === "LMSCommit").length >= 4);
    same(await cmi("cmi.interactions.3.student_response"), "", "a response over 255 characters");
    same([await cmi("cmi.interactions.3.correct_responses.0.pattern"), await cmi("cmi.interactions.3.correct_responses.1.pattern")],
      ["1,2", undefined], "only the patterns that fit");
    same(await cmi("cmi.core.score.raw"), "100", "score with every problem right");
    same(await cmi("cmi.core.lesson_status"), "completed", "status with every problem right");
    same(await cmi("cmi.core.exit"), "", "exit once completed");
  }

  // The SCO goes: its time, and LMSFinish.
  await page.evaluate(() => { document.getElementById("sco").src = "about:blank"; });
  await page.waitForFunction(() => window.calls.some((c) => c.name === "LMSFinish"));
  const last = (await calls()).at(-1);
  same([last.name, last.result], ["LMSFinish", "true"], "last call");
  check(/^0000:00:\d{2}\.\d{2}$/.test(await lastSet("cmi.core.session_time")), "session time set");
  same(readOnly(await calls()), [], "elements read");

  // An attempt the LMS already holds as completed, with 80, opened afresh
  // (another computer): neither the status nor the score goes down.
  const resumed = await context.newPage();
  resumed.on("pageerror", (error) => problems.push(error.message));
  await resumed.goto(`${origin}/host.html?completed`);
  await resumed.frameLocator("#sco").locator("#p1").waitFor();
  const resumedSco = resumed.frames().find((f) => f.url().endsWith("/sco/index.html"));
  await resumedSco.evaluate((max) => document.dispatchEvent(new CustomEvent("quorvel-progress", { detail: {
    raw: 1, max, answered: 1, complete: false, seconds: 5 } })), max);
  await resumed.waitForFunction(() => window.calls.some((c) => c.name === "LMSCommit"));
  same(await resumed.evaluate(() => [window.API.LMSGetValue("cmi.core.lesson_status"), window.API.LMSGetValue("cmi.core.score.raw")]),
    ["completed", "80"], "status and score of a completed attempt opened afresh");
  await resumed.close();
  same(problems, [], "errors in the host or the SCO");
  same(stopped, [], "requests outside the LMS");

  // Alone, with no LMS, in a browser that has not seen the set: the page
  // works, says nothing of one and asks for 組・番・名前 for its results.
  const aloneContext = await browser.newContext();
  await aloneContext.route("**/*", serve);
  const alone = await aloneContext.newPage();
  const aloneProblems = [];
  alone.on("pageerror", (error) => aloneProblems.push(error.message));
  alone.on("console", (message) => aloneProblems.push(message.text()));
  await alone.goto(`${origin}/sco/index.html`);
  const p = alone.locator(`#p${first.number}`);
  for (const text of first.answer) await p.locator(".choices").getByRole("button", { name: text, exact: true }).first().click();
  await p.locator('[data-action="check"]').click();
  same(await p.locator(".result").textContent(), "正解です。", "check on the page alone");
  check(!/SCORM|LMS/.test(await alone.locator("body").innerText()), "the page alone speaks of an LMS");
  for (const panel of ["#learner", "#results"])
    same(await alone.locator(panel).isVisible(), true, `${panel} on the page alone`);
  same(aloneProblems, [], "messages of the page alone");
  console.log(`scorm package: ${journal.length} interactions reported to scorm-again, status and score as expected`);
} catch (error) {
  failed = true;
  console.error(error.stack || String(error));
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
