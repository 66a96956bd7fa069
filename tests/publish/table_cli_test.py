"""The import and table commands run as a teacher runs them.

table_cli_test.py QUORVEL-PUBLISH WORKDIR [--libreoffice]

Without --libreoffice: import from CSV files, the overwrite rules, rows with
errors, reproducible shuffles, and table -> import --keep-order giving back
the problem file byte for byte. With --libreoffice: LibreOffice Calc
(headless, a profile of its own) saves a sheet as CSV in UTF-8 and in
Shift_JIS and both import to the same set, and it converts the .xlsx that
`table` writes back to CSV with every cell as `table` wrote it. Exits 77
(skipped) when soffice is missing.
"""
import csv
import io
import re
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import cli_support
from cli_support import expect, failures, path, read, write

PROGRAM = sys.argv[1]
WORK = sys.argv[2]
cli_support.WORK = WORK
ENV = dict(os.environ, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")


def run(*args, stdin=None):
    return subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, env=ENV,
                          timeout=120)


ROWS = [
    ["和文", "英文", "文頭", "文末", "不要語"],
    ["私は毎朝学校へ行きます。", "I / go to / school / every morning / .|", "", "", ""],
    ["あなたは学生ですか。", "Are you a student?", "", "", ""],
    ["「はい、そうです」と彼は言った。", 'He said, "Yes, I am."', "He said,", 'am."', ""],
    ["どこに住んでいますか。", "Where do you live?", "", "", "does"],
    ["彼女は英語を\n勉強しています。", "She　is　studying　English.", "", "", ""],
]


def csv_bytes(rows, encoding="utf-8", bom=False, newline="\r\n", delimiter=","):
    out = io.StringIO()
    csv.writer(out, delimiter=delimiter, lineterminator=newline).writerows(rows)
    return (b"\xef\xbb\xbf" if bom else b"") + out.getvalue().encode(encoding)


def lines_of(data):
    assert data.endswith(b"\r\n")
    return data[:-2].split(b"\r\n")


