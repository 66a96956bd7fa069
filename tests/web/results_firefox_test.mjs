// The results page in Debian's Firefox ESR, headless, driven over WebDriver
// BiDi (playwright's own protocol needs its patched Firefox): a page
// opened as a file takes 組・番・名前, one answer, and "結果を保存" leaves a
// results file in the download folder that Learning Locker's validator
// finds clean. Skipped, and said so, where firefox-esr is not installed.
//
// node --experimental-websocket results_firefox_test.mjs QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR
import { spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { createRequire } from "node:module";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { SKIP, check, same } from "./browser.mjs";

const FIREFOX = process.env.QUORVEL_FIREFOX || "/usr/bin/firefox-esr";
if (!existsSync(FIREFOX)) {
  console.log(`SKIP: no Firefox at ${FIREFOX} (Debian package firefox-esr; scripts/deps.sh test installs it)`);
  process.exit(SKIP);
}
if (typeof WebSocket !== "function") {
  console.log("SKIP: this node has no WebSocket (run it with --experimental-websocket)");
  process.exit(SKIP);
}
const require = createRequire(import.meta.url);
const validate = require("@learninglocker/xapi-validation").default;

const [publish, sampleSets, work] = process.argv.slice(2);
rmSync(work, { recursive: true, force: true });
const downloads = join(work, "downloads");
const profile = join(work, "profile");
mkdirSync(downloads, { recursive: true });
mkdirSync(profile, { recursive: true });

const setPath = join(work, "rules.qvl");
const made = spawnSync("python3", [sampleSets, "rules", setPath, join(work, "rules.json")]);
check(made.status === 0, `sample_sets.py failed: ${made.stderr}`);
const pagePath = join(work, "rules.html");
const run = spawnSync(publish, ["page", setPath, "-o", pagePath], { encoding: "utf8" });
check(run.status === 0, `page: exit ${run.status}: ${run.stderr}`);

// Downloads go to the folder without asking; Firefox's own traffic off.
const prefs = {
  "browser.download.dir": downloads, "browser.download.folderList": 2, "browser.download.useDownloadDir": true,
  "browser.download.always_ask_before_handling_new_types": false, "browser.download.manager.showWhenStarting": false,
  "browser.shell.checkDefaultBrowser": false, "app.update.disabledForTesting": true,
  "datareporting.policy.dataSubmissionEnabled": false, "toolkit.telemetry.reportingpolicy.firstRun": false,
  "browser.startup.homepage_override.mstone": "ignore", "network.proxy.type": 1,
  "network.proxy.http": "127.0.0.1", "network.proxy.http_port": 9, "network.proxy.ssl": "127.0.0.1",
  "network.proxy.ssl_port": 9, "network.proxy.allow_hijacking_localhost": false,
};
writeFileSync(join(profile, "user.js"),
  Object.entries(prefs).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join(""));

const firefox = spawn(FIREFOX, ["--headless", "--no-remote", "--profile", profile, "--remote-debugging-port", "0"],
  { stdio: ["ignore", "ignore", "pipe"] });
const stop = () => { if (firefox.exitCode === null) firefox.kill(); };
process.on("exit", stop);

try {
  const address = await new Promise((resolve, reject) => {
    let said = "";
    const timer = setTimeout(() => reject(new Error(`Firefox did not start: ${said}`)), 60000);
    firefox.stderr.on("data", (chunk) => {
      said += chunk;
      const found = said.match(/WebDriver BiDi listening on (ws:\/\/\S+)/);
      if (found) { clearTimeout(timer); resolve(found[1]); }
    });
  });
  const socket = new WebSocket(address + "/session");
  await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
  let nextId = 0;
  const waiting = new Map();
  socket.onmessage = (message) => {
    const reply = JSON.parse(message.data);
    if (!waiting.has(reply.id)) return;
    const { resolve, reject } = waiting.get(reply.id);
    waiting.delete(reply.id);
    if (reply.type === "error") reject(new Error(`${reply.error}: ${reply.message}`));
    else resolve(reply.result);
  };
  const send = (method, params) => new Promise((resolve, reject) => {
    const id = ++nextId;
    waiting.set(id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params }));
  });

  await send("session.new", { capabilities: {} });
  const { contexts } = await send("browsingContext.getTree", {});
  const context = contexts[0].context;
  await send("browsingContext.navigate", { context, url: pathToFileURL(pagePath).href, wait: "complete" });
  const inPage = async (expression) => {
    const result = await send("script.evaluate", { expression, target: { context }, awaitPromise: true });
    if (result.type === "exception") throw new Error(`in Firefox: ${result.exceptionDetails.text}`);
    return result.result.value;
  };

  same(await inPage(`document.getElementById("learner-name") !== null`), true, "the name entry in Firefox");
  await inPage(`(() => {
    document.getElementById("learner-class").value = "3";
    document.getElementById("learner-number").value = "7";
    document.getElementById("learner-name").value = "佐藤 一郎";
    document.querySelector(".learner-form").requestSubmit();
    const choice = (text) => [...document.querySelectorAll("#p4 .choices button")].find((b) => b.textContent === text);
    for (const text of ["I", "open", "the window"]) choice(text).click();
    document.querySelector('#p4 [data-action="check"]').click();
    [...document.querySelectorAll("#results button")].find((b) => b.textContent === "結果を保存").click();
  })()`);
  let saved = [];
  for (let waited = 0; saved.length === 0; waited += 100) {
    check(waited < 30000, "Firefox saved no results file");
    await new Promise((resolve) => setTimeout(resolve, 100));
    saved = readdirSync(downloads).filter((name) => name.endsWith(".json"));
  }
  same(saved, ["不要語と小文字の文頭-3-7-佐藤 一郎.json"], "the file Firefox saved");
  // A download still being written has a .part beside it.
  for (let waited = 0; readdirSync(downloads).some((name) => name.endsWith(".part")); waited += 100) {
    check(waited < 30000, "Firefox never finished the download");
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const file = JSON.parse(readFileSync(join(downloads, saved[0]), "utf8"));
  same(file.set.sha256, createHash("sha256").update(readFileSync(setPath)).digest("hex"), "the set's hash");
  same(file.learner, { class: "3", number: "7", name: "佐藤 一郎" }, "the learner");
  const answered = file.statements.filter((s) => s.verb.id.endsWith("/answered"));
  same(answered.map((s) => [s.object.id.split(":").at(-1), s.result.response, s.result.success]),
    [["4", "2[,]3[,]1", true]], "the answer recorded in Firefox");
  for (const [i, statement] of file.statements.entries())
    same(validate(statement).map((w) => w.path.join(".")), [], `xAPI validator on statement ${i}`);
  await send("browser.close", {}).catch(() => {});
  console.log("results page in Firefox: name entry, answer and saved file hold");
} finally {
  stop();
}
