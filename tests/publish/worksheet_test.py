"""The worksheet in each of its forms, read back with pdftotext.

worksheet_test.py QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR

Each case runs the worksheet command as a teacher would and reads the PDF
back as a learner reads the page: every published problem is on the sheet
once, in order, whole on one page; the key agrees with the choices as they
are printed (the order recovered from the printed text, whatever marks and
version); the test layout puts at least 12 ordinary problems on a page and
has an answer sheet with a field per problem; the cards hold every choice
once. Problems with an error are left out and named.
"""
import json
import os
import re
import subprocess
import sys

LABELS = {"1": "1234567", "a": "abcdefg", "A": "ABCDEFG", "ア": "アイウエオカキ", "①": "①②③④⑤⑥⑦"}


def squeeze(text):
    return re.sub(r"\s+", " ", text).strip()


def bare(text):
    return re.sub(r"\s+", "", text)


def pages_of(pdf):
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8")
    return text.split("\f")[:-1]


def heading(page):
    """The page's first line of text: its title."""
    return next((line.strip() for line in page.split("\n") if line.strip()), "")


def numbered(page, style):
    """The problem numbers that start a line of the page, in page order."""
    pattern = r"^\s*(\d+)\.\s" if style == "dot" else r"^\s*\((\d+)\)\s"
    return [int(m.group(1)) for m in re.finditer(pattern, page, re.M)]


def block_of(page, n, style):
    """The text from problem n's number to the next number on the page."""
    mark = rf"{n}\." if style == "dot" else rf"\({n}\)"
    other = r"\d+\." if style == "dot" else r"\(\d+\)"
    block = re.split(rf"(?m)^\s*{mark}\s", page, maxsplit=1)[-1]
    return re.split(rf"(?m)^\s*{other}\s", block, maxsplit=1)[0]


def set_number(entry, printed):
    """The set's number a key entry gives beside the printed one: "〔問題 4〕",
    or the printed number when the entry gives none."""
    found = re.match(r"\s*〔問題 (\d+)〕", entry)
    return int(found.group(1)) if found else printed


def footer(page):
    """The page's last line of text: its number."""
    lines = [line.strip() for line in page.split("\n") if line.strip()]
    return lines[-1] if lines else ""


def is_answer(problem, texts):
    return [squeeze(t) for t in texts] == [squeeze(a) for a in problem["answer"]]


class Run:
    """One run of the worksheet command and its pages, split into parts."""

    def __init__(self, publish, qvl, work, name, args):
        self.pdf = os.path.join(work, name + ".pdf")
        if os.path.exists(self.pdf):
            os.remove(self.pdf)
        self.result = subprocess.run([publish, "worksheet", qvl, "-o", self.pdf] + args,
                                     capture_output=True, text=True)
        self.pages = pages_of(self.pdf) if os.path.exists(self.pdf) else []

    def part(self, word, letter=""):
        """The pages whose heading ends in `word` (and the version's letter)."""
        suffix = word + (f"（{letter}）" if letter else "")
        return [p for p in self.pages if heading(p).endswith(suffix)]

    def following(self, first_pages):
        """Pages from the first of `first_pages` up to the next heading of another part."""
        if not first_pages:
            return []
        start = self.pages.index(first_pages[0])
        out = [self.pages[start]]
        for page in self.pages[start + 1:]:
            if heading(page) != "" and heading(page) != heading(self.pages[start]) \
                    and not page_continues(page):
                break
            out.append(page)
        return out


def page_continues(page):
    """A page that carries on a part: it starts with a problem, not a heading."""
    first = heading(page)
    return bool(re.match(r"^(\d+\.|\(\d+\))(\s|$)", first))


def printed_choices(block):
    """The choices of a test-layout problem, as printed inside ( ... / ... )."""
    text = squeeze(block)
    match = re.search(r"\( (.*) \)", text)
    return match.group(1).split(" / ") if match else []


def split_mark(choice, marks):
    mark, _, text = choice.partition(" ")
    return (mark, text) if mark in marks else (None, choice)


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition


