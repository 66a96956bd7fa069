// The practice page in a real browser: a generated set solved by clicks,
// by taps and by keyboard only, answered wrong on purpose, checked with
// Hint, Undo, Restart and Show answer; the score, the announcements, the
// focus, the escaping of problem texts, no network and axe-core at AA.
//
// node practice_page_test.mjs QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { axeSource, check, guardNetwork, launch, same } from "./browser.mjs";

const [publish, sampleSets, work] = process.argv.slice(2);
mkdirSync(work, { recursive: true });
const setPath = join(work, "practice.qvl");
const answersPath = join(work, "practice.json");
const pagePath = join(work, "practice.html");

const made = spawnSync("python3", [sampleSets, "practice", "8", setPath, answersPath, "--errors"]);
check(made.status === 0, `sample_sets.py failed: ${made.stderr}`);
const expected = JSON.parse(readFileSync(answersPath, "utf8"));

// The command leaves the error problems out and names each of them.
// The notices read below are the command line's English.
const run = spawnSync(publish, ["page", setPath, "-o", pagePath], {
  encoding: "utf8",
  env: { ...process.env, LC_ALL: "C.UTF-8" },
});
// Exit status 1: done, with problems left out (each named with the reason).
same(run.status, expected.leftOut.length > 0 ? 1 : 0, "exit status of page");
const named = [...run.stderr.matchAll(/^(.*):(\d+): error: .* \(not written\)$/gm)].map((m) => [m[1], Number(m[2])]);
same(named, expected.leftOut.map((n) => [setPath, n]), "problems named as left out");

const byNumber = new Map(expected.problems.map((p) => [p.number, p]));
const generated = expected.problems.filter((p) => p.choices.some((c) => /w\d+x\d/.test(c)));
const ambiguous = expected.problems.find((p) => p.choices.includes("very"));
const special = expected.problems.find((p) => p.choices.some((c) => c.includes("</script>")));

