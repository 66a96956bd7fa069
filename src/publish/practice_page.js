"use strict";
(() => {
  const data = JSON.parse(document.getElementById("set-data").textContent);
  const announcer = document.getElementById("announce");
  const scoreValue = document.getElementById("score-value");
  const problems = new Map();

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

  // Repeating the same words still gets announced.
  function announce(message) {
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
    for (const slot of p.stored) if (!p.placed.includes(slot)) p.pool.append(p.buttons.get(slot));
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

  // Buttons take clicks, taps and Enter or Space alike: no dragging anywhere.
  document.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button) return;
    const p = problems.get(button.closest(".problem"));
    if (!p) return;
    if (button.dataset.slot !== undefined) move(p, Number(button.dataset.slot));
    else if (actions[button.dataset.action]) actions[button.dataset.action](p);
  });
})();