def identity(choices):
    return tuple(sorted(squeeze(c) for c in choices))


def check_drill(c, run, expected, name, marks=LABELS["1"]):
    key = run.following(run.part("解答"))
    sheet = [p for p in run.pages if p not in key]
    # Printed from 1 without the gaps the left-out problems would leave.
    wanted = list(range(1, len(expected["problems"]) + 1))
    c.expect(len(sheet) > 2, f"{name}: the sheet should take several pages, took {len(sheet)}")
    c.expect([n for p in sheet for n in numbered(p, "dot")] == wanted, f"{name}: sheet order")
    c.expect([n for p in key for n in numbered(p, "dot")] == wanted, f"{name}: key order")
    for n, problem in enumerate(expected["problems"], 1):
        page = next((p for p in sheet if n in numbered(p, "dot")), "")
        block = block_of(page, n, "dot")
        c.expect(bare(problem["japanese"]) in bare(block), f"{name} {n}: Japanese not whole")
        for i, choice in enumerate(problem["choices"]):
            c.expect(f"{marks[i]} {squeeze(choice)}" in squeeze(block),
                     f"{name} {n}: choice {i + 1} not on its page")
        entry = block_of(next((p for p in key if n in numbered(p, "dot")), ""), n, "dot")
        c.expect(set_number(entry, n) == problem["number"],
                 f"{name} {n}: the key names problem {set_number(entry, n)} of the set")
        mark = f"[{re.escape(marks)}]"
        first_line = re.sub(r"〔問題 \d+〕", "", entry.split("\n")[0])
        shown = re.findall(rf"(?<![\w-])({mark}(?:-{mark})+|{mark})(?![\w-])", first_line)
        texts = [problem["choices"][marks.index(i)] for i in shown[0].split("-")] if shown else []
        c.expect(is_answer(problem, texts), f"{name} {n}: key {shown[:1]} is no right order")


