"""The test sets of the Moodle import test, each a problem file SET.qvl and
SET.json: the category Moodle must file the questions under, and for every
question that must arrive its name, its type (ordering, or ddwtos for a
one-extra-word problem), its items in the answer order as a learner reads
them, the extra items a ddwtos question leaves over, and whether its text
carries the note on a lower-case first word.

moodle_sets.py FOLDER
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "publish"))
import sample_sets  # noqa: E402

record = sample_sets.record
BLANKS = " \u3000"


NAME_LENGTH = 15


def name(number, japanese):
    """The name as Moodle keeps it: the number and the start of the Japanese."""
    japanese = japanese.strip(BLANKS)
    if not japanese:
        return f"{number:03d}"
    start = japanese[:NAME_LENGTH].replace("<", "\uff1c").replace(">", "\uff1e")
    return f"{number:03d} {start}" + ("\u2026" if len(japanese) > NAME_LENGTH else "")


def expected(number, japanese, stored, order, extras=(), lower=False):
    return {"name": name(number, japanese), "type": "ddwtos" if extras else "ordering",
            "answer": [stored[i].strip(BLANKS) for i in order],
            "extras": [e.strip(BLANKS) for e in extras], "lowerStart": lower}


def problem(japanese, start, stored, order, end):
    english = " ".join(([start] if start else []) + [stored[i].strip(BLANKS) for i in order]) + end
    return record(japanese, english, stored, end, start), order


def marks():
    """Texts that need escaping, every count of choices, blanks at choice ends."""
    made = [
        problem("彼は私に「だめ」と言った。", "He", ["to me", "said", "\"don't\""], [1, 2, 0], "."),
        problem("トム＆ジェリー", "", ["< cats", "Tom & Jerry", "> dogs"], [1, 0, 2], "."),
        problem("私は毎朝友達と電車で学校へ行きます。", "I",
                ["by train", "with friends", "go", "morning", "to school", "every", "today's"],
                [2, 4, 0, 5, 3, 1, 6], "."),
        problem("窓を開けてもいいですか。", "May", ["open the window", "I"], [1, 0], "?"),
        problem("兄は3年間東京に住んでいます。", "My brother",
                ["\u3000in Tokyo ", " has lived\u3000", "for three years  "], [1, 0, 2], "."),
        problem("得点は0対3だった。", "The score", ["to 3", "was", "0"], [1, 2, 0], "."),
        problem("こんにちは、世界。", "Hello", ["world"], [0], "."),
        problem("やあ。", "Hi", [], [], "."),
        problem("半分のカップ", "Add", ["1/2 cup", "of milk"], [0, 1], "."),
    ]
    records = [r for r, _ in made]
    questions = [expected(n, r[0], r[2:9], order) for n, (r, order) in enumerate(made, 1)
                 if len(order) >= 2]
    return records, questions


def cut_name(title):
    """The category name as Moodle stores it: entities stay, at most 255
    characters (the column's size, not bytes)."""
    kept = ""
    for c in title:
        stored = {"&": "&amp;", "<": "&lt;", ">": "&gt;"}.get(c, c)
        if len(kept) + len(stored) > 255:
            break
        kept += stored
    return kept.strip()


def demo_like(title):
    records = [record(j, " ".join([s] + [c[i] for i in o]) + e, c, e, s)
               for (j, s, c, e), o in zip(sample_sets.DEMO[:3], sample_sets.DEMO_ORDERS[:3])]
    questions = [expected(n, r[0], r[2:9], o) for n, (r, o) in enumerate(
        zip(records, sample_sets.DEMO_ORDERS[:3]), 1)]
    return records, questions


def rules():
    """One-extra-word problems, a lower-case first word and an ordinary one."""
    records, questions = [], []
    for n, (japanese, start, stored, answer, extras, end, english) in enumerate(sample_sets.RULES, 1):
        records.append(record(japanese, english, stored, end, start))
        order = [stored.index(a) for a in answer]
        questions.append(expected(n, japanese, stored, order, extras, start == ""))
    return records, questions


def main():
    folder = sys.argv[1]
    sets = {}

    def add(name, title, category, records, questions):
        path = os.path.join(folder, name)
        sample_sets.write_set(path + ".qvl", title, records)
        sets[name] = {"category": category, "questions": questions}

    # The practice set of the browser tests; Moodle leaves its ambiguous problem out.
    practice_qvl = os.path.join(folder, "practice.qvl")
    practice_json = os.path.join(folder, "practice.answers.json")
    sample_sets.practice(12, practice_qvl, practice_json, True)
    with open(practice_json, encoding="utf-8") as f:
        answers = json.load(f)
    sets["practice"] = {"category": "英語の並べ替え 練習", "questions": [
        expected(p["number"], p["japanese"], p["choices"], [p["choices"].index(a) for a in p["answer"]])
        for p in answers["problems"] if len(set(p["choices"])) == len(p["choices"])]}
    # The golden set of the practice page and the guide's demonstration set.
    sample_sets.small(os.path.join(folder, "small.qvl"))
    special = sample_sets.special()[0]
    sets["small"] = {"category": "小さな問題集 &lt;1&gt;", "questions": [
        expected(1, "兄は3年間東京に住んでいます。", ["has lived", "in Tokyo", "for three years"],
                 [0, 1, 2]),
        expected(3, special[0], ["<b>Tom</b>", "</script><script>alert(1)</script>", "& \"quotes\""],
                 [0, 1, 2])]}
    sample_sets.demo(os.path.join(folder, "demo.qvl"))
    sets["demo"] = {"category": "英語の並べ替え 第1回", "questions": [
        expected(n, j, c, o) for n, ((j, _, c, _), o) in enumerate(
            zip(sample_sets.DEMO, sample_sets.DEMO_ORDERS), 1)]}

    records, questions = marks()
    add("marks", "A & \"B\" & 'C'", "A &amp; \"B\" &amp; 'C'", records, questions)
    add("slashes", "/1学期/期末 テスト/", "/1学期/期末 テスト/", *demo_like(""))
    add("top", "top", "top (問題集)", *demo_like(""))
    long_title = ("並べ替え&<練習>/" * 40)[:280]
    add("long", long_title, cut_name(long_title), *demo_like(""))
    # The column holds 255 characters: 200 kanji (600 bytes) go in whole.
    kanji = ("漢字の並べ替え練習" * 23)[:200]
    add("kanji200", kanji, kanji, *demo_like(""))
    add("untitled", "", "問題集", *demo_like(""))
    add("extra", "不要語と小文字の文頭", "不要語と小文字の文頭", *rules())
    with open(os.path.join(folder, "sets.json"), "w", encoding="utf-8") as f:
        json.dump(sets, f, ensure_ascii=False, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
