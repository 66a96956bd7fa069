"use strict";
// Reports the practice page to the LMS it is opened in, through the LMS's
// SCORM 1.2 API: each check as an interaction, the score, whether every
// problem is right, and the time spent. Where no API is found (the page
// opened from a file, or in a plain browser) it does nothing at all.
(function () {
  // The SCORM 1.2 way: the API object on a parent window (seven levels at
  // most), else on the opener's. A frame of another origin cannot be read,
  // and is passed over.
  function apiIn(start) {
    let win = start;
    for (let level = 0; win && level <= 7; ++level) {
      try {
        if (win.API && typeof win.API.LMSInitialize === "function") return win.API;
      } catch (e) {
        return null;
      }
      if (!win.parent || win.parent === win) return null;
      win = win.parent;
    }
    return null;
  }
  const api = apiIn(window) || (window.opener ? apiIn(window.opener) : null);
  if (!api || String(api.LMSInitialize("")) !== "true") return;
  // The page, whose script runs next, then leaves the learner to the LMS.
  document.documentElement.dataset.lms = "scorm12";

  const started = Date.now();
  let finished = false;
  let pending = false;

  function set(name, value) {
    if (finished) return;
    api.LMSSetValue(name, String(value));
  }

  // CMITimespan: HHHH:MM:SS.SS.
  function timespan(seconds) {
    const hundredths = Math.max(0, Math.round(seconds * 100));
    const pad = (n, width) => String(n).padStart(width, "0");
    const h = Math.min(9999, Math.floor(hundredths / 360000));
    const m = Math.floor(hundredths / 6000) % 60;
    const s = Math.floor(hundredths / 100) % 60;
    return pad(h, 4) + ":" + pad(m, 2) + ":" + pad(s, 2) + "." + pad(hundredths % 100, 2);
  }

  // CMIIdentifier: printable ASCII without blanks, at most 255.
  function identifier(text) {
    return String(text).replace(/[^\x21-\x7e]/g, "_").slice(0, 255);
  }

  // The choices of a sequencing response, comma-separated; a response the
  // LMS cannot hold whole (255 characters) is not cut into a wrong one.
  function pattern(ids) {
    const text = ids.map(String).join(",");
    return text.length <= 255 ? text : null;
  }

  function setId() {
    const data = document.getElementById("set-data");
    try {
      const sha = data ? JSON.parse(data.textContent).sha256 : null;
      return typeof sha === "string" && /^[0-9a-f]{64}$/.test(sha) ? sha : null;
    } catch (e) {
      return null;
    }
  }
  const sha256 = setId();
  function problemId(number) {
    return identifier(
      sha256 ? "urn:quorvel:set:" + sha256 + ":problem:" + number : "problem-" + number);
  }

  // A reopened attempt keeps what the LMS holds: "completed" stays.
  let status = String(api.LMSGetValue("cmi.core.lesson_status"));
  if (status !== "completed") {
    status = "incomplete";
    set("cmi.core.lesson_status", status);
  }
  set("cmi.core.exit", "suspend");
  // Nor is a score lowered: the page opened afresh on another computer, or
  // after its progress was cleared, starts from nothing.
  const held = String(api.LMSGetValue("cmi.core.score.raw"));
  let best = held !== "" && Number(held) >= 0 ? Number(held) : -1;

  // The two reports of one check come together: they go to the LMS in one
  // commit.
  function commitSoon() {
    if (pending || finished) return;
    pending = true;
    setTimeout(() => {
      pending = false;
      if (finished) return;
      set("cmi.core.session_time", timespan((Date.now() - started) / 1000));
      api.LMSCommit("");
    }, 0);
  }

  // One interaction per check, as SCORM 1.2 journals them.
  document.addEventListener("quorvel-answer", (event) => {
    const d = event.detail || {};
    const n = Number(api.LMSGetValue("cmi.interactions._count")) || 0;
    const at = "cmi.interactions." + n + ".";
    set(at + "id", problemId(d.number));
    set(at + "type", "sequencing");
    const response = pattern(d.response || []);
    if (response !== null) set(at + "student_response", response);
    let k = 0;
    for (const order of d.correct || []) {
      const right = pattern(order);
      if (right === null) continue;
      set(at + "correct_responses." + k + ".pattern", right);
      ++k;
    }
    set(at + "result", d.success ? "correct" : "wrong");
    set(at + "latency", timespan(Number(d.seconds) || 0));
    commitSoon();
  });

  // The score in percent of the problems right at the first check, which
  // is what an LMS grades by (Moodle takes the raw score as the grade, out
  // of 100 by default); completed once every problem has been made right.
  document.addEventListener("quorvel-progress", (event) => {
    const d = event.detail || {};
    const max = Number(d.max) || 0;
    const score = max > 0 ? Math.round((100 * (Number(d.raw) || 0)) / max) : -1;
    if (score > best) {
      best = score;
      set("cmi.core.score.min", 0);
      set("cmi.core.score.max", 100);
      set("cmi.core.score.raw", score);
    }
    if (d.complete && status !== "completed") {
      status = "completed";
      set("cmi.core.lesson_status", status);
    }
    set("cmi.core.exit", status === "completed" ? "" : "suspend");
    commitSoon();
  });

  window.addEventListener("pagehide", () => {
    if (finished) return;
    set("cmi.core.session_time", timespan((Date.now() - started) / 1000));
    api.LMSCommit("");
    finished = true;
    api.LMSFinish("");
  });
})();