def test_sheet(c, run, expected, name, letter="", marks=None, ask=(), points=1):
    """The question pages and answer sheet of one version of the test layout;
    returns {identity: printed choice texts in order} and the key check."""
    sheet = [p for p in run.pages if heading(p).endswith(f"（{letter}）" if letter else "")
             and "解答" not in heading(p)]
    sheet = run.following(sheet[:1]) if sheet else []
    answer_sheet = run.following(run.part("解答用紙", letter))
    key = run.following(run.part("解答", letter))
    problems = expected["problems"]
    c.expect(len(sheet) > 0 and len(answer_sheet) > 0 and len(key) > 0,
             f"{name} {letter}: sheet, answer sheet and key each present")
    on_sheet = [n for p in sheet for n in numbered(p, "paren")]
    c.expect(on_sheet == list(range(1, len(problems) + 1)),
             f"{name} {letter}: the sheet numbers {on_sheet}, expected (1) to ({len(problems)})")
    by_identity = {identity(p["choices"]): p for p in problems}
    shown = {}
    for page in sheet:
        for n in numbered(page, "paren"):
            block = block_of(page, n, "paren")
            printed = printed_choices(block)
            split = [split_mark(choice, marks or "") for choice in printed]
            texts = [text for _, text in split]
            problem = by_identity.get(identity(texts))
            if not c.expect(problem is not None, f"{name} {letter} ({n}): choices {printed} "
                                                 "are no problem's, or not whole on the page"):
                continue
            c.expect(bare(problem["japanese"]) in bare(block), f"{name} ({n}): Japanese not whole")
            c.expect(not is_answer(problem, texts) or len(set(texts)) < 2,
                     f"{name} {letter} ({n}): printed in the answer order")
            if marks:
                c.expect([m for m, _ in split] == list(marks[:len(split)]),
                         f"{name} ({n}): marks {[m for m, _ in split]}")
            shown[n] = (problem, texts)
    # The answer sheet: a field per problem, the header and the score box.
    answer_text = "\n".join(answer_sheet)
    fields = [int(m) for m in re.findall(r"\((\d+)\)", answer_text)]
    c.expect(sorted(fields) == sorted(shown), f"{name} {letter}: answer fields {fields}")
    for page in answer_sheet:
        for word in ("解答用紙", "組", "番", "名前", f"/ {len(shown) * points}"):
            c.expect(word in page, f"{name} {letter}: an answer sheet page without {word}")
    rows = [len([line for line in p.split("\n") if re.search(r"\(\d+\)", line)])
            for p in answer_sheet]
    c.expect(len(rows) < 2 or rows[-1] > 1, f"{name} {letter}: answer rows by page {rows}")
    for part, pages in (("問題用紙", sheet), ("解答用紙", answer_sheet), ("解答", key)):
        label = part + (f"（{letter}）" if letter else "")
        wanted = [f"{label} {i}/{len(pages)}" for i in range(1, len(pages) + 1)]
        c.expect([footer(p) for p in pages] == wanted,
                 f"{name} {letter}: page numbers {[footer(p) for p in pages]}, expected {wanted}")
    for position in ask:
        c.expect(answer_text.count(f"{position}番目") == len(shown),
                 f"{name} {letter}: {position}番目 boxes {answer_text.count(f'{position}番目')}")
    # The key, read through the printed choices, numbered as the sheet is.
    keyed = [n for page in key for n in numbered(page, "paren")]
    c.expect(keyed == sorted(shown), f"{name} {letter}: key numbers {keyed}")
    for page in key:
        for n in numbered(page, "paren"):
            if n not in shown:
                continue
            problem, texts = shown[n]
            entry = squeeze(block_of(page, n, "paren"))
            c.expect(set_number(entry, n) == problem["number"],
                     f"{name} {letter} ({n}): the key names problem {set_number(entry, n)}, "
                     f"the sheet printed problem {problem['number']}")
            order_marks = marks or LABELS["1"]
            if ask:
                for position in ask:
                    found = re.search(rf"{position}番目 (\S+)", entry)
                    mark = found.group(1) if found else ""
                    at = order_marks.find(mark)
                    right = squeeze(problem["answer"][position - 1])
                    c.expect(at >= 0 and at < len(texts) and squeeze(texts[at]) == right,
                             f"{name} {letter} {n}: {position}番目 {mark}, expected {right}")
            order = re.search(rf"(?<!\S)([{re.escape(order_marks)}](?:-[{re.escape(order_marks)}])+)"
                              r"(?!\S)", entry)
            picked = [texts[order_marks.index(m)] for m in order.group(1).split("-")] \
                if order else []
            c.expect(is_answer(problem, picked), f"{name} {letter} {n}: key order "
                                                 f"{order.group(1) if order else None}")
    return shown, sheet


def check_rules(c, publish, sample_sets, work):
    """One-extra-word problems in the key as the order and the extra
    choices, "3-1-4-2（不要 5）"; the lower-case note once on the sheet; in
    either layout."""
    qvl, answers = os.path.join(work, "rules.qvl"), os.path.join(work, "rules.json")
    subprocess.run([sys.executable, sample_sets, "rules", qvl, answers], check=True)
    expected = json.load(open(answers, encoding="utf-8"))
    for layout in ("drill", "test"):
        run = Run(publish, qvl, work, f"rules_{layout}", ["--layout", layout, "--key"])
        name = f"rules ({layout})"
        c.expect(run.result.returncode == 0, f"{name}: exit {run.result.returncode}: {run.result.stderr}")
        text = "\f".join(run.pages)
        c.expect(text.count("文頭にくる語も小文字で示してあります") == 1, f"{name}: the lower-case note, once")
        key = "\n".join(p for p in run.pages if "解答" in p[:300] and "解答用紙" not in p[:300])
        for problem in expected["problems"]:
            n, choices = problem["number"], problem["choices"]
            order = "-".join(str(choices.index(t) + 1) for t in problem["answer"])
            extras = ", ".join(str(choices.index(t) + 1) for t in problem["extras"])
            entry = block_of(key, n, "dot" if layout == "drill" else "paren")
            # The order and its extra choices, on one line or, when long, two.
            shown = re.findall(r"\d+(?:-\d+)+|（不要 [\d, ]+）", entry)
            wanted = [order] + ([f"（不要 {extras}）"] if extras else [])
            c.expect(shown == wanted, f"{name} {n}: key shows {shown}, expected {wanted}")
            # The key shows the English sentence as stored, capital and all.
            english = {1: "I go to school", 2: "This is my pen.", 3: "She studies", 4: "May I"}[n]
            c.expect(english in squeeze(entry), f"{name} {n}: English sentence not in the key")


