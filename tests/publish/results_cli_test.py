"""quorvel-publish results as a teacher runs it on a class's files.

results_cli_test.py QUORVEL-PUBLISH WORKDIR [--libreoffice]

Without --libreoffice: thirty made-up learners' results files and pasted
codes (results_fixtures.py) tallied to .csv and .xlsx (read back with
openpyxl), a table of damaged and hostile inputs each beside a good file,
and the refusals. With --libreoffice: LibreOffice Calc opens the .xlsx and
its formula-like names stay text; exits 77 (skipped) when soffice is
missing.
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_support  # noqa: E402
import results_fixtures  # noqa: E402
from cli_support import expect, path, write  # noqa: E402

PROGRAM = sys.argv[1]
HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "1学期 期末テスト 英語"


def run(*args):
    return subprocess.run([PROGRAM, "results", *args], capture_output=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen"))


def rows_of_csv(name):
    data = cli_support.read(name)
    expect(data.startswith(b"\xef\xbb\xbf"), f"{name} starts with a byte-order mark")
    expect(b"\r\n" in data and b"\n" not in data.replace(b"\r\n", b""), f"{name} ends lines in CR LF")
    return list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline="")))


def split_tally(rows):
    """The learners' table and the problems' table, split at the empty row."""
    blank = rows.index([])
    return rows[1], rows[2:blank], rows[blank + 1], rows[blank + 2:]


def mmss(seconds):
    whole = round(seconds)
    return f"{whole // 60}分{whole % 60:02d}秒"


def setup_class():
    subprocess.run([sys.executable, os.path.join(HERE, "sample_sets.py"), "test20", path("set.qvl"),
                    path("answers.json")], check=True)
    results_fixtures.make_class(path("set.qvl"), path("answers.json"), path("class"))
    os.replace(path("class", "expected.json"), path("expected.json"))
    with open(path("expected.json"), encoding="utf-8") as f:
        return json.load(f)


def expected_learner_rows(expected):
    def key(learner):
        return int(learner["class"]), int(learner["number"])
    rows = []
    for learner in sorted(expected["learners"], key=key):
        by_number = {a["number"]: a for a in learner["answers"]}
        marks = ["—" if n not in by_number else "○" if by_number[n]["success"] else "×"
                 for n in range(1, 21)]
        score = sum(1 for a in learner["answers"] if a["success"])
        seconds = sum(a["seconds"] for a in learner["answers"])
        rows.append([learner["class"], learner["number"], learner["name"], str(score), seconds, marks])
    return rows


def check_class(expected):
    result = run(path("set.qvl"), path("class"), "-o", path("tally.csv"))
    expect(result.returncode == 1, "an older attempt left out is reported (status 1)", result)
    err = result.stderr.decode()
    older = path("class", expected["older"])
    expect(f"{older}: an older attempt of" in err and "is kept" in err,
           "the older attempt's file is named", result)
    expect(err.count("\n") == 1, "only the older attempt is reported", result)
    expect(b"30 learners, 20 problems" in result.stdout, "the count is printed", result)
    rows = rows_of_csv("tally.csv")
    expect(rows[0] == ["題名", TITLE], "the title row comes first")
    header, learners, problem_header, problems = split_tally(rows)
    expect(header[:5] == ["組", "番", "名前", "得点 (20点満点)", "時間"] and
           header[5:] == [f"問{n}" for n in range(1, 21)], f"the class table's header: {header}")
    wanted = expected_learner_rows(expected)
    expect(len(learners) == 30, f"one row per learner: {len(learners)}")
    for got, (klass, number, name, score, seconds, marks) in zip(learners, wanted):
        expect(got[:3] == [klass, number, name], f"sorted by 組 then 番: {got[:3]} for {klass}-{number}")
        expect(got[3] == score, f"{name}: score {got[3]}, not {score}")
        # Codes carry whole seconds; the sum may round one way or the other.
        expect(abs(int(got[4].split("分")[0]) * 60 + int(got[4].split("分")[1][:-1]) - seconds) <= 3,
               f"{name}: time {got[4]} for {mmss(seconds)}")
        expect(got[5:] == marks, f"{name}: marks {got[5:]} for {marks}")
    expect(problem_header[:3] == ["問題", "和文", "正答率"], f"problem header {problem_header}")
    rates = {}
    for problem in expected["problems"]:
        n = problem["number"]
        answers = [a for learner in expected["learners"] for a in learner["answers"]
                   if a["number"] == n]
        right = sum(1 for a in answers if a["success"])
        wrong = {}
        for a in answers:
            if not a["success"]:
                words = " / ".join(problem["choices"][int(s) - 1] for s in a["response"])
                wrong[words] = wrong.get(words, 0) + 1
        rates[n] = right / len(answers)
        top = max(wrong.values())
        got = problems[n - 1]
        expect(got[0] == str(n) and got[1] == problem["japanese"], f"problem {n}'s row: {got[:2]}")
        expect(got[2] == f"{round(100 * right / len(answers))}%" and got[3] == str(right) and
               got[4] == str(len(answers)), f"problem {n}: {got[2:5]} for {right}/{len(answers)}")
        expect(wrong.get(got[5]) == top and got[6] == str(top),
               f"problem {n}: the most common wrong order {got[5:7]} for {top}")
        hints = sum(a["hints"] for a in answers)
        hinted = sum(1 for a in answers if a["hints"] > 0)
        expect(got[7:9] == [str(hints), str(hinted)], f"problem {n}: hints {got[7:9]}")
    lowest = min(rates.values())
    for n, rate in rates.items():
        hard = rate < 0.5 or rate == lowest
        expect((problems[n - 1][9] == "★") == hard, f"problem {n} ({rate:.2f}) flagged: {hard}")
    # The two problems the class got wrong, the last two phrases swapped the most.
    four = expected["problems"][3]
    swapped = four["answer"][:-2] + [four["answer"][-1], four["answer"][-2]]
    expect(problems[3][5] == " / ".join(swapped), f"problem 4's common wrong order: {problems[3][5]}")

    # The same class to .xlsx, read back by openpyxl.
    result = run(path("set.qvl"), path("class"), "-o", path("tally.xlsx"))
    expect(result.returncode == 1, "the .xlsx is written too", result)
    try:
        import openpyxl
    except ImportError:
        print("SKIPPED: the .xlsx read back (python3-openpyxl is missing)")
        return rows
    sheet = openpyxl.load_workbook(path("tally.xlsx")).active
    cells = [[c for c in row] for row in sheet.iter_rows()]
    expect(sheet.title == "集計", f"the sheet's name: {sheet.title}")
    expect(cells[2][2].value == learners[0][2] and cells[2][3].value == int(learners[0][3]),
           "a learner's name is text and the score a number")
    time = cells[2][4].value
    # openpyxl reads a cell in a duration format as a timedelta.
    seconds = time.total_seconds() if hasattr(time, "total_seconds") else time * 86400
    expect(cells[2][4].number_format.startswith("[m]") and
           abs(seconds - sum(
               int(x) * m for x, m in zip(learners[0][4][:-1].split("分"), (60, 1)))) < 1,
           f"the time is a duration: {cells[2][4].value} {cells[2][4].number_format}")
    first_problem = cells[len(learners) + 4]
    expect(first_problem[2].number_format == "0%" and
           abs(first_problem[2].value - rates[1]) < 1e-9, "a rate is a percentage")
    for r, row in enumerate(rows):
        got = ["" if c.value is None else c.value for c in cells[r]] if r < len(cells) else []
        got = got[:len(row)] + [""] * (len(row) - len(got))
        for c, text in enumerate(row):
            value = got[c]
            if isinstance(value, str):
                expect(value == text, f"xlsx row {r + 1} column {c + 1}: {value!r} for {text!r}")
    return rows


def good_file(name, learner=("3", "1", "井上 舞"), saved="2026-12-17T12:00:00.000Z", **document):
    expected = json.load(open(path("expected.json"), encoding="utf-8"))
    problem = expected["problems"][0]
    answers = [{"number": 1, "response": ["2", "3", "1"], "success": True, "tries": 1, "hints": 0,
                "seconds": 9.5, "choices": problem["choices"], "correct": ["2", "3", "1"]}]
    doc = results_fixtures.results_document(expected["sha256"], TITLE, learner, answers, saved)
    doc.update(document)
    return write(name, json.dumps(doc, ensure_ascii=False).encode("utf-8")), doc


def hostile_cases():
    sha = json.load(open(path("expected.json"), encoding="utf-8"))["sha256"]
    answer = {"number": 1, "response": ["2", "3", "1"], "success": True, "tries": 1, "hints": 0,
              "seconds": 9.4}
    code = results_fixtures.results_code(sha, ("3", "2", "木村 翼"), [answer],
                                         "2026-12-17T12:00:00.000Z")
    other = results_fixtures.results_code("f" * 64, ("3", "3", "別"), [answer], "2026-12-17")
    body = code[4:-9]
    flipped = body[:10] + ("A" if body[10] != "A" else "B") + body[11:]
    _, doc = good_file("base.json")
    deep = b'{"format":"quorvel-results","version":1,"x":' + b"[" * 100000 + b"]" * 100000 + b"}"
    huge_numbers = json.loads(json.dumps(doc))
    huge_numbers["learner"] = {"class": 1e308, "number": -0.0, "name": "大きな\u0000数\n\t字"}
    ext = huge_numbers["statements"][1]["result"]["extensions"]
    ext["urn:quorvel:xapi:tries"] = 1e308
    ext["urn:quorvel:xapi:hints"] = -5
    huge_numbers["statements"][1]["result"]["duration"] = "PT" + "9" * 400 + "S"
    formula = json.loads(json.dumps(doc))
    formula["learner"] = {"class": "@SUM(1)", "number": "+1", "name": '=HYPERLINK("http://x","x")'}
    unknown = json.loads(json.dumps(doc))
    unknown["learner"]["number"] = "9"
    unknown["statements"][1]["object"]["id"] = unknown["statements"][1]["object"]["id"].replace(
        ":problem:1", ":problem:999")
    long_name = json.loads(json.dumps(doc))
    long_name["learner"]["name"] = "長" * 100000
    dumps = lambda d: json.dumps(d).encode("utf-8")  # noqa: E731
    # (name, bytes, the notice's words or None, learners tallied beside base.json, cell checks)
    return [
        ("other-set.json", dumps(dict(doc, set={"sha256": "0" * 64, "title": "x", "problems": 1})),
         "results of another set (0000000000000000)", 1),
        ("other-set-code.txt", f"こちら {other}\n".encode(), "results of another set (ffffffffffffffff)", 1),
        ("tampered.txt", f"QV1-{flipped}-{code[-8:]}".encode(), "is damaged", 1),
        ("good-code.txt", f"前置き{code}後書き".encode(), None, 2),
        ("bad.json", dumps(doc)[:-40], "the JSON does not read", 1),
        ("bad-utf8.json", json.dumps(doc, ensure_ascii=False).encode().replace(
            "井上".encode(), b"\xff\xfe\x80"), "not a results file", 1),
        ("huge.json", b'{"format":"quorvel-results","pad":"' + b" " * (4 * 1024 * 1024) + b'"}',
         "larger than 4 MB", 1),
        ("version2.json", dumps(dict(doc, version=2)), "version 2, newer", 1),
        ("deep.json", deep, "not a results file", 1),
        ("nothing.txt", "結果コードを貼り忘れました".encode(), "no results code", 1),
        ("numbers.json", dumps(huge_numbers), None, 2),
        ("formula.json", dumps(formula), None, 2),
        ("unknown.json", dumps(unknown), "problem 999, which the set does not have", 2),
        ("long-name.json", dumps(long_name), None, 2),
        ("cut-code.txt", f"{code[:40]}\n".encode(), "is damaged", 1),
        ("many-starts.txt", b"QV1-" * 1000000, "is damaged", 1),
        ("same-learner.json", dumps(dict(doc, saved="2026-12-18T08:00:00.000Z")),
         "base.json: an older attempt", 1),
    ]


def check_hostile():
    for name, data, notice, count in hostile_cases():
        write(name, data)
        out = f"hostile-{name}.csv"
        if os.path.exists(path(out)):
            os.remove(path(out))
        result = run(path("set.qvl"), path("base.json"), path(name), "-o", path(out))
        err = result.stderr.decode("utf-8", "replace")
        if notice is None:
            expect(result.returncode == 0 and err == "", f"{name} is read cleanly", result)
        else:
            expect(result.returncode == 1 and notice in err and
                   (path(name) in err or "base.json" in err), f"{name}: the notice {notice!r}", result)
        if not os.path.exists(path(out)):
            expect(False, f"{name}: a tally is written", result)
            continue
        _, learners, _, _ = split_tally(rows_of_csv(out))
        expect(len(learners) == count, f"{name}: {count} learners tallied, not {len(learners)}")
        if name == "numbers.json":
            row = [r for r in learners if r[2].startswith("大きな")]
            expect(row and row[0][2] == "大きな 数  字" and row[0][0] == "1e+308",
                   f"control characters in a name are shown as spaces: {row}")
        if name == "formula.json":
            row = [r for r in learners if "HYPERLINK" in r[2]]
            expect(row and row[0][:3] == ["'@SUM(1)", "'+1", "'=HYPERLINK(\"http://x\",\"x\")"],
                   f"formula-like cells get an apostrophe: {row}")
        if name == "long-name.json":
            row = [r for r in learners if r[2].startswith("長")]
            expect(row and len(row[0][2]) == 101 and row[0][2].endswith("…"),
                   "a long name is cut to 100 characters")
    # The formula-like names stay text in the .xlsx, read back by openpyxl.
    result = run(path("set.qvl"), path("base.json"), path("formula.json"), "-o", path("formula.xlsx"))
    expect(result.returncode == 0, "the formula-like names go to .xlsx", result)
    try:
        import openpyxl
    except ImportError:
        return
    sheet = openpyxl.load_workbook(path("formula.xlsx")).active
    names = [(c.value, c.data_type) for row in sheet.iter_rows(min_row=3, max_row=4)
             for c in row[:3]]
    expect(('=HYPERLINK("http://x","x")', "s") in names and ("@SUM(1)", "s") in names,
           f"formula-like names are text cells: {names}")


def check_special_files():
    # A FIFO or a device given as a results file is named, never waited on.
    os.mkfifo(path("fifo.json"))
    for name in (path("fifo.json"), "/dev/zero", path("missing.json")):
        result = run(path("set.qvl"), path("base.json"), name, "-o", path("special.csv"))
        expect(result.returncode == 1 and f"{name}: cannot read" in result.stderr.decode(),
               f"{name} is named and left out", result)


def check_refusals():
    good = path("base.json")
    cases = [
        (["-o", path("x.csv"), path("set.qvl"), path("other-set.json")], "no results of", "x.csv"),
        (["-o", path("x.txt"), path("set.qvl"), good], "must end in .csv or .xlsx", "x.txt"),
        ([path("set.qvl"), good], "must end in .csv or .xlsx", None),
        (["-o", path("x.csv"), path("set.qvl")], "no results FILE given", "x.csv"),
        (["-o", path("x.csv"), path("missing.qvl"), good], "cannot read", "x.csv"),
        (["-o", path("set.qvl"), path("set.qvl"), good], "", None),
        (["-o", good.replace(".json", ".csv"), path("set.qvl"), good], None, None),
    ]
    before = cli_support.read("set.qvl")
    for args, words, output in cases:
        result = run(*args)
        if words is None:
            expect(result.returncode == 0, f"{args}: a plain tally", result)
            continue
        expect(result.returncode == 2 and words in result.stderr.decode(), f"{args}: refused", result)
        if output:
            expect(not os.path.exists(path(output)), f"{args}: nothing written")
    expect(cli_support.read("set.qvl") == before, "the set is never written")
    # Codes pasted into a file named like a tally: the tally never replaces it.
    codes = write("pasted.csv", cli_support.read("class/codes.txt"))
    pasted = cli_support.read("pasted.csv")
    result = run(path("set.qvl"), codes, "-o", codes)
    expect(result.returncode == 2 and "not written" in result.stderr.decode(),
           "a results file given as -o is refused", result)
    expect(cli_support.read("pasted.csv") == pasted, "the results file is never written")


def check_clean():
    result = run(path("set.qvl"), path("class", "codes.txt"), "-o", path("codes.csv"))
    expect(result.returncode == 0 and result.stderr == b"", "five pasted codes read cleanly", result)
    _, learners, _, _ = split_tally(rows_of_csv("codes.csv"))
    expect(len(learners) == 5, f"five learners from the codes: {len(learners)}")


def libreoffice():
    if shutil.which("soffice") is None:
        print("SKIPPED: soffice (LibreOffice Calc, Debian's libreoffice-calc-nogui) is missing")
        sys.exit(77)
    setup_class()
    good_file("base.json")
    for name, data, _, _ in hostile_cases():
        if name == "formula.json":
            write(name, data)
    result = run(path("set.qvl"), path("base.json"), path("formula.json"), path("class"),
                 "-o", path("lo.xlsx"))
    expect(result.returncode == 1, "the tally for LibreOffice", result)
    profile = path("profile")
    subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true",
                    "--outdir", path("lo"), path("lo.xlsx")], check=True, capture_output=True,
                   timeout=300)
    with open(path("lo", "lo.csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    flat = [c for row in rows for c in row]
    expect('=HYPERLINK("http://x","x")' in flat and "@SUM(1)" in flat and "+1" in flat,
           "LibreOffice shows the formula-like names as the text they are")
    expect("x" not in [r[2] for r in rows[2:33] if len(r) > 2], "no name ran as a formula")
    blank = next(i for i, r in enumerate(rows) if not any(r))
    learners = rows[2:blank]
    expect(len(learners) == 32, f"LibreOffice reads every learner's row: {len(learners)}")
    problem_rows = [r for r in rows if len(r) > 2 and r[2].endswith("%")]
    expect(len(problem_rows) == 20, f"LibreOffice shows 20 rates as percentages: {len(problem_rows)}")
    times = [r[4] for r in learners]
    expect(all("分" in t and "秒" in t for t in times), f"times shown as 分秒: {times[:3]}")


def main():
    cli_support.WORK = sys.argv[2]
    shutil.rmtree(cli_support.WORK, ignore_errors=True)
    os.makedirs(cli_support.WORK)
    if "--libreoffice" in sys.argv[3:]:
        libreoffice()
    else:
        expected = setup_class()
        check_class(expected)
        good_file("base.json")
        check_hostile()
        check_special_files()
        check_refusals()
        check_clean()
    if cli_support.failures:
        print(f"{len(cli_support.failures)} failures")
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
