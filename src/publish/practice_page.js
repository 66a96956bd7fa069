"use strict";
(() => {
  const data = JSON.parse(document.getElementById("set-data").textContent);
  const announcer = document.getElementById("announce");
  const scoreValue = document.getElementById("score-value");
  const problems = new Map();
  const storeKey = "quorvel-page " + data.key;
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

  const actions = { check, hint, undo, restart, show };
  dealChoices();
  keepProgress();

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
    progress = { v: 1, done: {}, retry: null, dealt: {} };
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
