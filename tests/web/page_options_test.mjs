// The practice page's options and what it keeps in the browser, in a real
// browser: --shuffle deals every problem a wrong order that changes on each
// reload; the score and the answers survive a reload, "最初から" forgets
// them, "間違えた問題だけ" shows the problems to try again; --no-answer and
// --no-hints take their buttons away; axe-core at AA.
//
// node page_options_test.mjs QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR [SCREENSHOT.png]
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { axeSource, check, guardNetwork, launch, reloadWhenStored, same } from "./browser.mjs";

const [publish, sampleSets, work, screenshot] = process.argv.slice(2);
mkdirSync(work, { recursive: true });
const setPath = join(work, "options.qvl");
const answersPath = join(work, "options.json");
const made = spawnSync("python3", [sampleSets, "options", setPath, answersPath]);
check(made.status === 0, `sample_sets.py failed: ${made.stderr}`);
const expected = JSON.parse(readFileSync(answersPath, "utf8")).problems;
const byNumber = new Map(expected.map((p) => [p.number, p]));
const inOrder = expected.find((p) => p.choices.every((c, i) => c === p.answer[i]) && new Set(p.choices).size > 1);
const twoChoices = expected.find((p) => p.choices.length === 2 && p.choices[0] !== p.choices[1]);
const allEqual = expected.find((p) => p.choices.length === 2 && p.choices[0] === p.choices[1]);

// The check's rule, written again: the pieces joined with a blank (none
// before . , ? ! ; :) give the sentence.
function rebuilds(p, texts) {
  let sentence = "";
  for (const piece of [p.start, ...texts, p.end].map((t) => t.trim()).filter((t) => t !== "")) {
    sentence += sentence === "" || ".,?!;:".includes(piece[0]) ? piece : " " + piece;
  }
  return sentence === p.english;
}

// Whether choices in this order read as an answer, the extra choices of a
// one-extra-word problem passed over wherever they stand.
function readsRight(p, texts, leave = p.leaveOut) {
  if (leave === 0) return rebuilds(p, texts);
  return texts.some((_, i) => readsRight(p, [...texts.slice(0, i), ...texts.slice(i + 1)], leave - 1));
}

function writePage(name, ...options) {
  const pagePath = join(work, `${name}.html`);
  // The notices read below are the command line's English.
  const run = spawnSync(publish, ["page", setPath, "-o", pagePath, ...options], {
    encoding: "utf8",
    env: { ...process.env, LC_ALL: "C.UTF-8" },
  });
  return { pagePath, url: pathToFileURL(pagePath).href, run };
}

// The warnings the command gives: with --shuffle the problem stored in the
// answer order no longer gives it away; the one no order can make wrong
// (which the check takes for merely ambiguous) is named.
const plain = writePage("plain");
const shuffledPage = writePage("shuffled", "--shuffle");
same(plain.run.status, 0, "exit status of page");
same(shuffledPage.run.status, 0, "exit status of page --shuffle");
const unshuffled = (run) => [...run.stderr.matchAll(/:(\d+): warning: \[unshuffled\] (.*)$/gm)]
  .map((m) => [Number(m[1]), m[2]]);
same(unshuffled(plain.run).map(([n]) => n), [inOrder.number], "unshuffled warnings without --shuffle");
same(unshuffled(shuffledPage.run), [[allEqual.number,
  "Every order of the choices is right (written as they stand, so that it gives the answer away)"]],
"unshuffled warnings with --shuffle");

// Another set, and the same set with other options, for the stores.
const otherSet = join(work, "other.qvl");
check(spawnSync("python3", [sampleSets, "demo", otherSet]).status === 0, "the other set");
const otherPage = join(work, "other.html");
check(spawnSync(publish, ["page", otherSet, "-o", otherPage]).status === 0, "the other page");
const others = [pathToFileURL(otherPage).href, writePage("other-options", "--no-hints").url];

