"""import and table against hostile targets and cells, as a teacher's machine meets them.

import_safety_test.py QUORVEL-PUBLISH WORKDIR [--libreoffice]

Without --libreoffice: --append refuses a set it cannot read whole; NUL
cells are refused by row and column; the set is never written through a
symbolic link (in a sticky shared folder too), onto a FIFO, a device or
the table; messages carry the system's reason, the seed's range and right
plurals; the .xlsx refuses what a sheet cannot hold; formula-like cells
come back exactly. With --libreoffice: LibreOffice Calc opens the CSV that
`table` writes and shows formula-like cells as text, not as results.
Exits 77 (skipped) when soffice is missing.
"""
import csv
import html
import io
import os
import re
import resource
import shutil
import signal
import stat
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


def run(*args, stdin=None, preexec_fn=None):
    return subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, env=ENV,
                          timeout=120, preexec_fn=preexec_fn)


def csv_bytes(rows):
    out = io.StringIO()
    csv.writer(out, lineterminator="\r\n").writerows(rows)
    return out.getvalue().encode("utf-8")


def problem(japanese, english, choices, end, start):
    fields = [japanese, english] + choices + [""] * (7 - len(choices)) + [end, start]
    return [f.encode("cp932") for f in fields]


def set_bytes(title, problems):
    lines = [title.encode("cp932")] + [f for p in problems for f in p]
    return b"".join(line + b"\r\n" for line in lines)


CLEAN = csv_bytes([["和文", "英文"], ["私は少年です。", "I am a boy."],
                   ["これはペンです。", "This is a pen."]])
SET = set_bytes("第1課", [problem("私は少年です。", "I am a boy.", ["boy", "a", "am"], ".", "I"),
                          problem("犬が好きです。", "I like dogs.", ["dogs", "like"], ".", "I")])


def append_refuses_broken_sets():
    table = write("clean.csv", CLEAN)
    nul_at = SET.index(b"boy\r\n") + 1  # inside a choice of problem 1
    nul_line = SET[:nul_at].count(b"\r\n") + 1
    cases = [
        # (name, set bytes, what the message names)
        ("nul.qvl", SET[:nul_at] + b"\0" + SET[nul_at:], f"line {nul_line} holds a NUL byte"),
        ("stray.qvl", SET + b"extra\r\nlines\r\n", "lines 24 to 25 make no whole problem"),
        ("short.qvl", SET[:SET.rindex(b"I\r\n")], "lines 13 to 22 make no whole problem"),
    ]
    for name, data, named in cases:
        write(name, data)
        result = run("import", table, "-o", path(name), "--append")
        expect(result.returncode == 2 and named in result.stderr.decode() and read(name) == data,
               f"--append onto {name}: refused, the line named, the set untouched", result)
    write("whole.qvl", SET)
    os.chmod(path("whole.qvl"), 0o640)
    whole = run("import", table, "-o", path("whole.qvl"), "--append")
    expect(whole.returncode in (0, 1) and read("whole.qvl").startswith(SET) and
           read("whole.qvl").count(b"\r\n") == 1 + 11 * 4 and
           stat.S_IMODE(os.stat(path("whole.qvl")).st_mode) == 0o640,
           "--append onto a whole set adds after its problems and keeps its mode", whole)


def nul_cells_are_refused():
    table = write("nulcell.csv", b"\xef\xbb\xbf" + CLEAN + "犬が好きです。,I like\0 dogs.\r\n".encode())
    refused = run("import", table, "-o", path("nulcell.qvl"))
    err = refused.stderr.decode()
    expect(refused.returncode == 2 and not os.path.exists(path("nulcell.qvl")) and
           "nulcell.csv:4: error: [nul]" in err and "column B (英文)" in err,
           "a NUL cell: its row and column named, nothing written", refused)
    kept = run("import", table, "-o", path("nulcell.qvl"), "--keep-going")
    data = read("nulcell.qvl") if os.path.exists(path("nulcell.qvl")) else b""
    expect(kept.returncode == 1 and b"\0" not in data and data.count(b"\r\n") == 1 + 2 * 11 and
           b"1 row left out" in kept.stdout, "--keep-going leaves the NUL row out", kept)