def commands():
    table = write("drill.csv", csv_bytes(ROWS, bom=True))
    result = run("import", table, "-o", path("drill.qvl"), "--seed", "5")
    # The one-extra-word problem is an error only for a check without the
    # extra-word rule; every other problem is clean.
    errors = [l for l in result.stderr.decode().splitlines() if ": error: " in l]
    expect(result.returncode in (0, 1) and all(l.startswith(path("drill.qvl") + ":4:")
                                               for l in errors), "the import is checked", result)
    data = read("drill.qvl")
    lines = lines_of(data)
    expect(b"\n" not in data.replace(b"\r\n", b""), "CR LF after every line, no bare LF")
    expect(len(lines) == 1 + 11 * 5, f"title and five problems, got {len(lines)} lines")
    expect(lines[0] == "drill".encode("cp932"), "the title is the table's name")
    expect(lines[1] == "私は毎朝学校へ行きます。".encode("cp932"), "Japanese in code page 932")
    expect(lines[1 + 11 * 3].endswith("（1語不要）".encode("cp932")),
           "the extra-word instruction is added")
    expect(lines[1 + 11 * 4] == "彼女は英語を 勉強しています。".encode("cp932"),
           "a line break in a cell becomes a blank")
    expect(b"[line-break]" in result.stderr, "the line break is reported", result)

    again = run("import", table, "-o", path("drill.qvl"), "--seed", "5")
    expect(again.returncode == 2 and b"--force" in again.stderr and read("drill.qvl") == data,
           "an existing set is not replaced without --force", again)
    forced = run("import", table, "-o", path("drill.qvl"), "--seed", "5", "--force")
    expect(forced.returncode == result.returncode and read("drill.qvl") == data,
           "--force replaces it; the same seed gives the same set", forced)
    other = run("import", table, "-o", path("other.qvl"), "--seed", "6")
    expect(os.path.exists(path("other.qvl")) and read("other.qvl") != data,
           "another seed shuffles otherwise", other)

    clean = write("clean.csv", csv_bytes([r[:2] for r in ROWS[:3]]))
    first = run("import", clean, "-o", path("clean.qvl"), "--title", "第1課")
    expect(first.returncode == 0 and first.stderr == b"", "a clean import exits 0, silent", first)
    appended = run("import", clean, "-o", path("clean.qvl"), "--append", "--title", "無視")
    lines = lines_of(read("clean.qvl"))
    expect(appended.returncode == 0 or b"[duplicate]" in appended.stderr, "append runs", appended)
    expect(len(lines) == 1 + 11 * 4 and lines[0] == "第1課".encode("cp932"),
           "--append adds after the set's problems and keeps its title")

    bad = write("bad.csv", csv_bytes([["和文", "英文"], ["a", "I like 한국."],
                                      ["b", "a / b / c / d / e / f / g / h / i / .|"],
                                      ["c", ""], ["d", "I like dogs."]]))
    refused = run("import", bad, "-o", path("bad.qvl"))
    expect(refused.returncode == 2 and not os.path.exists(path("bad.qvl")),
           "rows with errors: nothing written", refused)
    err = refused.stderr.decode()
    expect("bad.csv:2: error: [cp932]" in err and "U+D55C" in err and "column B (英文)" in err,
           "the character error names row, column and code point", refused)
    expect("bad.csv:3: error: [choices]" in err and "bad.csv:4: error: [english]" in err,
           "too many choices and an empty English sentence are errors", refused)
    kept = run("import", bad, "-o", path("bad.qvl"), "--keep-going")
    expect(kept.returncode == 1 and len(lines_of(read("bad.qvl"))) == 12 and
           b"3 rows left out" in kept.stdout, "--keep-going leaves the rows out", kept)

    sjis = write("sjis.csv", csv_bytes([r[:2] for r in ROWS[:3]], encoding="cp932", newline="\n"))
    from_sjis = run("import", sjis, "-o", path("sjis.qvl"), "--title", "第1課", "--seed", "1")
    from_utf8 = run("import", clean, "-o", path("utf8.qvl"), "--title", "第1課", "--seed", "1")
    expect(from_sjis.returncode == 0 and read("sjis.qvl") == read("utf8.qvl"),
           "Shift_JIS and UTF-8 tables import to the same set", from_sjis)
    pasted = run("import", "-", "-o", path("pasted.qvl"), "--title", "第1課", "--seed", "1",
                 stdin=csv_bytes([r[:2] for r in ROWS[:3]], delimiter="\t", newline="\n"))
    expect(pasted.returncode == 0 and read("pasted.qvl") == read("utf8.qvl"),
           "tab-separated text on standard input imports the same", pasted)
    usage = run("import", clean)
    expect(usage.returncode == 2 and b"--help" in usage.stderr, "no -o is a usage error", usage)
    unknown = run("import", clean, "-o", path("x.qvl"), "--encoding", "latin9")
    expect(unknown.returncode == 2, "an unknown encoding is a usage error", unknown)
    missing = run("import", path("missing.csv"), "-o", path("x.qvl"))
    expect(missing.returncode == 2 and b"cannot read" in missing.stderr,
           "an unreadable table: nothing done", missing)
    same = run("table", path("clean.qvl"), "-o", path("clean.qvl"))
    expect(same.returncode == 2, "table never writes over the set", same)

    # A set as the editor writes it, odd fields included, back and forth.
    odd = [("title 第2課", None)]
    records = [
        ["私は少年です。", "I am a boy.", "boy", "am", "a", "", "", "", "", ".", "I"],
        ["", "Tom, come here!", "come", "", "here", "", "", "", "", "!", "Tom,"],
        ["\"引用\", カンマ", " two  blanks ", "blanks", "two", "", "", "", "", "", "", ""],
        ["", "", "", "", "", "", "", "", "", "", ""],
        ["全角　空白", "You are a girl.", "are", "a girl", "", "", "", "", "", ".", "You"],
    ]
    data = b"".join(line.encode("cp932") + b"\r\n"
                    for line in ["title 第2課"] + [f for r in records for f in r])
    write("odd.qvl", data)
    table_run = run("table", path("odd.qvl"), "-o", path("odd.csv"))
    expect(table_run.returncode == 0, "table writes the CSV", table_run)
    written = read("odd.csv")
    expect(written.startswith(b"\xef\xbb\xbf") and b"\r\n" in written,
           "the CSV is UTF-8 with a byte-order mark and CR LF")
    rows = list(csv.reader(io.StringIO(written[3:].decode("utf-8"), newline="")))
    expect(rows[0] == ["題名", "title 第2課"], f"the title row: {rows[0]}")
    expect(rows[1][:4] == ["番号", "和文", "英文", "区切り"] and len(rows) == 7, "header and rows")
    expect(rows[2][3] == "I / am / a / boy / .|", f"the marking in answer order: {rows[2][3]}")
    expect(rows[2][-2] == "警告" or rows[2][-2] == "OK", "status column")
    back = run("import", "--keep-order", path("odd.csv"), "-o", path("odd-back.qvl"))
    expect(read("odd-back.qvl") == data,
           "table -> import --keep-order gives the set back, title included", back)
    xlsx = run("table", path("odd.qvl"), "-o", path("odd.xlsx"))
    expect(xlsx.returncode == 0 and read("odd.xlsx")[:2] == b"PK", "table writes the .xlsx", xlsx)
    leftovers = [n for n in os.listdir(os.path.dirname(path("odd.xlsx"))) if ".quorvel-" in n]
    expect(not leftovers, f"the workbook's scratch file beside the table is gone: {leftovers}")
    sheet = zipfile.ZipFile(path("odd.xlsx")).read("xl/worksheets/sheet1.xml").decode()
    # Written one row at a time (constant memory): the cells hold their own text.
    expect('t="inlineStr"' in sheet and "title 第2課" in sheet, "the cells are inline strings")
    expect('ySplit="2"' in sheet and 'state="frozen"' in sheet,
           "the title and header rows are frozen")
    widths = [float(w) for w in re.findall(r'<col min="\d+" max="\d+" width="([\d.]+)"', sheet)]
    # 区切り of problem 1, "I / am / a / boy / .|", is 21 characters wide.
    expect(len(widths) == 17 and widths[3] >= 21 and widths[0] < widths[3],
           f"column widths fit their text: {widths}")


