"""The teacher's own workbooks and Excel's Unicode text, imported.

workbook_import_test.py QUORVEL-PUBLISH WORKDIR

One sheet of sentences is saved by LibreOffice Calc (headless, a profile of
its own) as .xlsx, .ods and UTF-16 text, and written by openpyxl as .xlsx;
each imports to the same set as the CSV. openpyxl also writes the cells a
teacher's sheet holds beside the sentences (numbers, dates, percentages,
merged cells, a second sheet), which must read as Excel shows them. Hostile
workbooks (entities, a huge inflation, a row repeated past the sheet) are
refused; blank rows repeated to the end of a sheet cost nothing. Those are
made with Python's zipfile (one of them then claims a size it does not have). Exits 77 (skipped) when neither LibreOffice nor
openpyxl is present; a part whose tool is missing says so and is passed over.
"""
import csv
import datetime
import io
import os
import shutil
import struct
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

try:
    import openpyxl
except ImportError:
    openpyxl = None
    # Debian's python3-openpyxl belongs to Debian's own python3, which
    # another python3 found first on the path may not see.
    DEBIAN_PYTHON = "/usr/bin/python3"
    if os.path.exists(DEBIAN_PYTHON) and os.path.realpath(sys.executable) != \
            os.path.realpath(DEBIAN_PYTHON) and subprocess.run(
                [DEBIAN_PYTHON, "-c", "import openpyxl"], capture_output=True).returncode == 0:
        os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON, *sys.argv])


def run(*args):
    return subprocess.run([PROGRAM, *args], capture_output=True, env=ENV, timeout=300)


ROWS = [
    ["和文", "英文", "文頭", "文末", "不要語"],
    ["私は毎朝学校へ行きます。", "I / go to / school / every morning / .|", "", "", ""],
    ["あなたは学生ですか。", "Are you a student?", "", "", ""],
    ["「はい、そうです」と彼は言った。", 'He said, "Yes, I am."', "He said,", 'am."', ""],
    ["どこに住んでいますか。", "Where do you live?", "", "", "does"],
    ["彼女は英語を\n勉強しています。", "She　is　studying　English.", "", "", ""],
]


def csv_text(rows, delimiter=","):
    out = io.StringIO()
    csv.writer(out, delimiter=delimiter, lineterminator="\r\n").writerows(rows)
    return out.getvalue()


def imported(name, *extra):
    """The set a table makes, with one seed and title for all."""
    target = name + ".qvl"
    result = run("import", path(name), "-o", path(target), "--seed", "7", "--title", "課",
                 "--force", *extra)
    return result, read(target) if os.path.exists(path(target)) else b""


def set_lines(data):
    return data[:-2].split(b"\r\n") if data.endswith(b"\r\n") else []


def soffice(profile, source, target_filter, outdir):
    subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                    "--infilter=Text - txt - csv (StarCalc):44,34,76,1", "--convert-to",
                    target_filter, "--outdir", outdir, source],
                   check=True, capture_output=True, timeout=180, env=ENV)


def same_as_csv():
    write("sheet.csv", csv_text(ROWS).encode("utf-8"))
    base, expected = imported("sheet.csv")
    expect(base.returncode in (0, 1) and expected, "the CSV imports", base)
    # Excel's "Unicode テキスト": UTF-16LE with a byte-order mark, tabs, CR LF.
    write("unicode.txt", b"\xff\xfe" + csv_text(ROWS, "\t").encode("utf-16-le"))
    write("unicode-be.txt", b"\xfe\xff" + csv_text(ROWS, "\t").encode("utf-16-be"))
    for name in ("unicode.txt", "unicode-be.txt"):
        result, data = imported(name)
        expect(data == expected, f"{name} imports to the CSV's set", result)
    if shutil.which("soffice") is None:
        print("SKIPPED: LibreOffice parts, soffice (Debian's libreoffice-calc-nogui) is missing")
    else:
        profile = tempfile.mkdtemp(prefix="quorvel-lo-profile-")
        try:
            os.makedirs(path("lo"), exist_ok=True)
            for target in ("xlsx", "ods"):
                soffice(profile, path("sheet.csv"), target, path("lo"))
            # Calc's own "Unicode" text: filter options 9 (tab), 34, 65535 (UTF-16).
            soffice(profile, path("sheet.csv"), "txt:Text - txt - csv (StarCalc):9,34,65535,1",
                    path("lo"))
            expect(read("lo/sheet.txt")[:2] in (b"\xff\xfe", b"\xfe\xff"),
                   "Calc wrote UTF-16 with a byte-order mark")
            for name in ("lo/sheet.xlsx", "lo/sheet.ods", "lo/sheet.txt"):
                result, data = imported(name)
                expect(data == expected, f"Calc's {name} imports to the CSV's set", result)
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    if openpyxl is None:
        print("SKIPPED: openpyxl parts, python3-openpyxl is missing")
        return
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "第1課"
    for row in ROWS:
        sheet.append(row)
    book.save(path("openpyxl.xlsx"))
    result, data = imported("openpyxl.xlsx")
    expect(data == expected, "openpyxl's .xlsx imports to the CSV's set", result)