const browser = await launch();
const pageUrl = pathToFileURL(pagePath).href;
try {
  const context = await browser.newContext({ hasTouch: true });
  const stopped = await guardNetwork(context, pageUrl);
  const page = await context.newPage();
  const dialogs = [];
  page.on("dialog", (dialog) => { dialogs.push(dialog.message()); dialog.dismiss(); });
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  await page.goto(pageUrl);

  const section = (n) => page.locator(`#p${n}`);
  const choice = (n, text) => section(n).locator(".choices").getByRole("button", { name: text, exact: true }).first();
  const placed = (n, text) => section(n).locator(".answer").getByRole("button", { name: text, exact: true }).first();
  const tool = (n, action) => section(n).locator(`[data-action="${action}"]`);
  const answerLine = (n) => section(n).locator(".answer button").evaluateAll(
    (buttons) => buttons.map((b) => b.firstChild.textContent));
  const result = (n) => section(n).locator(".result").textContent();
  const score = () => page.locator("#score-value").textContent();
  const announced = () => page.locator("#announce").textContent();
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return { problem: e.closest(".problem")?.id, slot: e.dataset.slot ?? null,
      action: e.dataset.action ?? null, inPool: !!e.closest(".choices"), inLine: !!e.closest(".answer") };
  });

  // Only the published problems are on the page, in file order.
  const sections = await page.locator("section.problem").evaluateAll((s) => s.map((e) => e.id));
  same(sections, expected.problems.map((p) => `p${p.number}`), "problems on the page");
  for (const p of expected.problems) {
    same(await section(p.number).locator(".choices button").evaluateAll((b) => b.map((e) => e.textContent)),
      p.choices, `stored choices of ${p.number}`);
    same(await section(p.number).locator(".japanese").textContent(), p.japanese, `Japanese of ${p.number}`);
  }
  same(await page.locator("html").getAttribute("lang"), "ja", "page language");
  same(await section(1).locator(".japanese").getAttribute("lang"), "ja", "Japanese sentence language");

  // axe on the untouched page.
  await page.evaluate(axeSource());
  const axe = async (when) => {
    const report = await page.evaluate(() => window.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] } }));
    const found = report.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
    same(found, [], `axe violations (${when})`);
  };
  await axe("fresh page");

  let solved = 0;
  const total = expected.problems.length;

  // 1. By clicks only.
  const byClicks = generated[0];
  for (const [i, text] of byClicks.answer.entries()) {
    await choice(byClicks.number, text).click();
    check((await announced()).includes(`「${text}」を答えの ${i + 1} 番目`), `announced move of ${text}`);
  }
  same(await answerLine(byClicks.number), byClicks.answer, "answer line after clicks");
  // A placed choice goes back the same way, and comes again.
  await placed(byClicks.number, byClicks.answer[0]).click();
  check((await announced()).includes("選択肢に戻しました"), "announced the way back");
  same(await answerLine(byClicks.number), byClicks.answer.slice(1), "answer line after one back");
  await tool(byClicks.number, "undo").click();
  same(await answerLine(byClicks.number), byClicks.answer, "answer line after undo");
  await tool(byClicks.number, "check").click();
  same(await result(byClicks.number), "正解です。", "result of the clicked problem");
  same(await section(byClicks.number).locator(".answer button.right").count(), byClicks.answer.length, "all marked right");
  same(await score(), String(++solved), "score after clicks");

  // 2. By taps.
  const byTaps = generated[1];
  for (const text of byTaps.answer) await choice(byTaps.number, text).tap();
  await tool(byTaps.number, "check").tap();
  same(await result(byTaps.number), "正解です。", "result of the tapped problem");
  same(await score(), String(++solved), "score after taps");

  // 3. By keyboard only: Tab to each wanted choice, Enter or Space on it.
  // The ambiguous problem in the order that is not its stored one.
  const tabTo = async (want) => {
    for (let i = 0; i < 400; ++i) {
      const f = await focused();
      if (want(f)) return f;
      await page.keyboard.press("Tab");
    }
    throw new Error("Tab never reached the wanted button");
  };
  const n = ambiguous.number;
  const slotsByKeys = [2, 3, 1, 0];  // is, the second very, the first very, cold
  await page.keyboard.press("Escape");
  for (const [i, slot] of slotsByKeys.entries()) {
    await tabTo((f) => f.problem === `p${n}` && f.inPool && f.slot === String(slot));
    await page.keyboard.press(i % 2 ? "Space" : "Enter");
    const f = await focused();
    check(f.problem === `p${n}` && (f.inPool || f.action === "check"),
      `focus after a keyboard move stays in the problem's choices: ${JSON.stringify(f)}`);
  }
  check((await focused()).action === "check", "focus goes to Check once every choice is placed");
  same(await section(n).locator(".answer button").evaluateAll((b) => b.map((e) => e.dataset.slot)),
    ["2", "3", "1", "0"], "keyboard order");
  await page.keyboard.press("Enter");
  same(await result(n), "正解です。", "the ambiguous problem accepts its other order");
  check((await announced()).includes(`得点 ${solved + 1} / ${total}`), "the score is announced");
  same(await score(), String(++solved), "score after keyboard");
  // A placed choice goes back with the keyboard too; focus stays on the line.
  await tabTo((f) => f.problem === `p${n}` && f.inLine && f.slot === "3");
  await page.keyboard.press("Enter");
  const back = await focused();
  check(back.problem === `p${n}` && back.inLine, `focus after the way back: ${JSON.stringify(back)}`);
  same(await section(n).locator(".choices button").evaluateAll((b) => b.map((e) => e.dataset.slot)),
    ["3"], "the choice is back in the pool");

  // 4. Wrong on purpose, on the problem whose texts need escaping.
  const w = special.number;
  for (const text of special.choices) await choice(w, text).click();
  await tool(w, "check").click();
  const right = special.choices.map((c, i) => c === special.answer[i]);
  same(await section(w).locator(".answer button").evaluateAll((b) => b.map((e) => e.classList.contains("right"))),
    right, "positions marked right");
  const rightPositions = right.flatMap((r, i) => (r ? [i + 1] : []));
  same(await result(w), `違います。正しい位置: ${rightPositions.join("、")} 番目。`, "result of the wrong answer");
  check((await announced()).includes("違います"), "the wrong answer is announced");
  same(await score(), String(solved), "a wrong answer scores nothing");
  // Hint sends the wrong choices back and places the next right one.
  await tool(w, "hint").click();
  same(await answerLine(w), special.answer.slice(0, 1), "answer line after the hint");
  check((await result(w)).startsWith(`ヒント: 1 番目は「${special.answer[0]}」です。`), "hint text");
  await tool(w, "undo").click();
  same(await answerLine(w), special.choices, "undo takes the hint back");
  await tool(w, "restart").click();
  same(await answerLine(w), [], "restart empties the line");
  check((await focused()).inPool, "focus after restart is on the first choice");
  await tool(w, "show").click();
  same(await answerLine(w), special.answer, "show answer places the right order");
  same(await result(w), `答え: He wrote <b>Tom</b> </script><script>alert(1)</script> & "quotes".`, "the answer text");
  await tool(w, "check").click();
  same(await result(w), "正解です。", "the shown answer is right");
  same(await score(), String(solved), "a shown answer scores nothing");
  // Its texts stayed text: no script of theirs ran or was made.
  same(await page.locator("script").count(), 2, "script elements on the page");
  same(dialogs, [], "dialogs opened");

  // 5. The rest by clicks; every generated problem counts.
  for (const p of generated.slice(2)) {
    for (const text of p.answer) await choice(p.number, text).click();
    await tool(p.number, "check").click();
    same(await result(p.number), "正解です。", `result of problem ${p.number}`);
    ++solved;
  }
  same(await score(), String(solved), "final score");
  same(solved, total - 1, "every problem but the shown one solved");
  await axe("after answers");

  // The print style sheet leaves the controls out.
  await page.emulateMedia({ media: "print" });
  same(await tool(byClicks.number, "check").evaluate((e) => getComputedStyle(e.parentElement).display), "none", "tools in print");
  await page.emulateMedia({ media: "screen" });

  await page.screenshot({ path: join(work, "practice.png"), fullPage: true });
  same(stopped, [], "requests the page made beyond its own file");
  same(problems, [], "script errors and blocked content");
  void byNumber;

  // Pieces of different texts that trade places: six right orders, more
  // than the page is given; it judges each answer from the texts, as the
  // check does.
  const tradingPath = join(work, "trading.qvl");
  const tradingPage = join(work, "trading.html");
  writeFileSync(tradingPath, ["Trading", "x", "We go go go go go go home.", "home", "go", "go go",
    "go go go", "", "", "", ".", "We", ""].join("\r\n"));
  same(spawnSync(publish, ["page", tradingPath, "-o", tradingPage]).status, 0, "exit status of the trading page");
  const tradingUrl = pathToFileURL(tradingPage).href;
  const other = await browser.newContext();
  const otherStopped = await guardNetwork(other, tradingUrl);
  const tp = await other.newPage();
  await tp.goto(tradingUrl);
  const t = tp.locator("#p1");
  const slotButton = (slot) => t.locator(`button[data-slot="${slot}"]`);
  const tradingLine = () => t.locator(".answer button").evaluateAll((b) => b.map((e) => e.dataset.slot));
  for (const slot of [3, 2, 1, 0]) await slotButton(slot).click();  // the last of the six orders
  await t.locator('[data-action="check"]').click();
  same(await t.locator(".result").textContent(), "正解です。", "an order the page was not given is right");
  await t.locator('[data-action="restart"]').click();
  for (const slot of [0, 1]) await slotButton(slot).click();  // home go
  await t.locator('[data-action="hint"]').click();
  same(await tradingLine(), ["1"], "the hint sends the wrong start back and places the first right choice");
  same(await t.locator(".result").textContent(), "ヒント: 1 番目は「go」です。違っていた 2 個を選択肢に戻しました。",
    "hint text on the trading problem");
  for (const slot of [3, 0, 2]) await slotButton(slot).click();  // go, go go go, home, go go
  await t.locator('[data-action="check"]').click();
  same(await t.locator(".answer button").evaluateAll((b) => b.map((e) => e.classList.contains("right"))),
    [true, true, false, false], "marks against the closest right order");
  same(otherStopped, [], "requests of the trading page");
  await other.close();
  // One-extra-word problems and a lower-case first word, as the check
  // judges them.
  const rulesSet = join(work, "rules.qvl");
  const rulesAnswers = join(work, "rules.json");
  const rulesPage = join(work, "rules.html");
  check(spawnSync("python3", [sampleSets, "rules", rulesSet, rulesAnswers]).status === 0, "sample_sets.py rules");
  same(spawnSync(publish, ["page", rulesSet, "-o", rulesPage]).status, 0, "exit status of the rules page");
  const rules = JSON.parse(readFileSync(rulesAnswers, "utf8")).problems;
  const rulesUrl = pathToFileURL(rulesPage).href;
  const third = await browser.newContext();
  const rulesStopped = await guardNetwork(third, rulesUrl);
  const rp = await third.newPage();
  const rulesErrors = [];
  rp.on("pageerror", (error) => rulesErrors.push(error.message));
  await rp.goto(rulesUrl);
  same(await rp.locator("text=文頭にくる語も小文字で示してあります").count(), 1, "the lower-case note, once");
  const at = (n) => rp.locator(`#p${n}`);
  const pick = (n, text) => at(n).locator(".choices").getByRole("button", { name: text, exact: true }).first();
  const act = (n, action) => at(n).locator(`[data-action="${action}"]`).click();
  const line = (n) => at(n).locator(".answer button").evaluateAll((b) => b.map((e) => e.firstChild.textContent));
  const said = (n) => at(n).locator(".result").textContent();
  const [extraOne, lower, extraTwo] = rules;
  // The extra choice stays among the choices; placed, the answer is wrong.
  same(await at(extraOne.number).locator(".choices button").evaluateAll((b) => b.map((e) => e.textContent)),
    extraOne.choices, "every choice of the one-extra-word problem is shown");
  for (const text of [...extraOne.answer.slice(0, 2), ...extraOne.extras]) await pick(extraOne.number, text).click();
  await act(extraOne.number, "check");
  same(await said(extraOne.number), "違います。正しい位置: 1、2 番目。", "the extra word placed is wrong");
  await act(extraOne.number, "restart");
  // The hint never places the extra one: three hints give the answer.
  for (let i = 0; i < extraOne.answer.length; ++i) await act(extraOne.number, "hint");
  same(await line(extraOne.number), extraOne.answer, "hints place the needed choices only");
  await act(extraOne.number, "hint");
  same(await said(extraOne.number), "全部正しく並んでいます。", "nothing left to hint");
  await act(extraOne.number, "restart");
  for (const text of extraOne.answer) await pick(extraOne.number, text).click();
  await act(extraOne.number, "check");
  same(await said(extraOne.number), "正解です。", "right with the extra left out");
  // Two extra choices: "答えを見る" places the answer and strikes them out.
  await act(extraTwo.number, "show");
  same(await line(extraTwo.number), extraTwo.answer, "the shown answer");
  same(await at(extraTwo.number).locator(".choices button.extra").evaluateAll((b) => b.map((e) => e.firstChild.textContent)),
    extraTwo.extras, "the extra choices struck out");
  same(await at(extraTwo.number).locator(".choices button.extra").first().evaluate((e) => getComputedStyle(e).textDecorationLine),
    "line-through", "struck out");
  same(await said(extraTwo.number), "答え: She studies English every day.（不要: 「study」「a」）", "the shown answer's text");
  // The first word in lower case is right; the answer shows the sentence as stored.
  for (const text of lower.answer) await pick(lower.number, text).click();
  await act(lower.number, "check");
  same(await said(lower.number), "正解です。", "a lower-case first word");
  same(await rp.locator("#score-value").textContent(), "2", "score of the rules page");
  await rp.evaluate(axeSource());
  const rulesAxe = await rp.evaluate(() => window.axe.run(document, {
    runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] } }));
  same(rulesAxe.violations.map((v) => v.id), [], "axe violations (rules page)");
  same(rulesStopped, [], "requests of the rules page");
  same(rulesErrors, [], "script errors of the rules page");
  await third.close();

  console.log(`practice page: ${total} problems, ${solved} solved by clicks, taps and keys; no network; axe clean`);
} finally {
  await browser.close();
}