def whole_set():
    """A set with an extra word and a lower-case start, as the editor writes it,
    through `table` and back."""
    records = [
        ["私は少年です。（1語不要）", "I am a boy.", "boy", "is", "am", "a", "", "", "", ".", "I"],
        ["これはペンです。", "This is a pen.", "a pen", "this", "is", "", "", "", "", ".", ""],
        ["彼は走った。", "He ran.", "ran", "", "", "", "", "", "", ".", "He"],
    ]
    data = b"".join(line.encode("cp932") + b"\r\n"
                    for line in ["第3課 まとめ"] + [f for r in records for f in r])
    write("whole.qvl", data)
    for suffix in ("csv", "xlsx"):
        made = run("table", path("whole.qvl"), "-o", path(f"whole.{suffix}"))
        expect(made.returncode == 0, f"table writes whole.{suffix}", made)
    rows = list(csv.reader(io.StringIO(read("whole.csv")[3:].decode("utf-8"), newline="")))
    header = rows[1]
    extra, lower = header.index("不要語"), header.index("文頭小文字")
    expect([r[extra] for r in rows[2:]] == ["is", "", ""], f"the extra word: {rows[2:]}")
    expect([r[lower] for r in rows[2:]] == ["", "○", ""], f"the lower-case start: {rows[2:]}")
    for suffix in ("csv", "xlsx"):
        table = path(f"whole.{suffix}")
        plain = run("import", table, "-o", path(f"plain-{suffix}.qvl"), "--seed", "2")
        expect(plain.returncode == 0 and b"error" not in plain.stderr,
               f"a plain import of the {suffix} table gives a clean set", plain)
        lines = lines_of(read(f"plain-{suffix}.qvl")) if os.path.exists(
            path(f"plain-{suffix}.qvl")) else []
        expect(lines[:2] == [l.encode("cp932") for l in ["第3課 まとめ", "私は少年です。（1語不要）"]]
               and sorted(lines[3:10]) == sorted(l.encode() for l in ["boy", "is", "am", "a", "", "", ""])
               and lines[11] == b"I", f"the extra word is a choice again ({suffix})")
        expect(lines[12 + 10] == b"" and sorted(lines[14:21]) ==
               sorted(l.encode() for l in ["a pen", "this", "is", "", "", "", ""]),
               f"the lower-case row has no sentence start ({suffix})")
        back = run("import", "--keep-order", table, "-o", path(f"back-{suffix}.qvl"))
        expect(back.returncode == 0 and read(f"back-{suffix}.qvl") == data,
               f"the {suffix} table through --keep-order is the set byte for byte", back)
    # The one exception the help names: a character stored in the NEC-selected
    # IBM rows comes back in the code Windows writes for it (髙: EE E0 -> FB FC),
    # and nothing else changes.
    nec = data.replace("第3課".encode("cp932"), b"\xee\xe0" + "第3課".encode("cp932"), 1)
    write("nec.qvl", nec)
    run("table", path("nec.qvl"), "-o", path("nec.csv"))
    back = run("import", "--keep-order", path("nec.csv"), "-o", path("nec-back.qvl"))
    expect(back.returncode == 0 and read("nec-back.qvl") == nec.replace(b"\xee\xe0", b"\xfb\xfc"),
           "髙 stored as EE E0 comes back as FB FC, all else byte for byte", back)
    # Old tables without the new columns import as before: no title row,
    # --no-start for every row.
    old = write("old.csv", csv_bytes([["和文", "英文"], ["これはペンです。", "This / is / a pen / .|"]]))
    imported = run("import", old, "-o", path("old.qvl"), "--no-start")
    lines = lines_of(read("old.qvl"))
    expect(imported.returncode == 0 and lines[0] == b"old" and lines[11] == b"" and
           b"this" in lines[3:10], "a table without the new columns, --no-start", imported)


