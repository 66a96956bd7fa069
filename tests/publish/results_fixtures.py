"""Results files and results codes as the practice page writes them, made
here from the format's own description so that the tally is tested against
files no part of the program wrote.

results_fixtures.py window FOLDER
    FOLDER/set.qvl (sample_sets.py test20) and its class in FOLDER/class.
results_fixtures.py class SET.qvl ANSWERS.json FOLDER
    Thirty made-up learners' results of SET (as sample_sets.py test20 makes
    it, ANSWERS.json beside it): most as .json files, five as codes pasted
    into a mail text, and one learner with an older second attempt. Writes
    FOLDER/expected.json: what the tally must show.
"""
import base64
import hashlib
import json
import os
import random
import sys
import uuid
import zlib

VERB = "http://adlnet.gov/expapi/verbs/"


def set_hash(set_path):
    with open(set_path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def activity(sha, number=None):
    base = f"urn:quorvel:set:{sha}"
    return base if number is None else f"{base}:problem:{number}"


def duration(seconds):
    return f"PT{seconds:.1f}S"


def results_document(sha, title, learner, answers, saved, attempt=None, problems=None):
    """answers: [{number, response (slot ids), success, tries, hints, seconds, choices, correct}]."""
    attempt = attempt or str(uuid.uuid4())
    klass, number, name = learner
    actor = {"objectType": "Agent", "name": name or "-",
             "account": {"homePage": "urn:quorvel:learner", "name": f"{klass}-{number}"}}
    context = {"registration": attempt}
    statements = [{"id": str(uuid.uuid4()), "actor": actor,
                   "verb": {"id": VERB + "attempted", "display": {"en-US": "attempted"}},
                   "object": {"objectType": "Activity", "id": activity(sha),
                              "definition": {"type": "http://adlnet.gov/expapi/activities/assessment",
                                             "name": {"ja": title}}},
                   "context": context, "timestamp": saved, "version": "1.0.3"}]
    for position, a in enumerate(answers, 1):
        statements.append({
            "id": str(uuid.uuid4()), "actor": actor,
            "verb": {"id": VERB + "answered", "display": {"en-US": "answered"}},
            "object": {"objectType": "Activity", "id": activity(sha, a["number"]), "definition": {
                "type": "http://adlnet.gov/expapi/activities/cmi.interaction",
                "interactionType": "sequencing",
                "choices": [{"id": str(i), "description": {"en": t}}
                            for i, t in enumerate(a.get("choices", []), 1)],
                "correctResponsesPattern": ["[,]".join(a.get("correct", []))]}},
            "result": {"response": "[,]".join(a["response"]), "success": a["success"],
                       "duration": duration(a["seconds"]),
                       "extensions": {"urn:quorvel:xapi:tries": a["tries"],
                                      "urn:quorvel:xapi:hints": a["hints"],
                                      "urn:quorvel:xapi:shown": False}},
            "context": {"registration": attempt,
                        "contextActivities": {"parent": [{"id": activity(sha)}]},
                        "extensions": {"urn:quorvel:xapi:position": position}},
            "timestamp": saved, "version": "1.0.3"})
    raw = sum(1 for a in answers if a["success"])
    total = problems or len(answers)
    statements.append({"id": str(uuid.uuid4()), "actor": actor,
                       "verb": {"id": VERB + "completed", "display": {"en-US": "completed"}},
                       "object": {"objectType": "Activity", "id": activity(sha)},
                       "result": {"score": {"raw": raw, "min": 0, "max": total,
                                            "scaled": raw / total if total else 0},
                                  "completion": raw == total,
                                  "duration": duration(sum(a["seconds"] for a in answers))},
                       "context": context, "timestamp": saved, "version": "1.0.3"})
    return {"format": "quorvel-results", "version": 1,
            "set": {"sha256": sha, "title": title, "problems": total},
            "learner": {"class": klass, "number": number, "name": name},
            "attempt": attempt, "saved": saved, "statements": statements}


def results_code(sha, learner, answers, saved, attempt=None):
    clean = [str(f).replace("\t", " ").replace("\r", " ").replace("\n", " ") for f in learner]
    lines = ["\t".join([sha[:16], *clean, attempt or str(uuid.uuid4()), saved])]
    for a in answers:
        lines.append("\t".join([str(a["number"]), ",".join(a["response"]),
                                "1" if a["success"] else "0", str(a["tries"]), str(a["hints"]),
                                str(round(a["seconds"]))]))
    text = "\n".join(lines).encode("utf-8")
    body = base64.urlsafe_b64encode(text).decode("ascii").rstrip("=")
    return f"QV1-{body}-{zlib.crc32(text) & 0xffffffff:08x}"


FAMILY = ["佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
          "吉田", "山田", "佐々木", "山口", "松本"]
GIVEN = ["花子", "太郎", "陽菜", "蓮", "結衣", "大翔", "葵", "悠真", "さくら", "湊"]


def answer_for(rng, problem, skill):
    """The first check of one learner at one problem: right with the learner's skill."""
    slots = {text: str(i) for i, text in enumerate(problem["choices"], 1)}
    right = [slots[t] for t in problem["answer"]]
    hard = problem["number"] in (4, 11)  # two problems most of the class gets wrong
    success = rng.random() < (skill * 0.35 if hard else skill)
    if success:
        response = right
    elif hard:
        # The wrong order most of the class builds: the last two swapped.
        response = right[:-2] + [right[-1], right[-2]] if rng.random() < 0.7 else \
            list(reversed(right))
    else:
        response = list(right)
        while response == right:
            rng.shuffle(response)
    hints = rng.choice([0, 0, 0, 1, 2]) if not success else 0
    return {"number": problem["number"], "response": response, "success": success,
            "tries": 1 if success else rng.randint(2, 4), "hints": hints,
            "seconds": round(rng.uniform(5, 60), 1), "choices": problem["choices"],
            "correct": right}


def make_class(set_path, answers_path, folder):
    rng = random.Random(29)
    sha = set_hash(set_path)
    with open(answers_path, encoding="utf-8") as f:
        problems = json.load(f)["problems"]
    title = "1学期 期末テスト 英語"
    os.makedirs(folder, exist_ok=True)
    learners, codes, expected = [], [], []
    for i in range(30):
        klass = str(1 + i // 15)
        number = str(1 + i % 15)
        name = f"{FAMILY[i % 15]} {GIVEN[i % 10]}"
        learners.append((klass, number, name))
    # Read in another order than the class list's, so that the sort shows.
    order = list(range(30))
    rng.shuffle(order)
    for k, i in enumerate(order):
        klass, number, name = learners[i]
        skill = rng.uniform(0.45, 0.98)
        # Some leave the last problems undone.
        done = problems if rng.random() < 0.8 else problems[:rng.randint(12, 19)]
        answers = [answer_for(rng, p, skill) for p in done]
        saved = f"2026-12-17T{10 + k // 6:02d}:{k % 60:02d}:00.000Z"
        if k < 5:
            codes.append(results_code(sha, learners[i], answers, saved))
        else:
            with open(os.path.join(folder, f"test-{klass}-{number}-{name}.json"), "w",
                      encoding="utf-8") as f:
                json.dump(results_document(sha, title, learners[i], answers, saved,
                                           problems=len(problems)), f, ensure_ascii=False)
        expected.append({"class": klass, "number": number, "name": name,
                         "answers": [{"number": a["number"], "success": a["success"],
                                      "response": a["response"], "hints": a["hints"],
                                      "seconds": a["seconds"]} for a in answers]})
    # A learner's older attempt, saved the evening before: it is left out.
    klass, number, name = learners[7]
    older = [answer_for(rng, p, 0.2) for p in problems]
    with open(os.path.join(folder, f"test-{klass}-{number}-{name} (1).json"), "w",
              encoding="utf-8") as f:
        json.dump(results_document(sha, title, learners[7], older, "2026-12-16T20:00:00.000Z"),
                  f, ensure_ascii=False)
    with open(os.path.join(folder, "codes.txt"), "w", encoding="utf-8") as f:
        f.write("先生へ\n結果コードを送ります。\n")
        for code in codes:
            f.write(f"> {code}\n\n")
        f.write("よろしくお願いします。\n")
    with open(os.path.join(folder, "expected.json"), "w", encoding="utf-8") as f:
        json.dump({"sha256": sha, "problems": problems, "learners": expected,
                   "older": f"test-{klass}-{number}-{name} (1).json"}, f, ensure_ascii=False)


def make_window(folder):
    import shutil
    import subprocess
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, "sample_sets.py"), "test20",
                    os.path.join(folder, "set.qvl"), os.path.join(folder, "answers.json")],
                   check=True)
    make_class(os.path.join(folder, "set.qvl"), os.path.join(folder, "answers.json"),
               os.path.join(folder, "class"))
    os.replace(os.path.join(folder, "class", "expected.json"), os.path.join(folder, "expected.json"))


if __name__ == "__main__":
    if sys.argv[1] == "class":
        make_class(*sys.argv[2:5])
    elif sys.argv[1] == "window":
        make_window(sys.argv[2])
