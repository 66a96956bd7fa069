// The results a learner hands back, from a page opened as a file in
// chromium: 組・番・名前 entered once and kept for the next set, problems
// answered right, wrong, with a hint, with the answer shown and with one
// extra word, a reload, then "結果を保存" caught as a download. The file is
// checked against the results format, every statement against Learning
// Locker's xAPI validator, and the results code against a second
// implementation (python's zlib and base64); the events the SCORM bridge
// listens to, axe-core at AA, and no request beyond the page's own file.
//
// node results_page_test.mjs QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR [NAME.png SAVE.png]
// (given, the guide's pictures of the name entry and of the results saved)
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { createRequire } from "node:module";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { axeSource, check, guardNetwork, launch, reloadWhenStored, same } from "./browser.mjs";

const require = createRequire(import.meta.url);
const validate = require("@learninglocker/xapi-validation").default;

const [publish, sampleSets, work, nameShot, saveShot] = process.argv.slice(2);
mkdirSync(work, { recursive: true });

function makeSet(kind, name) {
  const setPath = join(work, name + ".qvl");
  const answers = join(work, name + ".json");
  const made = spawnSync("python3", [sampleSets, kind, setPath, answers]);
  check(made.status === 0, `sample_sets.py ${kind} failed: ${made.stderr}`);
  return setPath;
}

function writePage(setPath) {
  const pagePath = setPath.replace(/\.qvl$/, ".html");
  const run = spawnSync(publish, ["page", setPath, "-o", pagePath], { encoding: "utf8" });
  // Exit status 1: written, with a problem left out (the small set has one).
  check(run.status === 0 || run.status === 1, `page ${setPath}: exit ${run.status}: ${run.stderr}`);
  return pagePath;
}

const sha256 = (path) => createHash("sha256").update(readFileSync(path)).digest("hex");
const pageData = (pagePath) => JSON.parse(
  readFileSync(pagePath, "utf8").match(/<script type="application\/json" id="set-data">(.*?)<\/script>/s)[1]);

// The set's identity is the hash of its bytes exactly: also of a file
// without a final line break, and of one whose last line ends in CR alone.
const rulesSet = makeSet("rules", "rules");
const rulesPage = writePage(rulesSet);
same(pageData(rulesPage).sha256, sha256(rulesSet), "hash of the set on its page");
for (const [name, cut] of [["no-final-break", 2], ["final-cr", 1]]) {
  const bytes = readFileSync(rulesSet);
  const path = join(work, name + ".qvl");
  writeFileSync(path, bytes.subarray(0, bytes.length - cut));
  same(pageData(writePage(path)).sha256, sha256(path), `hash of the set (${name})`);
  check(sha256(path) !== sha256(rulesSet), `${name}: the cut file hashes as the whole one`);
}
const otherPage = writePage(makeSet("small", "small-set"));

// Every statement valid for xAPI, and none with an address or a secret.
function validStatements(file, what) {
  for (const [i, statement] of file.statements.entries()) {
    const warnings = validate(statement);
    same(warnings.map((w) => `${w.path.join(".")}: ${w.message}`), [], `${what}: xAPI validator on statement ${i}`);
    same(statement.version, "1.0.3", `${what}: statement ${i} version`);
  }
  const text = JSON.stringify(file);
  for (const banned of ["mbox", "mbox_sha1sum", "openid", "@"])
    check(!text.includes(banned), `${what}: the results hold "${banned}"`);
}

// The results code made again from the file by python: zlib's CRC-32 and
// base64, not the page's own.
function codeByPython(file) {
  const script = String.raw`
import base64, json, sys, zlib
f = json.load(sys.stdin)
clean = lambda s: s.replace("\t", " ").replace("\r", " ").replace("\n", " ")
lines = ["\t".join([f["set"]["sha256"][:16], clean(f["learner"]["class"]), clean(f["learner"]["number"]),
                    clean(f["learner"]["name"]), f["attempt"], f["saved"]])]
def seconds(d):
    return float(d[2:-1])
for s in f["statements"]:
    if not s["verb"]["id"].endswith("/answered"):
        continue
    r = s["result"]
    n = s["object"]["id"].rsplit(":problem:", 1)[1]
    lines.append("\t".join([n, ",".join(r["response"].split("[,]")), "1" if r["success"] else "0",
                            str(r["extensions"]["urn:quorvel:xapi:tries"]), str(r["extensions"]["urn:quorvel:xapi:hints"]),
                            str(int(seconds(r["duration"]) + 0.5))]))
t = "\n".join(lines).encode("utf-8")
print("QV1-" + base64.urlsafe_b64encode(t).decode().rstrip("=") + "-%08x" % zlib.crc32(t))
`;
  const run = spawnSync("python3", ["-c", script], { input: JSON.stringify(file), encoding: "utf8" });
  check(run.status === 0, `python failed: ${run.stderr}`);
  return run.stdout.trim();
}