def targets_are_never_followed():
    table = write("links.csv", CLEAN)
    # A sticky folder anyone may write in, as /tmp is.
    shared = tempfile.mkdtemp(prefix="quorvel-sticky-", dir=WORK)
    os.chmod(shared, 0o1777)
    victim = write("victim.qvl", SET)
    link = os.path.join(shared, "set.qvl")
    os.symlink(victim, link)
    dangling = os.path.join(shared, "dangling.qvl")
    os.symlink(path("never-made.qvl"), dangling)
    fifo = os.path.join(shared, "fifo.qvl")
    os.mkfifo(fifo)
    cases = [
        ("a link", link, [], "symbolic link"),
        ("a link, --force", link, ["--force"], "symbolic link"),
        ("a link, --append", link, ["--append"], "symbolic link"),
        ("a dangling link", dangling, [], "symbolic link"),
        ("a dangling link, --force", dangling, ["--force"], "symbolic link"),
        ("a FIFO, --force", fifo, ["--force"], "FIFO"),
        ("a device, --force", "/dev/null", ["--force"], "device"),
        ("the table itself, --force", table, ["--force"], "table itself"),
        ("a folder, --force", shared, ["--force"], ""),
    ]
    for what, target, flags, named in cases:
        result = run("import", table, "-o", target, *flags)
        expect(result.returncode == 2 and named in result.stderr.decode(),
               f"import -o {what}: refused", result)
    expect(read("victim.qvl") == SET and os.path.islink(link), "the link's target is untouched")
    expect(not os.path.exists(path("never-made.qvl")) and os.path.islink(dangling),
           "a dangling link's target is not created")
    expect(stat.S_ISFIFO(os.lstat(fifo).st_mode), "the FIFO stays a FIFO")
    expect(read("links.csv") == CLEAN, "the table is untouched")
    regular = write("regular.qvl", b"old\r\n")
    forced = run("import", table, "-o", regular, "--force", "--title", "新")
    expect(forced.returncode == 0 and read("regular.qvl").startswith("新\r\n".encode("cp932")),
           "--force replaces a regular file", forced)


def messages():
    table = write("one.csv", csv_bytes([["和文", "英文"], ["私は少年です。", "I am a boy."]]))
    missing = run("import", table, "-o", path("no-such-folder", "x.qvl"))
    expect(missing.returncode == 2 and b"No such file or directory" in missing.stderr,
           "cannot create: the system's reason", missing)

    def small_files():
        # A file-size limit makes the write fall short as a full disk does.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))

    big = write("big.csv", csv_bytes([["和文", "英文"]] +
                                     [["私は少年です。", f"I am boy {i}."] for i in range(50)]))
    full = run("import", big, "-o", path("full.qvl"), preexec_fn=small_files)
    expect(full.returncode == 2 and b"File too large" in full.stderr and
           not os.path.exists(path("full.qvl")), "a write that falls short: the reason", full)
    seed = run("import", table, "-o", path("seed.qvl"), "--seed", "-1")
    expect(seed.returncode == 2 and b"0 to 4294967295" in seed.stderr, "the seed's range", seed)
    one = run("import", table, "-o", path("one.qvl"), "--seed", "1")
    expect(one.returncode == 0 and
           re.search(rb"1 problem imported; check: 1 problem: 0 errors, 0 warnings, 0 notes",
                     one.stdout), "plurals of one problem", one)
    tabled = run("table", path("one.qvl"), "-o", path("one-table.csv"))
    expect(tabled.stdout.strip().endswith(b": 1 row"), "the table of one problem: 1 row", tabled)
    usage = run("import", "--help")
    unwrapped = b" ".join(usage.stdout.split())
    expect("和文, 英文 and the optional 区切り".encode() in unwrapped and
           b'"and/or", "9/10" and "km/h" stay whole words' in unwrapped,
           "the help names the Japanese columns as they are written and the marks", usage)
    page = run("page", path("one.qvl"), "-o", path("one.html"))
    expect(b"1 problem written" in page.stdout, "the page of one problem: 1 problem", page)


def xlsx_limits():
    long_japanese = "あ" * 40000
    write("long.qvl", set_bytes("長い", [problem(long_japanese, "I am a boy.",
                                                 ["boy", "a", "am"], ".", "I")]))
    refused = run("table", path("long.qvl"), "-o", path("long.xlsx"))
    expect(refused.returncode == 2 and b"row 3, column B" in refused.stderr and
           b"40000 characters" in refused.stderr and not os.path.exists(path("long.xlsx")),
           "a cell longer than a sheet holds: refused by row and column", refused)
    as_csv = run("table", path("long.qvl"), "-o", path("long.csv"))
    expect(as_csv.returncode == 0 and long_japanese.encode() in read("long.csv"),
           "the .csv holds the long cell whole", as_csv)


