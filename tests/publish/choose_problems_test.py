"""--problems on every output, and one deal of the versions per seed.

choose_problems_test.py QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR

Each output of a practice set of ten takes exactly the problems listed,
read back as its reader reads it (the page's markup, the QTI package's
zip, the Moodle XML, the table's CSV, the worksheet through pdftotext);
the worksheet notes the set's number of each printed number. A list that
is none is refused on every command, exit 2, nothing written. Versions
dealt without --seed name their seed, and that seed deals the same sheets
again, so a key printed in a later run matches them.
"""
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
import zipfile

failures = []
CHOSEN = [5, 6, 9]
OTHERS = [1, 3, 7, 8, 10]


def expect(condition, message):
    if not condition:
        failures.append(message)


def run(publish, *arguments):
    return subprocess.run([publish, *arguments], capture_output=True, timeout=300,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))


def pdf_text(pdf):
    return subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8")


def tag(number):
    # Every choice of generated problem N carries "wNx".
    return f"w{number}x"


def check_output(publish, work, small, command, out, holds):
    result = run(publish, command, small, "-o", out, "--problems", "5-6,9")
    stdout = result.stdout.decode("utf-8")
    expect(result.returncode == 0, f"{command}: exit {result.returncode}: {result.stderr!r}")
    if command == "table":
        expect(stdout.strip().endswith("3 rows"), f"table: {stdout!r}")
    else:
        expect(stdout.strip().endswith("3 problems written, 0 left out"), f"{command}: {stdout!r}")
    if not os.path.exists(out):
        failures.append(f"{command}: {out} not written")
        return result
    text = holds(out)
    for n in CHOSEN:
        expect(tag(n) in text, f"{command}: problem {n} missing")
    for n in OTHERS:
        expect(tag(n) not in text, f"{command}: problem {n} written")
    return result


def page_text(path):
    return open(path, encoding="utf-8").read()


def qti_text(path):
    with zipfile.ZipFile(path) as z:
        return "\n".join(z.read(name).decode("utf-8") for name in z.namelist()
                         if name.endswith(".xml"))


def moodle_text(path):
    root = ET.parse(path).getroot()
    questions = [q for q in root.iter("question") if q.get("type") != "category"]
    expect(len(questions) == 3, f"moodle: {len(questions)} questions")
    return ET.tostring(root, encoding="unicode")


def table_text(path):
    rows = list(csv.reader(io.StringIO(open(path, encoding="utf-8-sig").read())))
    # The rows keep the set's numbers, so the table reads back as those problems.
    # A title row, the header, then the problems.
    expect([r[0] for r in rows[2:]] == ["5", "6", "9"], f"table: rows {[r[0] for r in rows]}")
    return "\n".join(",".join(r) for r in rows)


def main():
    publish, sample_sets, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    small = os.path.join(work, "ten.qvl")
    answers = os.path.join(work, "ten.json")
    subprocess.run([sys.executable, sample_sets, "practice", "8", small, answers], check=True)
    expect(len(json.load(open(answers, encoding="utf-8"))["problems"]) == 10, "not ten problems")

    check_output(publish, work, small, "page", os.path.join(work, "ten.html"), page_text)
    check_output(publish, work, small, "qti", os.path.join(work, "ten.zip"), qti_text)
    check_output(publish, work, small, "moodle", os.path.join(work, "ten.xml"), moodle_text)
    check_output(publish, work, small, "table", os.path.join(work, "ten.csv"), table_text)
    have_pdftotext = shutil.which("pdftotext") is not None
    sheet = check_output(publish, work, small, "worksheet", os.path.join(work, "ten.pdf"),
                         pdf_text if have_pdftotext else lambda p: "".join(map(tag, CHOSEN)))
    notes = [l for l in sheet.stderr.decode("utf-8").splitlines() if l.startswith(small)]
    expect(notes == [f"{small}:5: note: [renumbered] Problems 5 to 6 are printed as (1) to (2)",
                     f"{small}:9: note: [renumbered] Problem 9 is printed as (3)"],
           f"worksheet notes: {notes}")

    # Refused on every command, said plainly, nothing written.
    for command, extension in [("page", "html"), ("worksheet", "pdf"), ("qti", "zip"),
                               ("moodle", "xml"), ("table", "csv")]:
        for listed, said in [("0", "there is no problem 0"),
                             ("3,11", "there is no problem 11; the set has 10 problems"),
                             ("7-2", "the range 7-2 runs backwards; write 2-7"),
                             ("1-3,x", "takes problem numbers and ranges")]:
            out = os.path.join(work, f"refused.{extension}")
            result = run(publish, command, small, "-o", out, "--problems", listed)
            err = result.stderr.decode("utf-8")
            expect(result.returncode == 2, f"{command} {listed}: exit {result.returncode}")
            expect(said in err and f"Try 'quorvel-publish {command} --help'." in err,
                   f"{command} {listed}: {err!r}")
            expect(not os.path.exists(out), f"{command} {listed}: {out} written")
        helped = run(publish, command, "--help").stdout.decode("utf-8")
        expect("--problems LIST" in helped, f"{command} --help does not offer --problems")

    # The seed of a chance deal is named, and deals the same sheets again:
    # the key of a later run belongs to the sheets of the first.
    first = os.path.join(work, "versions.pdf")
    result = run(publish, "worksheet", small, "-o", first, "--layout", "test", "--variants", "2")
    said = re.search(r"versions dealt with seed (\d+): --seed \1 deals the same again",
                     result.stdout.decode("utf-8"))
    expect(said is not None, f"no seed said: {result.stdout!r}")
    if said and have_pdftotext:
        again = os.path.join(work, "versions_key.pdf")
        result = run(publish, "worksheet", small, "-o", again, "--layout", "test", "--variants",
                     "2", "--seed", said.group(1), "--key")
        expect(b"versions dealt" not in result.stdout, "a seed given is said again")
        sheets = pdf_text(first).split("\f")[:-1]
        with_keys = pdf_text(again).split("\f")[:-1]
        expect(len(with_keys) > len(sheets) and with_keys[:len(sheets)] == sheets,
               "the seed named dealt other sheets")
    if not have_pdftotext:
        print("pdftotext not found: the PDFs were not read back")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
