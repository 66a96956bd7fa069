"""The worksheet's fonts and text as a PDF reader finds them.

worksheet_fonts_test.py QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR

For the drill with its key, the test layout with a 大問 heading and the
cards: pdffonts lists every font embedded, and the bold of a real bold face
where one is installed (fc-list says); no glyph is drawn a second time over
itself, as Qt's made-up bold does (it marks the copy with an empty
ActualText span); and the text comes in at most two text objects (one for
each font) per line of text that pdftotext finds on a page, not one for
every piece of a line.
"""
import os
import re
import subprocess
import sys
import zlib

BOLD_FAMILIES = ("BIZ UDPGothic", "Noto Sans CJK JP")


def run(*args):
    return subprocess.run(list(args), check=True, capture_output=True).stdout.decode("utf-8")


def bold_installed():
    listed = run("fc-list", ":style=Bold", "family")
    return any(family in listed for family in BOLD_FAMILIES)


def page_streams(pdf):
    """Each page's content, inflated, in page order."""
    data = open(pdf, "rb").read()
    objects = {int(m.group(1)): m.end() for m in re.finditer(rb"(?m)^(\d+) 0 obj\b", data)}
    contents = [int(n) for n in re.findall(rb"/Type /Page\n(?:/[^\n]*\n)*?/Contents (\d+) 0 R", data)]
    streams = []
    for number in contents:
        start = data.index(b"stream\n", objects[number]) + len(b"stream\n")
        streams.append(zlib.decompress(data[start:data.index(b"endstream", start)]))
    return streams


def main():
    publish, sample_sets, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    qvl, answers = os.path.join(work, "test20.qvl"), os.path.join(work, "test20.json")
    subprocess.run([sys.executable, sample_sets, "test20", qvl, answers], check=True)
    failures = []
    bold = bold_installed()
    for name, options in [("drill", ["--key"]),
                          ("test", ["--layout", "test", "--key", "--section", "1", "--points", "2"]),
                          ("cards", ["--cards"])]:
        pdf = os.path.join(work, name + ".pdf")
        subprocess.run([publish, "worksheet", qvl, "-o", pdf] + options, check=True,
                       capture_output=True)
        fonts = run("pdffonts", pdf).splitlines()[2:]
        if not fonts or any(line.split()[-5] != "yes" for line in fonts):
            failures.append(f"{name}: a font is not embedded:\n" + "\n".join(fonts))
        has_bold = any("Bold" in line.split()[0] for line in fonts)
        if has_bold != bold:
            failures.append(f"{name}: bold face in the PDF {has_bold}, installed {bold}")
        text_pages = run("pdftotext", "-layout", "-enc", "UTF-8", pdf, "-").split("\f")[:-1]
        streams = page_streams(pdf)
        if len(streams) != len(text_pages):
            failures.append(f"{name}: {len(streams)} page streams, {len(text_pages)} pages of text")
        for number, (stream, text) in enumerate(zip(streams, text_pages), 1):
            if b"/ActualText <>" in stream:
                failures.append(f"{name} page {number}: glyphs drawn twice (made-up bold)")
            lines = sum(1 for line in text.split("\n") if line.strip())
            objects = stream.count(b"BT\n")
            if objects > 2 * lines:
                failures.append(f"{name} page {number}: {objects} text objects for {lines} lines")
    for failure in failures:
        print("FAIL:", failure)
    print("fonts and text objects:", "failed" if failures else "ok",
          "(bold face installed)" if bold else "(no bold face installed: bold texts stay regular)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