FORMULAS = [
    problem("=1+1", "=HYPERLINK(\"http://example.com\")", ["+x", "-y", "@z", "'tis", "\tt"],
            "'=quoted", "-1"),
    problem("普通の文", "I am a boy.", ["boy", "a", "am"], ".", "I"),
]


def formulas_stay_text():
    data = set_bytes("=式", FORMULAS)
    write("formulas.qvl", data)
    made = run("table", path("formulas.qvl"), "-o", path("formulas.csv"))
    rows = list(csv.reader(io.StringIO(read("formulas.csv")[3:].decode(), newline="")))
    # The title row and the header, then the problems; the choices follow
    # 不要語 and 文頭小文字.
    expect(made.returncode in (0, 1) and rows[2][1] == "'=1+1" and rows[2][2].startswith("'=HYP")
           and rows[2][8:13] == ["'+x", "'-y", "'@z", "''tis", "'\tt"] and
           rows[3][1] == "普通の文", f"formula-like cells get an apostrophe: {rows[2:]}", made)
    expect(rows[0] == ["題名", "'=式"], f"the title row is guarded too: {rows[0]}", made)
    # The title comes back from its own row, the apostrophe taken off.
    back = run("import", "--keep-order", path("formulas.csv"), "-o", path("formulas-back.qvl"))
    expect(read("formulas-back.qvl") == data if os.path.exists(path("formulas-back.qvl")) else False,
           "import --keep-order gives the cells back exactly", back)


def calc_cells(csv_path, profile):
    """The cells Calc makes of a CSV opened as a double click opens it
    (UTF-8, comma, quotes), saved as a workbook: the shown texts, and
    whether any cell holds a formula."""
    outdir = csv_path + ".calc"
    os.makedirs(outdir, exist_ok=True)
    subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                    "--infilter=Text - txt - csv (StarCalc):44,34,76,1",
                    "--convert-to", "xlsx", "--outdir", outdir, csv_path],
                   check=True, capture_output=True, timeout=180, env=ENV)
    name = os.path.splitext(os.path.basename(csv_path))[0] + ".xlsx"
    book = zipfile.ZipFile(os.path.join(outdir, name))
    sheet = book.read("xl/worksheets/sheet1.xml").decode()
    shared = book.read("xl/sharedStrings.xml").decode() if \
        "xl/sharedStrings.xml" in book.namelist() else ""
    texts = [html.unescape(t) for t in re.findall(r"<t[^>]*>([^<]*)</t>", shared)]
    return texts, re.search(r"<f[ >]", sheet) is not None


def libreoffice():
    if shutil.which("soffice") is None:
        print("SKIPPED: soffice (LibreOffice Calc, Debian's libreoffice-calc-nogui) is missing")
        sys.exit(77)
    write("formulas.qvl", set_bytes("式", FORMULAS))
    run("table", path("formulas.qvl"), "-o", path("formulas.csv"))
    # The same cells without the apostrophe: Calc runs them, so the test
    # would see a formula that got through.
    write("raw.csv", "h\r\n=1+1\r\n".encode())
    profile = tempfile.mkdtemp(prefix="quorvel-lo-profile-")
    try:
        _, raw_formula = calc_cells(path("raw.csv"), profile)
        texts, formula = calc_cells(path("formulas.csv"), profile)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    expect(raw_formula, "Calc runs a bare =1+1 as a formula (the control)")
    expect(not formula, "Calc holds no formula in the table's sheet")
    for cell in ["'=1+1", "'=HYPERLINK(\"http://example.com\")", "'+x", "'-y", "'@z", "''tis",
                 "'-1", "普通の文"]:
        expect(cell in texts, f"Calc shows {cell!r} as text: {texts}")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    if "--libreoffice" in sys.argv[3:]:
        libreoffice()
    else:
        append_refuses_broken_sets()
        nul_cells_are_refused()
        targets_are_never_followed()
        messages()
        xlsx_limits()
        formulas_stay_text()
    if failures:
        print(f"{len(failures)} failed")
        sys.exit(1)
    print("all passed")


main()