// What python reads back from a code: its text, once its checksum holds.
function decodeByPython(code) {
  const script = String.raw`
import base64, sys, zlib
code = sys.stdin.read().strip()
body, crc = code[4:].rsplit("-", 1)
t = base64.urlsafe_b64decode(body + "=" * (-len(body) % 4))
print("ok" if "%08x" % zlib.crc32(t) == crc else "bad")
`;
  return spawnSync("python3", ["-c", script], { input: code, encoding: "utf8" }).stdout.trim();
}

const browser = await launch();
try {
  const context = await browser.newContext({ acceptDownloads: true });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  const pageUrl = pathToFileURL(rulesPage).href;
  const stopped = await guardNetwork(context, [pageUrl, pathToFileURL(otherPage).href]);
  // Every event the page dispatches for the SCORM bridge, kept across reloads.
  await context.addInitScript(() => {
    const kept = JSON.parse(sessionStorage.getItem("events") || "[]");
    window.quorvelEvents = kept;
    for (const type of ["quorvel-answer", "quorvel-progress"])
      document.addEventListener(type, (event) => {
        kept.push({ type, detail: event.detail });
        sessionStorage.setItem("events", JSON.stringify(kept));
      });
  });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  await page.goto(pageUrl);

  const axe = async (when) => {
    await page.evaluate(axeSource());
    const report = await page.evaluate(() => window.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] } }));
    same(report.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`), [],
      `axe violations (${when})`);
  };
  const section = (n) => page.locator(`#p${n}`);
  const choice = (n, text) => section(n).locator(".choices").getByRole("button", { name: text, exact: true });
  const tool = (n, action) => section(n).locator(`[data-action="${action}"]`);
  const place = async (n, texts) => { for (const text of texts) await choice(n, text).click(); };
  const events = () => page.evaluate(() => window.quorvelEvents);

  // The page asks for 組・番・名前 at the start; nothing is filled in yet.
  check(await page.getByRole("textbox", { name: "組", exact: true }).isVisible(), "the 組 field is not shown");
  await axe("name entry");
  await page.getByRole("textbox", { name: "組", exact: true }).fill("2");
  await page.getByRole("textbox", { name: "番", exact: true }).fill("15");
  // A TAB pasted into the name becomes a blank.
  await page.getByRole("textbox", { name: "名前", exact: true }).fill("山田\t花子");
  if (nameShot) {
    await page.setViewportSize({ width: 900, height: 420 });
    await page.screenshot({ path: nameShot });
    await page.setViewportSize({ width: 1280, height: 720 });
  }
  await page.getByRole("button", { name: "決定" }).click();
  same(await page.locator(".learner-summary").evaluate((e) => e.firstChild.textContent),
    "2 組　15 番　山田 花子", "what the page says of the learner");

  const initial = (await events()).filter((e) => e.type === "quorvel-progress");
  same(initial.at(-1).detail, { raw: 0, max: 4, answered: 0, complete: false, seconds: 0 }, "progress at the start");

  // 1 (one extra word): right at the first check, the extra word unplaced.
  await place(1, ["go", "to school", "every morning"]);
  await tool(1, "check").click();
  // 2: wrong, then started again with a hint, then right.
  await place(2, ["is", "this", "my pen"]);
  await tool(2, "check").click();
  await tool(2, "restart").click();
  await tool(2, "hint").click();
  await place(2, ["is", "my pen"]);
  await tool(2, "check").click();
  // 3 (two extra words): the answer shown first, then checked.
  await tool(3, "show").click();
  await tool(3, "check").click();
  // 4: not touched.

  const answers = (await events()).filter((e) => e.type === "quorvel-answer").map((e) => e.detail);
  same(answers.map((a) => [a.number, a.position, a.response, a.success, a.firstSuccess, a.tries, a.hints, a.shown]), [
    [1, 1, ["2", "4", "1"], true, true, 1, 0, false],
    [2, 2, ["3", "2", "1"], false, false, 1, 0, false],
    [2, 2, ["2", "3", "1"], true, false, 2, 1, false],
    [3, 3, ["4", "3", "1"], true, false, 1, 0, true],
  ], "the answer events");
  same(answers[0].choices, [{ id: "1", text: "every morning" }, { id: "2", text: "go" }, { id: "3", text: "the" },
    { id: "4", text: "to school" }], "the choices of problem 1 in its event");
  same(answers[0].correct, [["2", "4", "1"]], "the right orders of problem 1 in its event");
  check(answers.every((a) => typeof a.seconds === "number" && a.seconds >= 0), "seconds in the answer events");
  same((await events()).filter((e) => e.type === "quorvel-progress").at(-1).detail.raw, 1, "raw score after the checks");
  await axe("answered");

  // A reload keeps the record and the learner.
  await reloadWhenStored(page);
  const afterReload = (await events()).filter((e) => e.type === "quorvel-progress").at(-1).detail;
  same([afterReload.raw, afterReload.max, afterReload.answered, afterReload.complete], [1, 4, 3, false],
    "progress reported after the reload");
  check(await page.locator(".learner-summary").isVisible(), "the learner is asked again after a reload");

  const downloading = page.waitForEvent("download");
  await page.getByRole("button", { name: "結果を保存" }).click();
  const download = await downloading;
  same(download.suggestedFilename(), "不要語と小文字の文頭-2-15-山田 花子.json", "name of the results file");
  const savedPath = join(work, "results.json");
  await download.saveAs(savedPath);
  const file = JSON.parse(readFileSync(savedPath, "utf8"));

  same([file.format, file.version], ["quorvel-results", 1], "format and version");
  same(file.set, { sha256: sha256(rulesSet), title: "不要語と小文字の文頭", problems: 4 }, "the set");
  same(file.learner, { class: "2", number: "15", name: "山田 花子" }, "the learner");
  check(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/.test(file.attempt), "attempt is a UUID v4");
  check(!Number.isNaN(Date.parse(file.saved)) && file.saved.endsWith("Z"), "saved time");
  validStatements(file, "results");

  const setId = `urn:quorvel:set:${file.set.sha256}`;
  same(file.statements.map((s) => s.verb.id.split("/").at(-1)), ["attempted", "answered", "answered", "answered", "completed"],
    "the statements' verbs");
  for (const s of file.statements) {
    same(s.actor, { objectType: "Agent", name: "山田 花子", account: { homePage: "urn:quorvel:learner", name: "2-15" } }, "actor");
    same(s.context.registration, file.attempt, "registration");
    same(s.context.contextActivities.grouping[0].id, `urn:quorvel:attempt:${file.attempt}`, "the profile's grouping id");
  }
  same([file.statements[0].object.id, file.statements[0].object.definition.type],
    [setId, "http://adlnet.gov/expapi/activities/assessment"], "attempted's object");
  const answered = file.statements.filter((s) => s.verb.id.endsWith("/answered"));
  same(answered.map((s) => [s.object.id, s.result.response, s.result.success, s.result.extensions]), [
    [`${setId}:problem:1`, "2[,]4[,]1", true, { "urn:quorvel:xapi:tries": 1, "urn:quorvel:xapi:hints": 0, "urn:quorvel:xapi:shown": false }],
    [`${setId}:problem:2`, "3[,]2[,]1", false, { "urn:quorvel:xapi:tries": 2, "urn:quorvel:xapi:hints": 1, "urn:quorvel:xapi:shown": false }],
    [`${setId}:problem:3`, "4[,]3[,]1", false, { "urn:quorvel:xapi:tries": 1, "urn:quorvel:xapi:hints": 0, "urn:quorvel:xapi:shown": true }],
  ], "the answered statements");
  for (const [i, s] of answered.entries()) {
    const d = s.object.definition;
    same([d.type, d.interactionType], ["http://adlnet.gov/expapi/activities/cmi.interaction", "sequencing"], "interaction");
    same(s.context.contextActivities.parent.map((a) => a.id), [setId], "parent of an answer");
    same(s.context.extensions["urn:quorvel:xapi:position"], i + 1, "position of an answer");
    check(/^PT\d+(\.\d)?S$/.test(s.result.duration), `duration ${s.result.duration}`);
  }
  same(answered.map((s) => s.object.definition.correctResponsesPattern), [["2[,]4[,]1"], ["2[,]3[,]1"], ["4[,]3[,]1"]],
    "every accepted order");
  same(answered[2].object.definition.choices.map((c) => c.description.en), ["every day", "study", "English", "studies", "a"],
    "the choices of problem 3");
  const completed = file.statements.at(-1);
  same([completed.object.id, completed.result.score, completed.result.completion],
    [setId, { raw: 1, min: 0, max: 4, scaled: 0.25 }, false], "completed");

  // The code shown is the file's, made again by python to the character.
  const code = await page.getByRole("textbox", { name: "結果コード" }).inputValue();
  same(code, codeByPython(file), "the results code");
  same(decodeByPython(code), "ok", "the code's checksum in python");
  const broken = code.replace(/-([0-9a-f]{8})$/, (_, crc) => "-" + (crc[0] === "0" ? "1" : "0") + crc.slice(1));
  same(decodeByPython(broken), "bad", "a broken code's checksum in python");

  if (saveShot) {
    await page.setViewportSize({ width: 900, height: 520 });
    await page.locator("#results").scrollIntoViewIfNeeded();
    await page.evaluate(() => window.scrollBy(0, 120));
    await page.screenshot({ path: saveShot });
  }
  // The copy button puts the code itself on the clipboard.
  await page.getByRole("button", { name: "結果コードをコピー" }).click();
  await page.locator(".results-status").filter({ hasText: "コピー" }).waitFor();
  same(await page.locator(".results-status").textContent(), "結果コードをコピーしました。", "what the copy button says");
  same(await page.evaluate(() => navigator.clipboard.readText()), code, "the code on the clipboard");
  await axe("results saved");

  // Another set in the same browser knows the learner already.
  const other = await context.newPage();
  await other.goto(pathToFileURL(otherPage).href);
  same(await other.locator(".learner-summary").evaluate((e) => e.firstChild.textContent),
    "2 組　15 番　山田 花子", "the learner on another set's page");
  await other.close();

  same(problems, [], "script errors and policy reports");
  same(stopped, [], "requests the page made beyond its own file");
  await context.close();

  // A learner who gives no name: the statements stay valid.
  const anonymous = await browser.newContext({ acceptDownloads: true });
  const anonymousStopped = await guardNetwork(anonymous, pageUrl);
  const second = await anonymous.newPage();
  await second.goto(pageUrl);
  await second.getByRole("button", { name: "入れずに始める" }).click();
  await second.locator("#p4 .choices").getByRole("button", { name: "I", exact: true }).click();
  await second.locator("#p4 .choices").getByRole("button", { name: "open", exact: true }).click();
  await second.locator("#p4 .choices").getByRole("button", { name: "the window", exact: true }).click();
  await second.locator('#p4 [data-action="check"]').click();
  const secondDownload = second.waitForEvent("download");
  await second.getByRole("button", { name: "結果を保存" }).click();
  const anonymousPath = join(work, "anonymous.json");
  await (await secondDownload).saveAs(anonymousPath);
  const anonymousFile = JSON.parse(readFileSync(anonymousPath, "utf8"));
  same(anonymousFile.learner, { class: "", number: "", name: "" }, "the learner left out");
  same(anonymousFile.statements[0].actor, { objectType: "Agent", name: "-", account: { homePage: "urn:quorvel:learner", name: "-" } },
    "the actor of no name");
  validStatements(anonymousFile, "anonymous results");
  same(anonymousFile.statements.at(-1).result.score, { raw: 1, min: 0, max: 4, scaled: 0.25 }, "anonymous score");
  same(await second.getByRole("textbox", { name: "結果コード" }).inputValue(), codeByPython(anonymousFile), "anonymous code");
  same(anonymousStopped, [], "requests of the anonymous page");
  await anonymous.close();
  console.log("results page: name entry, record, reload, file, code, events, validator and axe all hold");
} finally {
  await browser.close();
}
