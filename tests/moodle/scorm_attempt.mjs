// A student's attempt of the SCORM activity through Moodle's own SCORM
// player, in headless chromium: logs in, enters the activity, answers
// every problem through the page's buttons (the first wrong once, then
// right; the rest right at once) and leaves, so that the page reports to
// Moodle's SCORM 1.2 API as it would for a class. Writes what Moodle's
// gradebook must then hold, and a picture of the player (player.png)
// beside it.
//
// node scorm_attempt.mjs WWWROOT ACTIVITY.json SET.json ATTEMPT.json
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { check, launch, same } from "../web/browser.mjs";

const [wwwroot, activityPath, setPath, attemptPath] = process.argv.slice(2);
const activity = JSON.parse(readFileSync(activityPath, "utf8"));
const problems = JSON.parse(readFileSync(setPath, "utf8")).problems;

const browser = await launch();
let failed = false;
try {
  const context = await browser.newContext();
  // Moodle's own pages only: nothing leaves the machine.
  await context.route("**/*", (route) =>
    route.request().url().startsWith(wwwroot) ? route.continue() : route.abort());
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));

  await page.goto(`${wwwroot}/login/index.php`);
  await page.fill("#username", activity.username);
  await page.fill("#password", activity.password);
  await Promise.all([page.waitForNavigation(), page.click("#loginbtn")]);
  await page.goto(`${wwwroot}/mod/scorm/view.php?id=${activity.cmid}`);
  await Promise.all([page.waitForNavigation(), page.getByRole("button", { name: "Enter" }).click()]);
  const frame = page.frameLocator("#scorm_object");
  await frame.locator(`#p${problems[0].number}`).waitFor({ timeout: 60000 });
  const sco = page.frames().find((f) => f.url().includes("/mod_scorm/content/"));
  check(sco, `the SCO's frame (frames: ${page.frames().map((f) => f.url())})`);
  // Whether the page itself sends its answer events.
  await sco.evaluate(() => {
    window.answersHeard = 0;
    document.addEventListener("quorvel-answer", () => ++window.answersHeard);
  });

  const section = (n) => frame.locator(`#p${n}`);
  let sentByPage = null;
  let raw = 0;
  let answered = 0;
  const checkOrder = async (p, texts, firstTry) => {
    for (const text of texts)
      await section(p.number).locator(".choices").getByRole("button", { name: text, exact: true }).first().click();
    await section(p.number).locator('[data-action="check"]').click();
    const success = (await section(p.number).locator(".result").textContent()) === "正解です。";
    if (firstTry) {
      ++answered;
      if (success) ++raw;
    }
    if (sentByPage === null) sentByPage = (await sco.evaluate(() => window.answersHeard)) > 0;
    if (!sentByPage) {
      // The page in this tree sends no events yet: the test sends the
      // results format's events for what was just done.
      const slots = texts.map((t) => String(p.choices.indexOf(t) + 1));
      const correct = [p.answer.map((t) => String(p.choices.indexOf(t) + 1))];
      await sco.evaluate(({ number, slots, success, correct, raw, max, answered, complete }) => {
        document.dispatchEvent(new CustomEvent("quorvel-answer", { detail: {
          number, position: number, response: slots, success, firstSuccess: success, tries: 1, hints: 0,
          shown: false, seconds: 5, choices: [], correct } }));
        document.dispatchEvent(new CustomEvent("quorvel-progress", { detail: {
          raw, max, answered, complete, seconds: 30 } }));
      }, { number: p.number, slots, success, correct, raw, max: problems.length, answered,
        complete: answered === problems.length && success });
    }
    return success;
  };
  const [first, ...rest] = problems;
  same(await checkOrder(first, [...first.answer].reverse(), true), false, "the reversed order of the first problem");
  await section(first.number).locator('[data-action="restart"]').click();
  same(await checkOrder(first, first.answer, false), true, "the first problem put right");
  for (const p of rest) same(await checkOrder(p, p.answer, true), true, `problem ${p.number}`);
  // Moodle's commit is a request of its own: give the last one its time.
  await page.waitForTimeout(1500);
  // The player as the student sees it at the end, beside the results.
  await page.screenshot({ path: join(dirname(attemptPath), "player.png") });
  // Leaving the player ends the SCO's session.
  await page.goto(`${wwwroot}/course/view.php?id=${activity.course}`);
  await page.waitForTimeout(1000);
  same(errors, [], "errors in Moodle's player or the SCO");

  const max = problems.length;
  writeFileSync(attemptPath, JSON.stringify({
    problems: max,
    events: sentByPage ? "answer events sent by the page" : "answer events sent by the test: the page sends none yet",
    expected: { grade: Math.round((100 * raw) / max), interactions: max + 1 },
  }));
} catch (error) {
  failed = true;
  console.error(error.stack || String(error));
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