def shown_cells():
    """Cells beside the sentences read as the sheet shows them: the Japanese
    column of each row holds one, so the set's Japanese lines show them."""
    if openpyxl is None:
        return
    cases = [  # value, number format, what Excel shows
        (42, "General", "42"),
        (3.5, "General", "3.5"),
        (0.1 + 0.2, "General", "0.3"),
        (1234.5678, "0.00", "1234.57"),
        (1234567, "#,##0", "1,234,567"),
        (0.256, "0%", "26%"),
        (85, '0"点"', "85点"),
        (-2.5, "0.0;(0.0)", "(2.5)"),
        (datetime.date(2026, 4, 8), "yyyy/m/d", "2026/4/8"),
        (datetime.date(2026, 4, 8), "yyyy/mm/dd", "2026/04/08"),
        (datetime.date(2026, 4, 8), 'm"月"d"日"', "4月8日"),
        (datetime.datetime(2026, 4, 8, 9, 5), "h:mm", "9:05"),
        (True, "General", "TRUE"),
        ("0123", "@", "0123"),
    ]
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "cells"
    sheet.append(["和文", "英文"])
    for value, code, _ in cases:
        sheet.append([value, "I am fine."])
        sheet.cell(row=sheet.max_row, column=1).number_format = code
    # A merged range: its value in the top-left cell, the rest empty.
    sheet.append(["結合", "I am here.", "x"])
    sheet.merge_cells(start_row=sheet.max_row, start_column=2, end_row=sheet.max_row + 1,
                      end_column=3)
    sheet.append(["下", "", ""])
    other = book.create_sheet("Lesson 2")
    other.append(["和文", "英文"])
    other.append(["二枚目", "I am second."])
    book.save(path("cells.xlsx"))
    result, data = imported("cells.xlsx", "--keep-going")
    lines = set_lines(data)
    japanese = [lines[1 + 11 * k].decode("cp932") for k in range((len(lines) - 1) // 11)]
    for k, (_, code, shown) in enumerate(cases):
        got = japanese[k] if k < len(japanese) else None
        expect(got == shown, f"{code!r} shows {shown!r}, read {got!r}")
    expect(japanese[len(cases):] == ["結合"] and b"cells.xlsx:17: error: [english]" in result.stderr,
           "the merged range's covered cell reads empty", result)
    second, data = imported("cells.xlsx", "--sheet", "Lesson 2")
    expect(set_lines(data)[1:2] == ["二枚目".encode("cp932")], "--sheet reads another sheet", second)
    missing = run("import", path("cells.xlsx"), "-o", path("none.qvl"), "--sheet", "Lesson 9")
    expect(missing.returncode == 2 and "cells, Lesson 2".encode() in missing.stderr and
           not os.path.exists(path("none.qvl")), "a missing sheet names the sheets", missing)
    text = run("import", path("sheet.csv"), "-o", path("none.qvl"), "--sheet", "x")
    expect(text.returncode == 2 and b"--sheet" in text.stderr, "--sheet on CSV is refused", text)


def xlsx_parts(sheet_xml, shared=None):
    """A minimal .xlsx, part by part, as Python's zipfile stores it."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/content-types"/>')
        z.writestr("_rels/.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" '
                   'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                   'officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", '<?xml version="1.0"?><workbook xmlns="http://schemas.'
                   'openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.'
                   'openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet '
                   'name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
        rels = ('<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
                '2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>')
        if shared is not None:
            rels += ('<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/'
                     'officeDocument/2006/relationships/sharedStrings" '
                     'Target="sharedStrings.xml"/>')
            z.writestr("xl/sharedStrings.xml", shared)
        z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships '
                   'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
                   rels + '</Relationships>')
        if isinstance(sheet_xml, str):
            z.writestr("xl/worksheets/sheet1.xml", sheet_xml)
        else:
            with z.open("xl/worksheets/sheet1.xml", "w") as part:
                sheet_xml(part)
    return out.getvalue()


def claimed_size(archive, name, size):
    """The archive with `name`'s inflated size set to `size` in its local
    header and its directory entry (neither uses zip64 here)."""
    data = bytearray(archive)
    encoded = name.encode()
    for signature, name_length_at, name_at, size_at in ((b"PK\x03\x04", 26, 30, 22),
                                                        (b"PK\x01\x02", 28, 46, 24)):
        at = data.find(signature)
        while at >= 0:
            length = struct.unpack_from("<H", data, at + name_length_at)[0]
            if data[at + name_at:at + name_at + length] == encoded:
                struct.pack_into("<I", data, at + size_at, size)
            at = data.find(signature, at + 4)
    return bytes(data)


MAIN = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'


def ods_bytes(table_xml):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet",
                   compress_type=zipfile.ZIP_STORED)
        z.writestr("content.xml", '<?xml version="1.0"?><office:document-content '
                   'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                   'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                   'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>'
                   '<office:spreadsheet><table:table table:name="S">' + table_xml +
                   '</table:table></office:spreadsheet></office:body></office:document-content>')
    return out.getvalue()


def row(*cells):
    return "<row>" + "".join(f'<c t="inlineStr"><is><t>{c}</t></is></c>' for c in cells) + "</row>"


def written_and_hostile():
    # Rich-text runs and furigana (phonetic runs, which Excel in Japan adds).
    shared = (f'<?xml version="1.0"?><sst {MAIN}><si><t>和文</t></si><si><t>英文</t></si>'
              '<si><r><t>私は</t></r><r><rPr><b/></rPr><t>学生</t></r><t>です。</t>'
              '<rPh sb="0" eb="1"><t>ワタシ</t></rPh></si>'
              '<si><t>I am a student_x000D_.</t></si></sst>')
    sheet = (f'<?xml version="1.0"?><worksheet {MAIN}><sheetData><row r="1"><c r="A1" t="s">'
             '<v>0</v></c><c r="B1" t="s"><v>1</v></c></row><row r="3"><c r="A3" t="s"><v>2</v>'
             '</c><c r="B3" t="inlineStr"><is><r><t>I am </t></r><r><t>a student.</t></r></is>'
             '</c></row></sheetData></worksheet>')
    write("rich.xlsx", xlsx_parts(sheet, shared))
    result, data = imported("rich.xlsx")
    lines = set_lines(data)
    expect(result.returncode == 0 and lines[1:3] == [l.encode("cp932") for l in
                                                     ["私は学生です。", "I am a student."]],
           "rich text and inline strings, furigana left out", result)

    bomb = ('<?xml version="1.0"?><!DOCTYPE lol [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;'
            f'&a;&a;&a;&a;&a;">]><worksheet {MAIN}><sheetData>{row("&b;", "x")}</sheetData>'
            '</worksheet>')
    write("entity.xlsx", xlsx_parts(bomb))
    refused = run("import", path("entity.xlsx"), "-o", path("entity.qvl"))
    expect(refused.returncode == 2 and b"DTD" in refused.stderr and
           not os.path.exists(path("entity.qvl")), "a DTD with entities is refused", refused)

    def huge(part):  # a sheet that inflates past 1 GiB from a few MB
        part.write(f'<?xml version="1.0"?><worksheet {MAIN}><sheetData>'.encode())
        block = b" " * (1 << 24)
        for _ in range(70):
            part.write(block)
        part.write(b"</sheetData></worksheet>")
    write("inflate.xlsx", xlsx_parts(huge))
    expect(os.path.getsize(path("inflate.xlsx")) < 8 << 20, "the inflating fixture is small")
    inflated = run("import", path("inflate.xlsx"), "-o", path("inflate.qvl"))
    expect(inflated.returncode == 2 and b"MiB" in inflated.stderr and
           not os.path.exists(path("inflate.qvl")), "a part inflating past 1 GiB is refused",
           inflated)

    # The same kind of part, claiming in the archive to hold 1,000 bytes:
    # the reading itself stops it, and at a run of text with no markup
    # long before the whole of it is held.
    def spaces(part):
        part.write(f'<?xml version="1.0"?><worksheet {MAIN}><sheetData>'.encode())
        part.write(b" " * (20 << 20))
        part.write(b"</sheetData></worksheet>")
    write("lying.xlsx", claimed_size(xlsx_parts(spaces), "xl/worksheets/sheet1.xml", 1000))
    lying = run("import", path("lying.xlsx"), "-o", path("lying.qvl"))
    expect(lying.returncode == 2 and b"without markup" in lying.stderr and
           not os.path.exists(path("lying.qvl")), "a part that lies about its size is refused",
           lying)

    def cell(text, repeat=1):
        return (f'<table:table-cell table:number-columns-repeated="{repeat}">'
                f'<text:p>{text}</text:p></table:table-cell>')
    header = f"<table:table-row>{cell('和文')}{cell('英文')}</table:table-row>"
    sentence = f"<table:table-row>{cell('私は学生です。')}{cell('I am a student.')}</table:table-row>"
    blank_end = ('<table:table-row table:number-rows-repeated="1048570"><table:table-cell '
                 'table:number-columns-repeated="16384"/></table:table-row>')
    write("blank-end.ods", ods_bytes(header + sentence + blank_end))
    result, data = imported("blank-end.ods")
    expect(result.returncode == 0 and len(set_lines(data)) == 12,
           "blank rows repeated to the sheet's end cost nothing", result)
    spaced = ('<table:table-row><table:table-cell><text:p>私は<text:s text:c="2"/>学生'
              '</text:p><text:p>です。</text:p></table:table-cell><table:covered-table-cell>'
              '<text:p>hidden</text:p></table:covered-table-cell><table:table-cell><text:p>'
              'I am a student.</text:p></table:table-cell></table:table-row>')
    write("spaced.ods", ods_bytes(header.replace("英文", "x</text:p></table:table-cell>"
                                                 "<table:table-cell><text:p>英文") + spaced))
    result, data = imported("spaced.ods")
    expect(set_lines(data)[1:3] == [l.encode("cp932") for l in
                                   ["私は  学生 です。", "I am a student."]],
           "repeated blanks and paragraphs as shown; a covered cell is empty", result)
    many = ('<table:table-row table:number-rows-repeated="2000000">'
            f'{cell("私は学生です。")}{cell("I am a student.")}</table:table-row>')
    write("many.ods", ods_bytes(header + many))
    too_many = run("import", path("many.ods"), "-o", path("many.qvl"))
    expect(too_many.returncode == 2 and b"outside the sheet" in too_many.stderr and
           not os.path.exists(path("many.qvl")), "a row repeated past the sheet is refused",
           too_many)
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w") as z:
        z.writestr("notes.txt", "hello")
    write("other.zip", archive.getvalue())
    other = run("import", path("other.zip"), "-o", path("other.qvl"))
    expect(other.returncode == 2 and b"no .xlsx or .ods" in other.stderr,
           "a zip that is no workbook is refused", other)


def main():
    if shutil.which("soffice") is None and openpyxl is None:
        print("SKIPPED: neither LibreOffice (soffice) nor python3-openpyxl is present")
        sys.exit(77)
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    same_as_csv()
    shown_cells()
    written_and_hostile()
    if failures:
        print(f"{len(failures)} failed")
        sys.exit(1)
    print("all passed")


main()