def check_class_test(c, publish, sample_sets, work):
    """A class test of twenty: its 大問 heading and points, a name line on the
    question sheet, the answer sheet whole on one page; and --ask 2,4 leaving
    out the three problems of three pieces, the rest numbered without gaps
    and the key naming the set's problem beside each printed number."""
    qvl, answers = os.path.join(work, "test20.qvl"), os.path.join(work, "test20.json")
    subprocess.run([sys.executable, sample_sets, "test20", qvl, answers], check=True)
    expected = json.load(open(answers, encoding="utf-8"))
    run = Run(publish, qvl, work, "test20", ["--layout", "test", "--key", "--section", "1",
                                             "--points", "2", "--name-line"])
    c.expect(run.result.returncode == 0, f"test20: exit {run.result.returncode} {run.result.stderr}")
    test_sheet(c, run, expected, "test20", points=2)
    first = run.pages[0] if run.pages else ""
    c.expect(re.search(r"(?<!\S)1 日本文の意味を表すように.*?（各 2 点）", squeeze(first)),
             "test20: the 大問 heading 1 and （各 2 点） do not open the instruction")
    c.expect(all(word in first for word in ("組", "番", "名前")), "test20: no name line")
    c.expect(not re.search(r"/ \d+\s*$", first, re.M), "test20: a score box on the question sheet")
    # Twenty answer rows on one page, with or without the heading and name line.
    plain = Run(publish, qvl, work, "test20_plain", ["--layout", "test"])
    for name, pages in (("test20", run.part("解答用紙")), ("test20 plain", plain.part("解答用紙"))):
        c.expect(len(pages) == 1 and "(20)" in pages[0],
                 f"{name}: the answer sheet takes {len(pages)} pages")

    # The heading's other forms; (options, on the first page, not there).
    for options, present, absent in [
            (["--layout", "test", "--section", "第2問"], "第2問 日本文の意味を表すように", "各"),
            (["--layout", "test", "--points", "5"], "解答用紙に書きなさい。 （各 5 点）", "組"),
            (["--name-line"], "組 番 名前", "____"),
            (["--section", "3"], "____ 3 1. 兄は", "組")]:
        form = Run(publish, qvl, work, "test20_form", options)
        page = squeeze(form.pages[0]) if form.pages else ""
        c.expect(form.result.returncode == 0 and present in page and absent not in page,
                 f"{' '.join(options)}: the first page reads {page[:160]!r}")
    fives = Run(publish, qvl, work, "test20_form", ["--layout", "test", "--points", "5"])
    c.expect(any("/ 100" in p for p in fives.part("解答用紙")), "--points 5: no score box / 100")

    ask = Run(publish, qvl, work, "test20_ask", ["--layout", "test", "--key", "--ask", "2,4",
                                                 "--labels", "ア"])
    short = [p["number"] for p in expected["problems"] if len(p["answer"]) < 4]
    named = [int(n) for n in re.findall(r"^.*:(\d+): warning: \[ask\] .*place 4 cannot be asked \(not written\)$",
                                        ask.result.stderr, re.M)]
    c.expect(ask.result.returncode == 1 and named == short,
             f"ask 2,4: exit {ask.result.returncode}, left out {named}, expected {short}")
    kept = [p for p in expected["problems"] if p["number"] not in short]
    test_sheet(c, ask, {"problems": kept}, "ask 2,4", marks=LABELS["ア"], ask=(2, 4))
    # The notices say which set problem each printed number is, a run in a line.
    said = {}
    for first_set, last_set, first_printed, last_printed in re.findall(
            r"\[renumbered\] Problems? (\d+)(?: to (\d+))? (?:is|are) printed as \((\d+)\)(?: to \((\d+)\))?",
            ask.result.stderr):
        last_set, last_printed = last_set or first_set, last_printed or first_printed
        for offset in range(int(last_printed) - int(first_printed) + 1):
            said[int(first_printed) + offset] = int(first_set) + offset
    wanted = {n: p["number"] for n, p in enumerate(kept, 1) if n != p["number"]}
    c.expect(said == wanted, f"ask 2,4: the notices number {said}, expected {wanted}")
    c.expect(ask.result.stderr.count("[renumbered]") <= 3, "ask 2,4: a notice for each problem")

    nothing = Run(publish, qvl, work, "test20_nothing", ["--layout", "test", "--ask", "6"])
    c.expect(nothing.result.returncode == 2 and not os.path.exists(nothing.pdf)
             and "no problem to publish" in nothing.result.stderr,
             f"ask 6: exit {nothing.result.returncode}, {nothing.result.stderr!r}")