const browser = await launch();
try {
  const context = await browser.newContext();
  const stopped = await guardNetwork(context, [shuffledPage.url, plain.url, ...others]);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  const dialogs = [];
  let acceptDialog = false;
  page.on("dialog", (dialog) => {
    dialogs.push(dialog.message());
    return acceptDialog ? dialog.accept() : dialog.dismiss();
  });
  await page.goto(shuffledPage.url);

  const section = (n) => page.locator(`#p${n}`);
  const pool = (n) => section(n).locator(".choices button").evaluateAll((b) => b.map((e) => e.textContent));
  const choice = (n, text) => section(n).locator(".choices").getByRole("button", { name: text, exact: true }).first();
  const tool = (n, action) => section(n).locator(`[data-action="${action}"]`);
  const result = (n) => section(n).locator(".result").textContent();
  const answerLine = (n) => section(n).locator(".answer button").evaluateAll(
    (buttons) => buttons.map((b) => b.firstChild.textContent));
  const score = () => page.locator("#score-value").textContent();
  const visible = () => page.locator("section.problem").evaluateAll(
    (s) => s.filter((e) => !e.hidden).map((e) => Number(e.id.slice(1))));
  const onlyWrong = page.getByRole("button", { name: "間違えた問題だけ" });
  const startOver = page.getByRole("button", { name: "最初から" });
  const answer = async (n, texts) => {
    for (const text of texts) await choice(n, text).click();
    await tool(n, "check").click();
  };
  const axe = async (when) => {
    await page.evaluate(axeSource());
    const report = await page.evaluate(() => window.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] } }));
    same(report.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`), [],
      `axe violations (${when})`);
  };

  // --shuffle: never a right order, and another one on every reload where
  // another wrong one exists; the problem every order of which is right
  // keeps its stored order.
  let before = null;
  for (let opening = 0; opening < 4; ++opening) {
    if (opening > 0) await reloadWhenStored(page);
    const dealt = new Map();
    for (const p of expected) {
      const texts = await pool(p.number);
      same([...texts].sort(), [...p.choices].sort(), `choices of ${p.number}, opening ${opening}`);
      if (p === allEqual) {
        same(texts, p.choices, "the problem no order can make wrong keeps its stored order");
        continue;
      }
      check(!readsRight(p, texts), `problem ${p.number} dealt in a right order: ${texts.join(" / ")}`);
      if (before && p !== twoChoices)
        check(texts.join("/") !== before.get(p.number).join("/"),
          `problem ${p.number} dealt as last time: ${texts.join(" / ")}`);
      dealt.set(p.number, texts);
    }
    if (before) same(dealt.get(twoChoices.number), before.get(twoChoices.number), "the one wrong order of two choices");
    before = dealt;
  }
  // Without the option the page shows the stored order, as it always has.
  const plainTab = await context.newPage();
  await plainTab.goto(plain.url);
  for (const p of expected)
    same(await plainTab.locator(`#p${p.number} .choices button`).evaluateAll((b) => b.map((e) => e.textContent)),
      p.choices, `stored order of ${p.number} without --shuffle`);
  same(await plainTab.locator(".tools").first().locator("button").evaluateAll((b) => b.map((e) => e.textContent)),
    ["答え合わせ", "ヒント", "一つ戻す", "やり直し", "答えを見る"], "tools of the page without options");
  await plainTab.close();

  // The score and the answers kept across a reload.
  const [right, wrong, shown, untouched] = [1, 2, 3, 4].map((n) => byNumber.get(n));
  await answer(right.number, right.answer);
  same(await result(right.number), "正解です。", "the right answer");
  await answer(wrong.number, [...wrong.answer].reverse());
  check((await result(wrong.number)).startsWith("違います"), "the wrong answer is wrong");
  await tool(shown.number, "show").click();
  same(await score(), "1", "score before the reload");
  await reloadWhenStored(page);
  same(await score(), "1", "score after the reload");
  same(await result(right.number), "正解です。", "the right answer after the reload");
  same(await answerLine(right.number), right.answer, "the right answer's order after the reload");
  same(await section(right.number).locator(".answer button.right").count(), right.answer.length, "marks after the reload");
  same(await result(wrong.number), "前回の答えは違っていました。", "the wrong answer after the reload");
  same(await answerLine(wrong.number), [], "the wrong answer's line after the reload");
  same(await result(shown.number), "答え: " + shown.english, "the shown answer after the reload");
  same(await answerLine(shown.number), shown.answer, "the shown answer's order after the reload");
  same(await result(untouched.number), "", "an untouched problem after the reload");
  same(await page.locator("#announce").textContent(), "", "nothing announced while the page puts things back");
  // A shown answer checked right still scores nothing, after a reload too.
  await tool(shown.number, "check").click();
  same(await score(), "1", "a shown answer scores nothing");

  // "間違えた問題だけ": the wrong and the shown problem, each to try again.
  same(await onlyWrong.getAttribute("aria-pressed"), "false", "the toggle starts off");
  await onlyWrong.click();
  same(await visible(), [wrong.number, shown.number], "problems shown again");
  same(await onlyWrong.getAttribute("aria-pressed"), "true", "the toggle is on");
  same(await page.locator(".set-status").textContent(), "間違えた問題だけを表示しています（2 問）。", "the status line");
  same(await answerLine(shown.number), [], "the shown problem starts empty");
  same(await result(wrong.number), "", "the wrong problem starts afresh");
  await axe("only the wrong problems");
  await answer(wrong.number, wrong.answer);
  await answer(shown.number, shown.answer);
  same(await score(), "3", "problems tried again score when right");
  await reloadWhenStored(page);
  same(await visible(), [wrong.number, shown.number], "problems shown again after a reload");
  same(await score(), "3", "score in that view after a reload");
  await onlyWrong.click();
  same(await visible(), expected.map((p) => p.number), "every problem once the toggle is off");
  await onlyWrong.click();
  same(await visible(), expected.map((p) => p.number), "nothing to try again: every problem stays");
  same(await page.locator(".set-status").textContent(), "間違えた問題はありません。", "nothing to try again");
  same(await onlyWrong.getAttribute("aria-pressed"), "false", "the toggle stays off");

  // Another set in the same browser has a store of its own, and so has the
  // same set's page with other options; neither touches this one's.
  for (const url of others) {
    const other = await context.newPage();
    await other.goto(url);
    same(await other.locator("#score-value").textContent(), "0", `another page keeps its own score (${url})`);
    await other.locator("#p1 .choices button").first().click();
    await other.locator('#p1 [data-action="show"]').click();
    await other.close();
  }
  await reloadWhenStored(page);
  same(await score(), "3", "this page's score after the others were used");

  // "最初から": asks first; dismissed, nothing changes; accepted, the score
  // and answers go, also after a reload.
  await startOver.click();
  same(dialogs, ["得点と答えの記録を消して、最初からやり直しますか？"], "最初から asks first");
  same(await score(), "3", "a dismissed 最初から changes nothing");
  acceptDialog = true;
  await startOver.click();
  same(await score(), "0", "score after 最初から");
  same(await answerLine(right.number), [], "answers after 最初から");
  same(await result(right.number), "", "results after 最初から");
  for (const p of expected)
    if (p !== allEqual) check(!rebuilds(p, await pool(p.number)), `problem ${p.number} dealt anew in a wrong order`);
  await reloadWhenStored(page);
  same(await score(), "0", "score after 最初から and a reload");
  same(await result(wrong.number), "", "no answer kept after 最初から");
  await onlyWrong.click();
  same(await visible(), expected.map((p) => p.number), "nothing to try again after 最初から");

  // For the guide: the page as a learner sees it after some answers.
  if (screenshot) {
    await reloadWhenStored(page);
    await answer(right.number, right.answer);
    await answer(wrong.number, [...wrong.answer].reverse());
    for (const text of shown.answer.slice(0, 2)) await choice(shown.number, text).click();
    await page.setViewportSize({ width: 900, height: 1150 });
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: screenshot });
  }
  same(stopped, [], "requests the page made beyond its own file");
  same(errors, [], "script errors and blocked content");
  await context.close();

  // Every answer the page judges wrong is kept as wrong, however many
  // choices it placed: the needed ones and an extra word, too few, or a
  // wrong order with the extra word left out. A check with nothing placed
  // keeps nothing.
  {
    const rulesSet = join(work, "rules.qvl");
    const rulesAnswers = join(work, "rules.json");
    const rulesPage = join(work, "rules.html");
    check(spawnSync("python3", [sampleSets, "rules", rulesSet, rulesAnswers]).status === 0, "sample_sets.py rules");
    same(spawnSync(publish, ["page", rulesSet, "-o", rulesPage]).status, 0, "exit status of the rules page");
    const [extraOne, lower, extraTwo, plainOne] = JSON.parse(readFileSync(rulesAnswers, "utf8")).problems;
    const url = pathToFileURL(rulesPage).href;
    const rulesContext = await browser.newContext();
    const rulesStopped = await guardNetwork(rulesContext, url);
    const tab = await rulesContext.newPage();
    await tab.goto(url);
    const at = (n) => tab.locator(`#p${n}`);
    const said = (n) => at(n).locator(".result").textContent();
    const cases = [
      // problem, choices placed, what the page says at once
      [extraOne, [...extraOne.answer, ...extraOne.extras], "違います。"],
      [extraTwo, extraTwo.answer.slice(0, 2), "まだ全部並べていません（2 / 3）。"],
      [plainOne, [...plainOne.answer].reverse(), "違います。"],
    ];
    for (const [p, texts, first] of cases) {
      for (const text of texts)
        await at(p.number).locator(".choices").getByRole("button", { name: text, exact: true }).first().click();
      await at(p.number).locator('[data-action="check"]').click();
      check((await said(p.number)).startsWith(first), `problem ${p.number} judged: ${await said(p.number)}`);
    }
    await at(lower.number).locator('[data-action="check"]').click();
    await reloadWhenStored(tab);
    for (const [p] of cases)
      same(await said(p.number), "前回の答えは違っていました。", `problem ${p.number} kept as wrong after a reload`);
    same(await said(lower.number), "", "a check with nothing placed keeps nothing");
    await tab.getByRole("button", { name: "間違えた問題だけ" }).click();
    same(await tab.locator("section.problem").evaluateAll((all) => all.filter((e) => !e.hidden).map((e) => Number(e.id.slice(1)))),
      cases.map(([p]) => p.number), "the problems to try again");
    same(rulesStopped, [], "requests of the rules page");
    await rulesContext.close();
  }

  // --no-answer and --no-hints take their buttons away, and only those.
  const tools = async (...options) => {
    const { url, run } = writePage(`tools${options.join("")}`, ...options);
    same(run.status, 0, `exit status of page ${options.join(" ")}`);
    const tab = await (await browser.newContext()).newPage();
    await tab.goto(url);
    const found = await tab.locator(".tools").evaluateAll(
      (all) => [...new Set(all.map((t) => [...t.querySelectorAll("button")].map((b) => b.textContent).join(" ")))]);
    await tab.context().close();
    return found;
  };
  same(await tools("--no-answer"), ["答え合わせ ヒント 一つ戻す やり直し"], "tools with --no-answer");
  same(await tools("--no-hints"), ["答え合わせ 一つ戻す やり直し 答えを見る"], "tools with --no-hints");
  same(await tools("--no-answer", "--no-hints"), ["答え合わせ 一つ戻す やり直し"], "tools with both");
  console.log(`page options: ${expected.length} problems shuffled over four openings; progress kept, ` +
    "tried again and cleared; tools left out; axe clean");
} finally {
  await browser.close();
}
