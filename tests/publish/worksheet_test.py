"""The worksheet and its answer key, read back with pdftotext.

worksheet_test.py QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR

Every published problem is on the sheet once and in the key once, in
order; each sits whole on one page (number, Japanese sentence, numbered
choices, sentence start); the key gives its order as choice numbers; the
problems with an error are left out and named. One-extra-word problems
show their extra choices in the key, and a sheet with lower-case first
words says so once.
"""
import json
import os
import re
import subprocess
import sys


def squeeze(text):
    return re.sub(r"\s+", " ", text).strip()


def bare(text):
    return re.sub(r"\s+", "", text)


def pages_of(pdf):
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8")
    return text.split("\f")[:-1]


def numbered(page):
    """The problem numbers that start a line of the page, in page order."""
    return [int(m.group(1)) for m in re.finditer(r"^\s*(\d+)\.\s", page, re.M)]


def orders_of(problem):
    """Every right order as choice numbers: equal choices may trade places."""
    choices, answer = problem["choices"], problem["answer"]
    results = []

    def walk(at, used, order):
        if at == len(answer):
            results.append("-".join(str(i + 1) for i in order))
            return
        for i, text in enumerate(choices):
            if i not in used and text == answer[at]:
                walk(at + 1, used | {i}, order + [i])

    walk(0, set(), [])
    return results


def check_rules(publish, sample_sets, work, expect):
    """One-extra-word problems in the key as the order and the extra
    choices, "3-1-4-2（不要 5）"; the lower-case note once on the sheet."""
    qvl, answers = os.path.join(work, "rules.qvl"), os.path.join(work, "rules.json")
    pdf = os.path.join(work, "rules.pdf")
    subprocess.run([sys.executable, sample_sets, "rules", qvl, answers], check=True)
    expected = json.load(open(answers, encoding="utf-8"))
    run = subprocess.run([publish, "worksheet", qvl, "-o", pdf, "--key"], capture_output=True,
                         text=True)
    expect(run.returncode == 0, f"rules: exit status {run.returncode}: {run.stderr}")
    pages = pages_of(pdf)
    text = "\f".join(pages)
    expect(text.count("文頭にくる語も小文字で示してあります") == 1, "rules: the lower-case note, once")
    key = "\n".join(p for p in pages if "解答" in p[:300])
    for problem in expected["problems"]:
        n, choices = problem["number"], problem["choices"]
        order = "-".join(str(choices.index(t) + 1) for t in problem["answer"])
        extras = ", ".join(str(choices.index(t) + 1) for t in problem["extras"])
        entry = re.split(rf"(?m)^\s*{n}\.\s", key, maxsplit=1)[-1]
        entry = re.split(r"(?m)^\s*\d+\.\s", entry, maxsplit=1)[0]
        # The order and its extra choices, on one line or, when long, two.
        shown = re.findall(r"\d+(?:-\d+)+|（不要 [\d, ]+）", entry)
        wanted = [order] + ([f"（不要 {extras}）"] if extras else [])
        expect(shown == wanted, f"rules {n}: key shows {shown}, expected {wanted}")
        # The key shows the English sentence as stored, capital and all.
        english = {1: "I go to school", 2: "This is my pen.", 3: "She studies", 4: "May I"}[n]
        expect(english in squeeze(entry), f"rules {n}: English sentence not in the key")


def main():
    publish, sample_sets, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    qvl, answers = os.path.join(work, "sheet.qvl"), os.path.join(work, "sheet.json")
    pdf = os.path.join(work, "sheet.pdf")
    subprocess.run([sys.executable, sample_sets, "practice", "60", qvl, answers, "--errors"],
                   check=True)
    expected = json.load(open(answers, encoding="utf-8"))
    run = subprocess.run([publish, "worksheet", qvl, "-o", pdf, "--key"], capture_output=True,
                         text=True)
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)

    # Exit 1: problems are left out, each named with the reason.
    expect(run.returncode == 1, f"exit status {run.returncode}: {run.stderr}")
    named = [int(n) for n in re.findall(r"^.*:(\d+): error: .*（書き出しません）$", run.stderr, re.M)]
    expect(named == expected["leftOut"], f"left out {named}, expected {expected['leftOut']}")

    pages = pages_of(pdf)
    key_start = next(i for i, p in enumerate(pages) if "解答" in p.split("\n", 3)[0] + p[:200])
    sheet, key = pages[:key_start], pages[key_start:]
    expect(len(sheet) > 2, f"the sheet should take several pages, took {len(sheet)}")
    wanted = [p["number"] for p in expected["problems"]]
    on_sheet = [n for page in sheet for n in numbered(page)]
    in_key = [n for page in key for n in numbered(page)]
    expect(on_sheet == wanted, f"problems on the sheet {on_sheet}, expected {wanted}")
    expect(in_key == wanted, f"problems in the key {in_key}, expected {wanted}")

    for problem in expected["problems"]:
        n = problem["number"]
        page = next((p for p in sheet if n in numbered(p)), "")
        # The problem's block runs from its number to the next number.
        block = re.split(rf"(?m)^\s*{n}\.\s", page, maxsplit=1)[-1]
        block = re.split(r"(?m)^\s*\d+\.\s", block, maxsplit=1)[0]
        expect(bare(problem["japanese"]) in bare(block), f"{n}: Japanese sentence not whole on its page")
        for i, choice in enumerate(problem["choices"]):
            expect(f"{i + 1} {squeeze(choice)}" in squeeze(block), f"{n}: choice {i + 1} not on its page")
        key_page = next((p for p in key if n in numbered(p)), "")
        entry = re.split(rf"(?m)^\s*{n}\.\s", key_page, maxsplit=1)[-1]
        entry = re.split(r"(?m)^\s*\d+\.\s", entry, maxsplit=1)[0]
        shown = re.findall(r"(?<![\w-])(\d+(?:-\d+)+|\d)(?![\w-])", entry.split("\n")[0])
        first = shown[0] if shown else None
        orders = orders_of(problem)
        expect(first in orders, f"{n}: key order {first}, expected one of {orders}")
        listed = re.findall(r"\b\d+(?:-\d+)+\b", entry)
        expect(all(o in listed for o in orders), f"{n}: key lists {listed}, expected all of {orders}")

    # Without --key there is no key.
    plain = os.path.join(work, "plain.pdf")
    # Exit 1: the set's problems with an error are left out.
    result = subprocess.run([publish, "worksheet", qvl, "-o", plain], capture_output=True)
    expect(result.returncode in (0, 1), f"worksheet without --key: exit {result.returncode}")
    plain_pages = pages_of(plain)
    expect(len(plain_pages) == len(sheet), f"{len(plain_pages)} pages without the key, {len(sheet)} with")
    expect(not any("解答" in p for p in plain_pages), "a key without --key")

    expect(not any("文頭にくる語" in p for p in pages), "the lower-case note on a sheet without such problems")
    check_rules(publish, sample_sets, work, expect)

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        print(f"worksheet: {len(wanted)} problems on {len(sheet)} sheet pages and {len(key)} key pages")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
