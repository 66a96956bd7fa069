"use strict";
(() => {
  const data = JSON.parse(document.getElementById("set-data").textContent);
  const announcer = document.getElementById("announce");
  const scoreValue = document.getElementById("score-value");
  const problems = new Map();
  const storeKey = "quorvel-page " + data.key;
  // One entry of 組・番・名前 serves every set opened in this browser.
  const learnerKey = "quorvel-learner";
  const setActivity = "urn:quorvel:set:" + data.sha256;
  const verbs = "http://adlnet.gov/expapi/verbs/";
  // The Japan xAPI Assessment Profile's terms, beside the page's own.
  const japanXapi = "https://w3id.org/japan-xapi/";
  let progress = loadProgress();
  const onlyWrong = setButton("only-wrong", "間違えた問題だけ");
  onlyWrong.setAttribute("aria-pressed", "false");
  const startButton = setButton("start-over", "最初から");
  const setStatus = document.createElement("p");
  setStatus.className = "set-status";

  // The tools and the result line of every problem, copied from one.
  const toolsTemplate = document.createElement("div");
  toolsTemplate.className = "tools";
  for (const [action, caption] of [["check", "答え合わせ"], ["hint", "ヒント"], ["undo", "一つ戻す"],
    ["restart", "やり直し"], ["show", "答えを見る"]]) {
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.action = action;
    button.textContent = caption;
    toolsTemplate.append(button);
  }
  const resultTemplate = document.createElement("p");
  resultTemplate.className = "result";
  withholdTools(toolsTemplate);

  // The parts of a problem that only work with this script.
  function addControls(section) {
    const heading = section.querySelector("h2");
    heading.id = section.id + "-h";
    section.setAttribute("aria-labelledby", heading.id);
    const line = section.querySelector(".answer");
    line.setAttribute("role", "group");
    line.setAttribute("aria-label", "答え");
    const pool = section.querySelector(".choices");
    pool.setAttribute("role", "group");
    pool.setAttribute("aria-label", "選択肢");
    for (const button of pool.querySelectorAll("button")) {
      button.type = "button";
      button.className = "choice";
    }
    section.append(toolsTemplate.cloneNode(true), resultTemplate.cloneNode(false));
  }

  for (const entry of data.problems) {
    const section = document.getElementById("p" + entry.n);
    addControls(section);
    const buttons = new Map();
    const labels = new Map();
    for (const button of section.querySelectorAll("button[data-slot]")) {
      buttons.set(Number(button.dataset.slot), button);
      labels.set(Number(button.dataset.slot), button.textContent);
    }
    problems.set(section, {
      entry, section, buttons, labels,
      pool: section.querySelector(".choices"),
      line: section.querySelector(".answer"),
      result: section.querySelector(".result"),
      stored: [...buttons.keys()],
      finish: new Map(),
      placed: [],
      history: [],
      state: "open",  // "right" once checked right, "shown" once the answer was shown
    });
  }

  const textOf = (p, slot) => p.labels.get(slot);

  // How many choices a right answer places: all but those a one-extra-word
  // problem leaves out.
  const needed = (p) => p.stored.length - (p.entry.leaveOut || 0);
  const bitCount = (bits) => {
    let count = 0;
    for (let rest = bits; rest; rest &= rest - 1) ++count;
    return count;
  };

  // The answer is judged as the companion's check judges it: the choices'
  // compare forms joined with a blank (none before . , ? ! ; :) must give
  // the sentence after its start and before its end. Pieces are by index in
  // stored order; a state is a place in the sentence and the pieces used.
  const isPunctuation = (c) => ".,?!;:".includes(c);

  function follow(p, form, at) {
    if (form === "") return at;
    const target = p.entry.target;
    let next = at;
    if (at > 0 && !isPunctuation(form[0])) {
      if (target[next] !== " ") return -1;
      ++next;
    }
    if (target.startsWith(form, next)) return next + form.length;
    // The first word may be given in lower case where the sentence has a
    // capital letter (the check tells the page so).
    if (at === 0 && p.entry.lowerStart && form[0] === target[0].toLowerCase() &&
      target.startsWith(form.slice(1), 1)) return form.length;
    return -1;
  }

  // Whether some right order goes on from the state (kept per problem).
  function canFinish(p, at, used) {
    if (bitCount(used) === needed(p)) return follow(p, p.entry.end, at) === p.entry.target.length;
    const key = at * 256 + used;
    if (p.finish.has(key)) return p.finish.get(key);
    let result = false;
    for (let i = 0; i < p.stored.length && !result; ++i) {
      if (used & (1 << i)) continue;
      const next = follow(p, p.entry.forms[i], at);
      result = next >= 0 && canFinish(p, next, used | (1 << i));
    }
    p.finish.set(key, result);
    return result;
  }

  // The states after each of the first placed choices, as long as they
  // continue the sentence.
  function walk(p, placed) {
    const states = [{ at: follow(p, p.entry.start, 0), used: 0 }];
    if (states[0].at < 0) return [];
    for (const slot of placed) {
      const { at, used } = states[states.length - 1];
      const i = p.stored.indexOf(slot);
      const next = follow(p, p.entry.forms[i], at);
      if (next < 0) break;
      states.push({ at: next, used: used | (1 << i) });
    }
    return states;
  }

  function isRight(p, placed) {
    const states = walk(p, placed);
    const last = states[states.length - 1];
    return placed.length === needed(p) && states.length === placed.length + 1 &&
      canFinish(p, last.at, last.used);
  }

  // Repeating the same words still gets announced; nothing is while the
  // page puts back what the learner did before.
  let quiet = false;
  function announce(message) {
    if (quiet) return;
    announcer.textContent = announcer.textContent === message ? message + "\u00a0" : message;
  }

  function setResult(p, text, kind) {
    p.result.textContent = text;
    p.result.className = "result" + (kind ? " " + kind : "");
  }

  function updateScore() {
    let right = 0;
    for (const p of problems.values()) if (p.state === "right") ++right;
    scoreValue.textContent = String(right);
    return right + " / " + problems.size;
  }

  // Puts every button where the state says, without marks.
  function render(p) {
    for (const slot of p.dealt) if (!p.placed.includes(slot)) p.pool.append(p.buttons.get(slot));
    for (const slot of p.placed) p.line.append(p.buttons.get(slot));
    for (const button of p.buttons.values()) {
      button.classList.remove("right", "wrong", "extra");
      for (const mark of button.querySelectorAll(".mark")) mark.remove();
    }
    setResult(p, "", "");
  }

  function mark(button, right) {
    button.classList.add(right ? "right" : "wrong");
    const sign = document.createElement("span");
    sign.className = "mark";
    sign.setAttribute("aria-hidden", "true");
    sign.textContent = right ? "○" : "×";
    button.append(sign);
  }

  function remember(p) {
    p.history.push(p.placed.slice());
  }

  function focusIn(list, index, fallback) {
    const buttons = [...list.querySelectorAll("button")];
    (buttons[Math.min(index, buttons.length - 1)] || fallback).focus();
  }

  function toolButton(p, action) {
    return p.section.querySelector('[data-action="' + action + '"]');
  }

  function move(p, slot) {
    remember(p);
    const at = p.placed.indexOf(slot);
    if (at < 0) {
      const poolIndex = [...p.pool.children].indexOf(p.buttons.get(slot));
      p.placed.push(slot);
      render(p);
      announce("「" + textOf(p, slot) + "」を答えの " + p.placed.length + " 番目に置きました。");
      focusIn(p.pool, poolIndex, toolButton(p, "check"));
    } else {
      p.placed.splice(at, 1);
      render(p);
      announce("「" + textOf(p, slot) + "」を選択肢に戻しました。");
      focusIn(p.line, at, p.buttons.get(slot));
    }
  }

  // The right order that agrees with the answer in the most positions (the
  // first such in stored order of the choices).
  function closestOrder(p) {
    const memo = new Map();
    const best = (at, used, depth) => {
      if (depth === needed(p)) return { count: 0, order: [] };
      const key = at * 256 + used;
      if (memo.has(key)) return memo.get(key);
      let found = null;
      for (let i = 0; i < p.stored.length; ++i) {
        if (used & (1 << i)) continue;
        const next = follow(p, p.entry.forms[i], at);
        if (next < 0 || !canFinish(p, next, used | (1 << i))) continue;
        const rest = best(next, used | (1 << i), depth + 1);
        const count = rest.count + (p.placed[depth] === p.stored[i] ? 1 : 0);
        if (!found || count > found.count) found = { count, order: [p.stored[i], ...rest.order] };
      }
      memo.set(key, found);
      return found;
    };
    return best(follow(p, p.entry.start, 0), 0, 0).order;
  }

  function check(p) {
    render(p);
    const number = "問題 " + p.entry.n + ": ";
    if (isRight(p, p.placed)) {
      for (const slot of p.placed) mark(p.buttons.get(slot), true);
      if (p.state === "open") p.state = "right";
      const score = updateScore();
      setResult(p, "正解です。", "right");
      announce(number + "正解です。得点 " + score + "。");
      return;
    }
    const order = closestOrder(p);
    const right = [];
    p.placed.forEach((slot, i) => {
      mark(p.buttons.get(slot), order[i] === slot);
      if (order[i] === slot) right.push(i + 1);
    });
    let text = p.placed.length < needed(p)
      ? "まだ全部並べていません（" + p.placed.length + " / " + needed(p) + "）。"
      : "違います。";
    if (p.placed.length > 0)
      text += right.length > 0 ? "正しい位置: " + right.join("、") + " 番目。" : "正しい位置のものはありません。";
    setResult(p, text, "wrong");
    announce(number + text);
  }

  // Keeps the longest start of the answer that a right order goes on from,
  // and adds the first choice that keeps it right.
  function hint(p) {
    const states = walk(p, p.placed);
    let keep = states.length - 1;
    while (keep > 0 && !canFinish(p, states[keep].at, states[keep].used)) --keep;
    if (keep >= needed(p)) {
      announce("全部正しく並んでいます。答え合わせをしてください。");
      setResult(p, "全部正しく並んでいます。", "");
      return;
    }
    const { at, used } = states[keep];
    let nextSlot = p.entry.order[keep];
    for (let i = 0; i < p.stored.length; ++i) {
      if (used & (1 << i)) continue;
      const next = follow(p, p.entry.forms[i], at);
      if (next >= 0 && canFinish(p, next, used | (1 << i))) {
        nextSlot = p.stored[i];
        break;
      }
    }
    remember(p);
    const removed = p.placed.length - keep;
    p.placed = p.placed.slice(0, keep);
    p.placed.push(nextSlot);
    render(p);
    let text = "ヒント: " + (keep + 1) + " 番目は「" + textOf(p, nextSlot) + "」です。";
    if (removed > 0) text += "違っていた " + removed + " 個を選択肢に戻しました。";
    setResult(p, text, "");
    announce(text);
  }

  function undo(p) {
    if (p.history.length === 0) {
      announce("戻す操作はありません。");
      return;
    }
    p.placed = p.history.pop();
    render(p);
    announce("一つ戻しました。");
  }

  function restart(p) {
    p.placed = [];
    p.history = [];
    render(p);
    announce("問題 " + p.entry.n + " をやり直します。");
    focusIn(p.pool, 0, toolButton(p, "check"));
  }

  function show(p) {
    remember(p);
    p.placed = p.entry.order.slice();
    render(p);
    if (p.state === "open") p.state = "shown";
    let text = "答え: " + p.entry.english;
    // The choices the answer leaves out stay among the choices, struck out.
    const extras = p.stored.filter((slot) => !p.placed.includes(slot));
    for (const slot of extras) {
      const button = p.buttons.get(slot);
      button.classList.add("extra");
      const sign = document.createElement("span");
      sign.className = "mark";
      sign.textContent = "不要";
      button.append(sign);
    }
    if (extras.length > 0)
      text += "（不要: " + extras.map((slot) => "「" + textOf(p, slot) + "」").join("") + "）";
    setResult(p, text, "");
    announce(text);
  }

  // What the learner did on each problem, for the results the teacher
  // collects: kept with the progress, so a reload keeps it. Per problem:
  // when it was first touched, the order and result of its first check,
  // the checks made, the hints used, whether the answer was shown, and
  // when it was last checked and first checked right. Times are the
  // browser's clock in milliseconds.
  function newRecord() {
    return { attempt: newUuid(), started: 0, last: 0, items: {} };
  }

  function isRecord(rec) {
    return typeof rec === "object" && rec !== null && typeof rec.attempt === "string" &&
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/.test(rec.attempt) &&
      Number.isFinite(rec.started) && Number.isFinite(rec.last) &&
      typeof rec.items === "object" && rec.items !== null;
  }

  // A version 4 UUID from the browser's random numbers (which, unlike
  // randomUUID, every page has, opened from a file or not).
  function newUuid() {
    const bytes = crypto.getRandomValues(new Uint8Array(16));
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    const hex = [...bytes].map((b) => b.toString(16).padStart(2, "0")).join("");
    return hex.slice(0, 8) + "-" + hex.slice(8, 12) + "-" + hex.slice(12, 16) + "-" +
      hex.slice(16, 20) + "-" + hex.slice(20);
  }

  function itemOf(p) {
    const items = progress.rec.items;
    let item = items[p.entry.n];
    if (typeof item !== "object" || item === null) {
      item = { touched: 0, first: null, firstOk: false, tries: 0, hints: 0, shown: false,
        lastCheck: 0, rightAt: 0 };
      items[p.entry.n] = item;
    }
    return item;
  }

  // Choice ids are the choices' places in the set's file, from 1.
  const choiceId = (slot) => String(slot + 1);
  const positionOf = new Map(data.problems.map((entry, i) => [entry.n, i + 1]));

  function touch(p, now) {
    const item = itemOf(p);
    if (item.touched) return;
    item.touched = now;
    if (!progress.rec.started) progress.rec.started = now;
    saveProgress();
  }

  // Every order of the choices the page accepts, by slot.
  function rightOrders(p) {
    const found = [];
    const walkOn = (at, used, order) => {
      if (order.length === needed(p)) {
        if (follow(p, p.entry.end, at) === p.entry.target.length) found.push(order);
        return;
      }
      for (let i = 0; i < p.stored.length; ++i) {
        if (used & (1 << i)) continue;
        const next = follow(p, p.entry.forms[i], at);
        if (next >= 0 && canFinish(p, next, used | (1 << i))) walkOn(next, used | (1 << i), [...order, p.stored[i]]);
      }
    };
    const start = follow(p, p.entry.start, 0);
    if (start >= 0) walkOn(start, 0, []);
    return found;
  }

  const secondsBetween = (from, to) => (from && to > from ? (to - from) / 1000 : 0);

  // The time a problem took: from first touched to its right answer, or to
  // its last check when never right.
  const itemSeconds = (item) => secondsBetween(item.touched, item.rightAt || item.lastCheck);

  function progressDetail() {
    let raw = 0;
    let answered = 0;
    let right = 0;
    for (const p of problems.values()) {
      const item = progress.rec.items[p.entry.n];
      if (!item || !item.tries) continue;
      ++answered;
      if (item.firstOk) ++raw;
      if (item.rightAt) ++right;
    }
    return { raw, max: problems.size, answered, complete: right === problems.size,
      seconds: secondsBetween(progress.rec.started, progress.rec.last) };
  }

  function reportProgress() {
    document.dispatchEvent(new CustomEvent("quorvel-progress", { detail: progressDetail() }));
    refreshCode();
  }

  function recordCheck(p) {
    if (p.placed.length === 0) return;
    const now = Date.now();
    touch(p, now);
    const item = itemOf(p);
    const right = isRight(p, p.placed);
    const response = p.placed.map(choiceId);
    ++item.tries;
    item.lastCheck = now;
    progress.rec.last = now;
    if (item.first === null) {
      item.first = response.join(",");
      // An order checked after its answer was shown is not the learner's own.
      item.firstOk = right && !item.shown;
    }
    if (right && p.state === "right" && !item.rightAt) item.rightAt = now;
    saveProgress();
    document.dispatchEvent(new CustomEvent("quorvel-answer", { detail: {
      number: p.entry.n, position: positionOf.get(p.entry.n), response, success: right,
      firstSuccess: item.firstOk, tries: item.tries, hints: item.hints, shown: item.shown,
      seconds: secondsBetween(item.touched, now),
      choices: p.stored.map((slot) => ({ id: choiceId(slot), text: textOf(p, slot) })),
      correct: rightOrders(p).map((order) => order.map(choiceId)),
    } }));
    reportProgress();
  }

  // 組・番・名前 as one line each: a TAB or line break inside becomes a
  // blank, as the results code needs.
  const oneLine = (text) => String(text ?? "").replace(/[\t\r\n\u2028\u2029]+/g, " ").trim();

  function readLearner() {
    try {
      const kept = JSON.parse(localStorage.getItem(learnerKey));
      if (typeof kept === "object" && kept !== null)
        return { class: oneLine(kept.class), number: oneLine(kept.number), name: oneLine(kept.name),
          asked: kept.asked === true };
    } catch {
      // None kept, or not ours.
    }
    return { class: "", number: "", name: "", asked: false };
  }

  function keepLearner(learner) {
    try {
      localStorage.setItem(learnerKey, JSON.stringify(learner));
    } catch {
      // Storage turned off: the entry lasts while the page is open.
    }
    learnerNow = learner;
  }

  let learnerNow = null;
  const learner = () => learnerNow || (learnerNow = readLearner());

  // The learner's side of the results: an xAPI 1.0.3 statement each for
  // the attempt begun, each problem answered and the attempt as it stands.
  function statements(savedAt) {
    const who = learner();
    const actor = { objectType: "Agent", name: who.name || "-",
      account: { homePage: "urn:quorvel:learner", name: who.class + "-" + who.number } };
    const title = data.title;
    const setObject = { objectType: "Activity", id: setActivity, definition: {
      type: "http://adlnet.gov/expapi/activities/assessment", name: { ja: title, "ja-JP": title } } };
    const context = (more) => ({
      registration: progress.rec.attempt,
      platform: "Quorvel",
      language: "ja-JP",
      contextActivities: Object.assign({
        grouping: [{ objectType: "Activity", id: "urn:quorvel:attempt:" + progress.rec.attempt }],
        category: [{ objectType: "Activity", id: japanXapi + "profiles/assessment/v1.0.0",
          definition: { type: "http://adlnet.gov/expapi/activities/profile" } }],
      }, more.activities || {}),
      extensions: Object.assign({ [japanXapi + "extensions/assessment-type"]: "formative" }, more.extensions || {}),
    });
    const verb = (name) => ({ id: verbs + name, display: { "en-US": name, en: name } });
    const statement = (name, object, result, more, time) => {
      const made = { id: newUuid(), actor, verb: verb(name), object, context: context(more),
        timestamp: new Date(time).toISOString(), version: "1.0.3" };
      if (result) made.result = result;
      return made;
    };
    const startedAt = progress.rec.started || savedAt;
    const list = [statement("attempted", setObject, null, {}, startedAt)];
    for (const p of problems.values()) {
      const item = progress.rec.items[p.entry.n];
      if (!item || !item.tries) continue;
      const position = positionOf.get(p.entry.n);
      const prompt = p.section.querySelector(".japanese").textContent.trim();
      const object = { objectType: "Activity", id: setActivity + ":problem:" + p.entry.n, definition: {
        type: "http://adlnet.gov/expapi/activities/cmi.interaction",
        name: { ja: "問題 " + p.entry.n, "ja-JP": "問題 " + p.entry.n },
        description: { ja: prompt, "ja-JP": prompt },
        interactionType: "sequencing",
        correctResponsesPattern: rightOrders(p).map((order) => order.map(choiceId).join("[,]")),
        choices: p.stored.map((slot) => ({ id: choiceId(slot), description: { en: textOf(p, slot) } })),
        extensions: { [japanXapi + "extensions/question-order"]: position },
      } };
      const firstScore = item.firstOk ? 1 : 0;
      const result = {
        response: item.first.split(",").join("[,]"),
        success: item.firstOk,
        duration: isoDuration(itemSeconds(item)),
        score: { raw: firstScore, min: 0, max: 1, scaled: firstScore },
        extensions: { "urn:quorvel:xapi:tries": item.tries, "urn:quorvel:xapi:hints": item.hints,
          "urn:quorvel:xapi:shown": item.shown },
      };
      list.push(statement("answered", object, result,
        { activities: { parent: [{ objectType: "Activity", id: setActivity }] },
          extensions: { "urn:quorvel:xapi:position": position } },
        item.rightAt || item.lastCheck));
    }
    const total = progressDetail();
    list.push(statement("completed", setObject, {
      score: { raw: total.raw, min: 0, max: total.max,
        scaled: total.max > 0 ? Math.round(total.raw / total.max * 1e7) / 1e7 : 0 },
      completion: total.complete,
      success: total.complete,
      duration: isoDuration(total.seconds),
    }, {}, savedAt));
    return list;
  }

  function isoDuration(seconds) {
    return "PT" + String(Math.round(seconds * 10) / 10) + "S";
  }

  function resultsFile(savedAt) {
    const who = learner();
    return {
      format: "quorvel-results",
      version: 1,
      set: { sha256: data.sha256, title: data.title, problems: problems.size },
      learner: { class: who.class, number: who.number, name: who.name },
      attempt: progress.rec.attempt,
      saved: new Date(savedAt).toISOString(),
      statements: statements(savedAt),
    };
  }

  // The results code: what a teacher's tally needs of the results, as text
  // a learner can paste where no file can be sent, with a CRC-32 that finds
  // a code broken on the way.
  const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let crc = 0xffffffff;
    for (const b of bytes) crc = crcTable[(crc ^ b) & 0xff] ^ (crc >>> 8);
    return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, "0");
  }

  function base64url(bytes) {
    let binary = "";
    for (const b of bytes) binary += String.fromCharCode(b);
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function resultsCode(savedAt) {
    const who = learner();
    const lines = [[data.sha256.slice(0, 16), who.class, who.number, who.name, progress.rec.attempt,
      new Date(savedAt).toISOString()].join("\t")];
    for (const p of problems.values()) {
      const item = progress.rec.items[p.entry.n];
      if (!item || !item.tries) continue;
      // Whole seconds of the duration as the file writes it (a tenth), so
      // that a code and its file never tell two times.
      lines.push([p.entry.n, item.first, item.firstOk ? 1 : 0, item.tries, item.hints,
        Math.round(Math.round(itemSeconds(item) * 10) / 10)].join("\t"));
    }
    const bytes = new TextEncoder().encode(lines.join("\n"));
    return "QV1-" + base64url(bytes) + "-" + crc32(bytes);
  }

  // A name the file can be saved under on any system: the set's title and
  // whatever of 組・番・名前 was given.
  function resultsFileName() {
    const who = learner();
    const safe = (text) => text.replace(/[\\/:*?"<>|\u0000-\u001f\u007f]+/g, "_").replace(/\s+/g, " ").trim();
    const parts = [data.title, who.class, who.number, who.name].map(safe).filter((part) => part !== "");
    const base = parts.join("-").slice(0, 120).replace(/^[.\s]+|[.\s]+$/g, "");
    return (base || "結果") + ".json";
  }

  let codeBox = null;
  function refreshCode(savedAt) {
    if (codeBox) codeBox.value = resultsCode(savedAt || Date.now());
  }

  // "結果を保存": the results file, made here and handed to the browser's
  // own download; nothing leaves the machine.
  function saveResults() {
    const savedAt = Date.now();
    const text = JSON.stringify(resultsFile(savedAt), null, 1) + "\n";
    const url = URL.createObjectURL(new Blob([text], { type: "application/json" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = resultsFileName();
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    refreshCode(savedAt);
    const total = progressDetail();
    const said = "結果を「" + link.download + "」として保存しました（答えた問題 " + total.answered + " / " +
      total.max + "）。このファイルを先生に提出してください。";
    resultsStatus.textContent = said;
    announce(said);
  }

  function copyCode() {
    const done = (ok) => {
      const said = ok ? "結果コードをコピーしました。" : "コピーできませんでした。結果コードを選んでコピーしてください。";
      resultsStatus.textContent = said;
      announce(said);
    };
    // The code as shown: made again after every check and change of name,
    // and the same as the file's when the file was just saved.
    const byHand = () => {
      codeBox.focus();
      codeBox.select();
      let ok = false;
      try {
        ok = document.execCommand("copy");
      } catch {
        ok = false;
      }
      done(ok);
    };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(codeBox.value).then(() => done(true), byHand);
    else byHand();
  }

  function element(tag, props, ...children) {
    const made = Object.assign(document.createElement(tag), props);
    made.append(...children);
    return made;
  }

  let resultsStatus = null;

  // 組・番・名前, asked before the first set and kept for the next; a
  // learner may go on without them.
  function learnerPanel() {
    const panel = element("section", { className: "learner", id: "learner" });
    panel.setAttribute("aria-labelledby", "learner-h");
    const heading = element("h2", { id: "learner-h" }, "組・番・名前");
    const field = (key, caption, size) => {
      const input = element("input", { type: "text", name: key, id: "learner-" + key, maxLength: 40,
        autocomplete: "off", size });
      return [element("label", { htmlFor: input.id }, caption), input];
    };
    const form = element("form", { className: "learner-form" });
    const [classLabel, classInput] = field("class", "組", 4);
    const [numberLabel, numberInput] = field("number", "番", 4);
    const [nameLabel, nameInput] = field("name", "名前", 14);
    const enter = element("button", { type: "submit" }, "決定");
    const skip = element("button", { type: "button" }, "入れずに始める");
    form.append(element("p", { className: "learner-how" },
      "結果のファイルに記録されます。入れなくても問題は解けます。次のセットでも使われます。"),
    element("div", { className: "learner-fields" }, element("span", {}, classLabel, classInput),
      element("span", {}, numberLabel, numberInput), element("span", {}, nameLabel, nameInput), enter, skip));
    const summary = element("p", { className: "learner-summary" });
    const change = element("button", { type: "button" }, "変更");
    panel.append(heading, form, summary);

    const show = (asking) => {
      const who = learner();
      form.hidden = !asking;
      summary.hidden = asking;
      if (asking) {
        classInput.value = who.class;
        numberInput.value = who.number;
        nameInput.value = who.name;
        return;
      }
      const given = who.class || who.number || who.name;
      summary.replaceChildren(given
        ? [who.class && who.class + " 組", who.number && who.number + " 番", who.name].filter(Boolean).join("　")
        : "入力されていません。", " ", change);
    };
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      keepLearner({ class: oneLine(classInput.value), number: oneLine(numberInput.value),
        name: oneLine(nameInput.value), asked: true });
      show(false);
      refreshCode();
      change.focus();
      announce("組・番・名前を記録しました。");
    });
    skip.addEventListener("click", () => {
      keepLearner(Object.assign({}, learner(), { asked: true }));
      show(false);
      change.focus();
    });
    change.addEventListener("click", () => {
      show(true);
      classInput.focus();
    });
    show(!learner().asked);
    return panel;
  }

  function resultsPanel() {
    const panel = element("section", { className: "results", id: "results" });
    panel.setAttribute("aria-labelledby", "results-h");
    const save = element("button", { type: "button" }, "結果を保存");
    codeBox = element("textarea", { id: "results-code", readOnly: true, rows: 3, spellcheck: false });
    const copy = element("button", { type: "button" }, "結果コードをコピー");
    resultsStatus = element("p", { className: "results-status" });
    panel.append(element("h2", { id: "results-h" }, "結果"),
      element("p", {}, "「結果を保存」を押すと、答えの記録がファイルに保存されます。そのファイルを先生に提出してください。" +
        "ファイルを送れないときは、結果コードをコピーして貼り付けてください。"),
      element("p", {}, save),
      element("label", { htmlFor: codeBox.id }, "結果コード"), codeBox, element("p", {}, copy), resultsStatus);
    save.addEventListener("click", saveResults);
    copy.addEventListener("click", copyCode);
    return panel;
  }

  function keepRecord() {
    if (!isRecord(progress.rec)) {
      progress.rec = newRecord();
      saveProgress();
    }
    document.querySelector(".set-tools").after(learnerPanel());
    document.getElementById("announce").before(resultsPanel());
    // In an LMS (the bridge, which runs first, found one) the LMS knows who
    // the learner is and keeps the results, so the page neither asks for
    // 組・番・名前 nor offers a file to hand in.
    if (document.documentElement.dataset.lms)
      for (const id of ["learner", "results"]) document.getElementById(id).hidden = true;
    // The first touch of a problem starts its time.
    document.addEventListener("click", (event) => {
      const p = problems.get(event.target.closest(".problem"));
      if (!p || !event.target.closest("button")) return;
      touch(p, Date.now());
    }, true);
    const run = { check: actions.check, hint: actions.hint, show: actions.show };
    actions.check = (p) => {
      run.check(p);
      recordCheck(p);
    };
    actions.hint = (p) => {
      const before = p.history.length;
      run.hint(p);
      if (p.history.length > before) {
        ++itemOf(p).hints;
        saveProgress();
      }
    };
    actions.show = (p) => {
      run.show(p);
      itemOf(p).shown = true;
      saveProgress();
    };
    // Told once every script of the page has run, so that one after this
    // (a bridge to an LMS) hears where the learner stands.
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", reportProgress);
    else reportProgress();
  }

  const actions = { check, hint, undo, restart, show };
  dealChoices();
  keepProgress();
  keepRecord();

  // Buttons take clicks, taps and Enter or Space alike: no dragging anywhere.
  document.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button) return;
    const p = problems.get(button.closest(".problem"));
    if (!p) return;
    if (button.dataset.slot !== undefined) move(p, Number(button.dataset.slot));
    else if (actions[button.dataset.action]) actions[button.dataset.action](p);
  });

  // The tools the teacher left out of this page.
  function withholdTools(template) {
    for (const [action, withheld] of [["show", data.noAnswer], ["hint", data.noHints]])
      if (withheld) template.querySelector('[data-action="' + action + '"]').remove();
  }

  // What the learner did, kept in the browser under the set's key (pages
  // opened from files all share one storage), so that a reload keeps it:
  // per problem "r" and the placed slots when answered right, "w" when
  // answered wrong, "s" when the answer was shown; the problems being tried
  // again; the order each problem's choices were dealt in last time.
  function loadProgress() {
    try {
      const saved = JSON.parse(localStorage.getItem(storeKey));
      const isObject = (value) => typeof value === "object" && value !== null;
      if (isObject(saved) && saved.v === 1 && isObject(saved.done) && isObject(saved.dealt) &&
        (saved.retry === null || Array.isArray(saved.retry)))
        return saved;
    } catch {
      // No storage here, or not ours: begin afresh.
    }
    return { v: 1, done: {}, retry: null, dealt: {} };
  }

  function saveProgress() {
    try {
      localStorage.setItem(storeKey, JSON.stringify(progress));
    } catch {
      // Storage full or turned off: the page works on without it.
    }
  }

  // With --shuffle: every opening deals each problem's choices in a random
  // order that is not right and, where another wrong order exists, looks
  // unlike the last one dealt. A problem no order of which is wrong keeps
  // its stored order.
  function shuffled(slots) {
    const order = slots.slice();
    for (let i = order.length - 1; i > 0; --i) {
      const j = Math.floor(Math.random() * (i + 1));
      [order[i], order[j]] = [order[j], order[i]];
    }
    return order;
  }

  function everyOrder(slots) {
    if (slots.length <= 1) return [slots.slice()];
    return slots.flatMap((slot, i) =>
      everyOrder([...slots.slice(0, i), ...slots.slice(i + 1)]).map((rest) => [slot, ...rest]));
  }

  // Whether choices shown in this order read as an answer: the order itself,
  // or, for a one-extra-word problem, the order with its extra choices
  // passed over wherever they stand.
  function readsRight(p, order) {
    const leave = order.length - needed(p);
    if (leave <= 0) return isRight(p, order);
    const without = (from, rest) => {
      if (rest === 0) return isRight(p, from);
      return from.some((_, i) => without([...from.slice(0, i), ...from.slice(i + 1)], rest - 1));
    };
    return without(order, leave);
  }

  function deal(p, last) {
    const looks = (order) => order.map((slot) => textOf(p, slot)).join("\u0000");
    const lastLook = Array.isArray(last) && last.every((slot) => p.buttons.has(slot)) ? looks(last) : null;
    const fits = (order) => !readsRight(p, order) && looks(order) !== lastLook;
    // Most problems have few right orders: a random one is wrong at once.
    for (let i = 0; i < 20; ++i) {
      const order = shuffled(p.stored);
      if (fits(order)) return order;
    }
    const wrong = everyOrder(p.stored).filter((order) => !readsRight(p, order));
    const unlike = wrong.filter((order) => looks(order) !== lastLook);
    const from = unlike.length > 0 ? unlike : wrong;
    return from.length > 0 ? from[Math.floor(Math.random() * from.length)] : p.stored.slice();
  }

  function dealChoices() {
    for (const p of problems.values()) p.dealt = p.stored.slice();
    if (!data.shuffle) return;
    for (const p of problems.values()) {
      const last = progress.dealt[p.entry.n];
      p.dealt = deal(p, typeof last === "string" ? [...last].map(Number) : null);
      progress.dealt[p.entry.n] = p.dealt.join("");
      render(p);
    }
    saveProgress();
  }

  // What an action came to, for the next opening: a right answer counts
  // only as the score counts it; every answer judged wrong counts as wrong,
  // however many choices it placed (too few, or an extra word among them);
  // a check with nothing placed answered nothing; and a right one is never
  // undone by a later try.
  function noteProgress(p, action) {
    const n = p.entry.n;
    const kept = progress.done[n];
    if (action === "check" && p.state === "right" && isRight(p, p.placed))
      progress.done[n] = "r" + p.placed.join("");
    else if (action === "check" && p.state === "open" && p.placed.length > 0)
      progress.done[n] = "w";
    else if (action === "show" && p.state === "shown" && !(kept && kept[0] === "r"))
      progress.done[n] = "s";
    else return;
    saveProgress();
  }

  function isKeptRight(p, kept) {
    const order = [...kept.slice(1)].map(Number);
    const whole = order.every((slot) => p.buttons.has(slot)) && new Set(order).size === order.length;
    return whole && isRight(p, order) ? order : null;
  }

  // Puts back what was kept: right answers placed and marked, shown
  // answers shown, and a word on those answered wrong; the problems being
  // tried again start empty.
  function restore() {
    quiet = true;
    for (const p of problems.values()) {
      const kept = progress.done[p.entry.n];
      if (typeof kept !== "string") continue;
      const order = kept[0] === "r" ? isKeptRight(p, kept) : null;
      if (order) {
        p.placed = order;
        check(p);
      } else if (kept[0] === "r") {
        delete progress.done[p.entry.n];
      } else if (progress.retry && progress.retry.includes(p.entry.n)) {
        continue;
      } else if (kept === "s" && toolButton(p, "show")) {
        show(p);
      } else if (kept === "w") {
        setResult(p, "前回の答えは違っていました。", "wrong");
      }
      p.history = [];
    }
    quiet = false;
    updateScore();
  }

  function setButton(action, caption) {
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.setAction = action;
    button.textContent = caption;
    return button;
  }

  // Shows every problem, or only those being tried again.
  function showOnly(list) {
    for (const p of problems.values()) p.section.hidden = !!list && !list.includes(p.entry.n);
    onlyWrong.setAttribute("aria-pressed", list ? "true" : "false");
    setStatus.textContent = list ? "間違えた問題だけを表示しています（" + list.length + " 問）。" : "";
  }

  // "間違えた問題だけ": the problems answered wrong or whose answer was
  // shown, each to be tried afresh (and scored if now right); pressed again,
  // every problem.
  function toggleOnlyWrong() {
    if (progress.retry) {
      progress.retry = null;
      showOnly(null);
      saveProgress();
      announce("すべての問題を表示しています。");
      return;
    }
    const list = [];
    for (const p of problems.values()) {
      const kept = progress.done[p.entry.n];
      if (kept !== "w" && kept !== "s") continue;
      list.push(p.entry.n);
      p.placed = [];
      p.history = [];
      p.state = "open";
      render(p);
    }
    if (list.length === 0) {
      setStatus.textContent = "間違えた問題はありません。";
      announce("間違えた問題はありません。");
      return;
    }
    progress.retry = list;
    showOnly(list);
    saveProgress();
    announce("間違えた問題 " + list.length + " 問だけを表示しています。もう一度答えてください。");
  }

  // "最初から": forgets the score and every answer, as if the page were new.
  function startOver() {
    if (!window.confirm("得点と答えの記録を消して、最初からやり直しますか？")) return;
    const dealt = progress.dealt;
    progress = { v: 1, done: {}, retry: null, dealt: {}, rec: newRecord() };
    try {
      localStorage.removeItem(storeKey);
    } catch {
      // Nothing kept to remove.
    }
    for (const p of problems.values()) {
      p.placed = [];
      p.history = [];
      p.state = "open";
      render(p);
    }
    if (data.shuffle) {
      progress.dealt = dealt;
      dealChoices();
    }
    showOnly(null);
    const score = updateScore();
    saveProgress();
    reportProgress();
    announce("最初からやり直します。得点 " + score + "。");
  }

  function keepProgress() {
    const tools = document.createElement("div");
    tools.className = "set-tools";
    tools.append(onlyWrong, startButton, setStatus);
    document.getElementById("score").after(tools);
    tools.addEventListener("click", (event) => {
      const button = event.target.closest("button");
      if (button === onlyWrong) toggleOnlyWrong();
      else if (button === startButton) startOver();
    });
    for (const action of ["check", "show"]) {
      const run = actions[action];
      actions[action] = (p) => {
        run(p);
        noteProgress(p, action);
      };
    }
    restore();
    if (progress.retry) {
      progress.retry = progress.retry.filter((n) => problems.has(document.getElementById("p" + n)));
      showOnly(progress.retry.length > 0 ? progress.retry : null);
      if (progress.retry.length === 0) progress.retry = null;
    }
  }
})();