def check_long_answer_sheet(c, publish, work, practice, expected):
    """An answer sheet of several pages: every page with its header, and
    the last not one row alone."""
    for name, options, ask in (("long", [], ()), ("long ask", ["--ask", "1,2"], (1, 2))):
        run = Run(publish, practice, work, name.replace(" ", "_"),
                  ["--layout", "test", "--key", "--points", "3"] + options)
        c.expect(run.result.returncode == 1, f"{name}: exit {run.result.returncode}")
        test_sheet(c, run, expected, name, marks=LABELS["1"] if ask else None, ask=ask, points=3)
        if not ask:
            c.expect(len(run.part("解答用紙")) > 1, f"{name}: the answer sheet fits one page")


def cards_of(text, n):
    """The lines from problem n's sentence up to the next problem's: every
    card of problem n carries its number, so the block runs past them."""
    lines = text.split("\n")
    start = next((i for i, line in enumerate(lines) if re.match(rf"^\s*\({n}\)\s", line)), None)
    if start is None:
        return ""
    end = next((i for i in range(start + 1, len(lines))
                if re.match(r"^\s*\((\d+)\)", lines[i])
                and re.match(r"^\s*\((\d+)\)", lines[i]).group(1) != str(n)), len(lines))
    return "\n".join(lines[start:end])


def check_cards(c, publish, sample_sets, work):
    """Cards: the sentence start and end on cards of their own, marked 文頭
    and 文末; an extra word an ordinary card."""
    for kind in ("test20", "rules"):
        qvl, answers = os.path.join(work, kind + ".qvl"), os.path.join(work, kind + ".json")
        subprocess.run([sys.executable, sample_sets, kind, qvl, answers], check=True)
        expected = json.load(open(answers, encoding="utf-8"))
        run = Run(publish, qvl, work, kind + "_cards", ["--cards"])
        c.expect(run.result.returncode == 0, f"{kind} cards: exit {run.result.returncode}")
        text = "\f".join(run.pages)
        for n, problem in enumerate(expected["problems"], 1):
            block = cards_of(text, n)
            # The mark line of each row of cards comes before the row's texts.
            marks = [line for line in block.split("\n")[1:] if f"({n})" in line]
            start = problem["start"]
            if start:
                c.expect(marks and re.match(rf"^\s*\({n}\)\s+文頭\s", marks[0]),
                         f"{kind} cards ({n}): the first card is not marked 文頭: {marks[:1]}")
            c.expect(block.count("文頭") == (1 if start else 0) and block.count("文末") == 1,
                     f"{kind} cards ({n}): 文頭 {block.count('文頭')}, 文末 {block.count('文末')}")
            c.expect(marks and marks[-1].rstrip().endswith("文末"),
                     f"{kind} cards ({n}): the last card is not marked 文末")
            for extra in problem.get("extras", []):
                c.expect(re.search(rf"(?<!\S){re.escape(extra)}(?!\S)", block),
                         f"{kind} cards ({n}): the extra word {extra} has no card")
            if start:
                c.expect(squeeze(start) in squeeze(block),
                         f"{kind} cards ({n}): no card of the start {problem['start']}")


