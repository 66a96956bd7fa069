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
      placed: [],
      history: [],
      state: "open",  // "right" once checked right, "shown" once the answer was shown
    });
  }

  const textOf = (p, slot) => p.labels.get(slot);
  const matches = (order, placed) => order.length === placed.length && order.every((s, i) => s === placed[i]);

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
      button.classList.remove("right", "wrong");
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

  // The accepted order that agrees with the answer in the most positions.
  function closestOrder(p) {
    let best = p.entry.orders[0];
    let bestCount = -1;
    for (const order of p.entry.orders) {
      const count = p.placed.filter((s, i) => order[i] === s).length;
      if (count > bestCount) [best, bestCount] = [order, count];
    }
    return best;
  }

  function check(p) {
    render(p);
    const number = "問題 " + p.entry.n + ": ";
    if (p.entry.orders.some((order) => matches(order, p.placed))) {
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
    let text = p.placed.length < p.stored.length
      ? "まだ全部並べていません（" + p.placed.length + " / " + p.stored.length + "）。"
      : "違います。";
    if (p.placed.length > 0)
      text += right.length > 0 ? "正しい位置: " + right.join("、") + " 番目。" : "正しい位置のものはありません。";
    setResult(p, text, "wrong");
    announce(number + text);
  }

  function hint(p) {
    let keep = -1;
    let order = p.entry.orders[0];
    for (const candidate of p.entry.orders) {
      let k = 0;
      while (k < p.placed.length && candidate[k] === p.placed[k]) ++k;
      if (k > keep) [keep, order] = [k, candidate];
    }
    if (keep >= order.length) {
      announce("全部正しく並んでいます。答え合わせをしてください。");
      setResult(p, "全部正しく並んでいます。", "");
      return;
    }
    remember(p);
    const removed = p.placed.length - keep;
    p.placed = p.placed.slice(0, keep);
    p.placed.push(order[keep]);
    render(p);
    let text = "ヒント: " + (keep + 1) + " 番目は「" + textOf(p, order[keep]) + "」です。";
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
    p.placed = p.entry.orders[0].slice();
    render(p);
    if (p.state === "open") p.state = "shown";
    const text = "答え: " + p.entry.english;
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