def soffice_convert(profile, source, target_filter, outdir, infilter=None):
    read_as = [f"--infilter={infilter}"] if infilter else []
    subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless", *read_as,
                    "--convert-to", target_filter, "--outdir", outdir, source],
                   check=True, capture_output=True, timeout=180, env=ENV)


def libreoffice():
    if shutil.which("soffice") is None:
        print("SKIPPED: soffice (LibreOffice Calc, Debian's libreoffice-calc-nogui) is missing")
        sys.exit(77)
    profile = tempfile.mkdtemp(prefix="quorvel-lo-profile-")
    try:
        # A sheet made in Calc from the teacher's rows, then saved as CSV
        # in UTF-8 and in Shift_JIS, as "Save as" with those filters does.
        write("sheet.csv", csv_bytes(ROWS))
        soffice_convert(profile, path("sheet.csv"), "ods", WORK,
                        infilter="Text - txt - csv (StarCalc):44,34,76,1")
        os.makedirs(path("utf8"), exist_ok=True)
        os.makedirs(path("sjis"), exist_ok=True)
        soffice_convert(profile, path("sheet.ods"), 'csv:Text - txt - csv (StarCalc):44,34,76,1',
                        path("utf8"))
        soffice_convert(profile, path("sheet.ods"), 'csv:Text - txt - csv (StarCalc):44,34,64,1',
                        path("sjis"))
        saved_sjis = read("sjis/sheet.csv")
        expect("私は".encode("cp932") in saved_sjis, "Calc saved Shift_JIS")
        results = []
        for name in ("utf8/sheet.csv", "sjis/sheet.csv"):
            r = run("import", path(name), "-o", path(name + ".qvl"), "--seed", "3",
                    "--title", "sheet")
            expect(r.returncode in (0, 1) and os.path.exists(path(name + ".qvl")),
                   f"import of Calc's {name}", r)
            results.append(read(name + ".qvl") if os.path.exists(path(name + ".qvl")) else b"")
        expect(results[0] == results[1] and results[0] != b"",
               "Calc's UTF-8 and Shift_JIS CSV import to the same set")

        # The .xlsx that `table` writes, opened by Calc and saved as CSV.
        source = write("lo.qvl", read("odd.qvl"))
        run("table", source, "-o", path("lo.xlsx"))
        run("table", source, "-o", path("lo.csv"))
        os.makedirs(path("xlsx"), exist_ok=True)
        soffice_convert(profile, path("lo.xlsx"), 'csv:Text - txt - csv (StarCalc):44,34,76,1',
                        path("xlsx"))
        ours = list(csv.reader(io.StringIO(read("lo.csv")[3:].decode(), newline="")))
        calcs = list(csv.reader(io.StringIO(read("xlsx/lo.csv").decode("utf-8-sig"), newline="")))
        width = len(ours[0])
        calcs = [row + [""] * (width - len(row)) for row in calcs]
        expect(len(ours) == len(calcs), f"{len(calcs)} rows from Calc, {len(ours)} written")
        for r, (mine, theirs) in enumerate(zip(ours, calcs)):
            for c, (a, b) in enumerate(zip(mine, theirs)):
                expect(a == b, f"cell row {r + 1} column {c + 1}: wrote {a!r}, Calc read {b!r}")
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    commands()
    whole_set()
    if "--libreoffice" in sys.argv[3:]:
        libreoffice()
    if failures:
        print(f"{len(failures)} failed")
        sys.exit(1)
    print("all passed")


main()