def main():
    publish, sample_sets, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    c = Checks()

    def sample(kind, *extra):
        qvl, answers = os.path.join(work, kind + ".qvl"), os.path.join(work, kind + ".json")
        subprocess.run([sys.executable, sample_sets, kind, qvl, answers, *extra], check=True)
        return qvl, json.load(open(answers, encoding="utf-8"))

    subprocess.run([sys.executable, sample_sets, "practice", "60",
                    os.path.join(work, "practice.qvl"), os.path.join(work, "practice.json"),
                    "--errors"], check=True)
    practice = os.path.join(work, "practice.qvl")
    practice_answers = json.load(open(os.path.join(work, "practice.json"), encoding="utf-8"))
    ordinary, ordinary_answers = sample("ordinary")

    # The drill as it always was, and with the key after it.
    drill = Run(publish, practice, work, "drill", ["--key"])
    c.expect(drill.result.returncode == 1, f"drill: exit {drill.result.returncode}")
    named = [int(n) for n in re.findall(r"^.*:(\d+): error: .* \(not written\)$",
                                        drill.result.stderr, re.M)]
    c.expect(named == practice_answers["leftOut"], f"drill: left out {named}")
    check_drill(c, drill, practice_answers, "drill")
    katakana = Run(publish, practice, work, "drill_katakana", ["--key", "--labels", "ア"])
    check_drill(c, katakana, practice_answers, "drill ア", LABELS["ア"])
    plain = Run(publish, practice, work, "plain", [])
    c.expect(not any("解答" in p for p in plain.pages), "drill: a key without --key")
    c.expect(len(plain.pages) == len(drill.pages) - len(drill.following(drill.part("解答"))),
             "drill: the key is the only difference --key makes")

    # The test layout, in each form; (name, set, answers, options, marks, positions).
    cases = [("test", ordinary, ordinary_answers, [], None, ())]
    cases += [(f"labels {style}", ordinary, ordinary_answers, ["--labels", style], LABELS[style], ())
              for style in LABELS]
    cases += [("ask", ordinary, ordinary_answers, ["--ask", "2,3", "--labels", "ア"], LABELS["ア"],
               (2, 3)),
              ("ask digits", ordinary, ordinary_answers, ["--ask", "1,3"], LABELS["1"], (1, 3)),
              ("practice", practice, practice_answers, ["--labels", "a"], LABELS["a"], ())]
    for name, qvl, answers, options, marks, ask in cases:
        run = Run(publish, qvl, work, name.replace(" ", "_"), ["--layout", "test", "--key"] + options)
        c.expect(run.result.returncode in (0, 1), f"{name}: exit {run.result.returncode} "
                                                  f"{run.result.stderr}")
        shown, sheet = test_sheet(c, run, answers, name, marks=marks, ask=ask)
        if qvl == ordinary:
            counts = [len(numbered(p, "paren")) for p in sheet]
            c.expect(counts and counts[0] >= 12, f"{name}: {counts} problems per page, want >= 12")
            order = [n for p in sheet for n in numbered(p, "paren")]
            c.expect(order == [p["number"] for p in answers["problems"]], f"{name}: order {order}")
        if ask:
            words = "と".join(f"{p}番目" for p in ask) + "にくる語句の記号を答えなさい"
            c.expect(words in bare("".join(sheet)), f"{name}: the instruction does not say {words}")

    # The instruction is the teacher's when given.
    own = Run(publish, ordinary, work, "instruction", ["--layout", "test", "--instruction",
                                                       "正しい順に並べなさい。"])
    c.expect("正しい順に並べなさい。" in own.pages[0] and "解答用紙に書きなさい" not in own.pages[0],
             "--instruction does not replace the layout's line")

    # Two versions: each key agrees with its own printed order, the versions
    # differ, and the same seed gives the same pages.
    versions = Run(publish, practice, work, "variants",
                   ["--layout", "test", "--variants", "2", "--seed", "7", "--labels", "ア", "--key"])
    c.expect(versions.result.returncode == 1, f"variants: exit {versions.result.returncode}")
    a, _ = test_sheet(c, versions, practice_answers, "variants", "A", LABELS["ア"])
    b, _ = test_sheet(c, versions, practice_answers, "variants", "B", LABELS["ア"])
    differ = [n for n in a if n in b and a[n][1] != b[n][1]]
    distinct = [n for n in a if len(set(a[n][1])) > 2]
    c.expect(len(differ) >= len(distinct), f"variants: {len(differ)} of {len(distinct)} differ")
    again = Run(publish, practice, work, "variants_again",
                ["--layout", "test", "--variants", "2", "--seed", "7", "--labels", "ア", "--key"])
    c.expect(again.pages == versions.pages, "variants: the same seed gave other pages")
    shuffled = Run(publish, practice, work, "shuffled",
                   ["--layout", "test", "--variants", "3", "--shuffle-problems", "--seed", "3", "--key"])
    orders = []
    for letter in "ABC":
        shown, _ = test_sheet(c, shuffled, practice_answers, "shuffled", letter)
        orders.append([identity(shown[n][1]) for n in sorted(shown)])
    c.expect(len({tuple(o) for o in orders}) == 3, "shuffled: versions share a problem order")

    # The cards: every choice once, each card with its problem's printed number.
    cards = Run(publish, practice, work, "cards", ["--cards"])
    text = squeeze(" ".join(cards.pages))
    for printed, problem in enumerate(practice_answers["problems"], 1):
        tokens = [re.search(r"w\d+x\d+", choice) for choice in problem["choices"]]
        if not all(tokens):
            continue  # the escaping and ambiguous problems hold no tokens of their own
        for token in tokens:
            count = len(re.findall(rf"\b{token.group(0)}\b", text))
            c.expect(count == 1, f"cards {problem['number']}: {token.group(0)} {count} times")
        c.expect(text.count(f"({printed})") >= len(problem["choices"]),
                 f"cards ({printed}): cards without its number")

    # Wrong use: nothing written, exit 2, the problem named.
    for name, args, pattern in [
            ("ask beyond every answer", ["--ask", "7"], r":\d+: warning: \[ask\] .*place 7 cannot be asked"),
            ("points", ["--points", "0"], r"--points takes 1 to 100"),
            ("points not a number", ["--points", "two"], r"--points takes 1 to 100"),
            ("section", ["--section", " "], r"--section takes a heading"),
            ("cards and points", ["--cards", "--points", "2"], r"--cards takes none"),
            ("ask not a list", ["--ask", "two"], r"--ask takes"),
            ("labels", ["--labels", "i"], r"unknown labels"),
            ("variants", ["--variants", "5"], r"--variants takes 2 to 4"),
            ("layout", ["--layout", "exam"], r"unknown layout"),
            ("cards", ["--cards", "--variants", "2"], r"--cards takes none")]:
        run = Run(publish, practice, work, "refused", args)
        c.expect(run.result.returncode == 2 and not os.path.exists(run.pdf)
                 and re.search(pattern, run.result.stderr),
                 f"{name}: exit {run.result.returncode}, {run.result.stderr!r}")

    c.expect(not any("文頭にくる語" in p for p in drill.pages),
             "the lower-case note on a sheet without such problems")
    check_rules(c, publish, sample_sets, work)
    check_class_test(c, publish, sample_sets, work)
    check_long_answer_sheet(c, publish, work, practice, practice_answers)
    check_cards(c, publish, sample_sets, work)

    for failure in c.failures:
        print("FAIL:", failure, file=sys.stderr)
    if not c.failures:
        print(f"worksheet: {len(cases) + 4} forms checked")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
