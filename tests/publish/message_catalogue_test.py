"""The Japanese catalogue is complete for the sources as they are.

message_catalogue_test.py LUPDATE CATALOGUE.ts SOURCES.lst WORKDIR [LUPDATE OPTIONS...]

lupdate, with the options the update target uses, reads the sources into a
copy of the catalogue: the copy must come out as the catalogue is, so a text
added or changed without its Japanese, or a Japanese left for a text that
is gone, fails here. The catalogue holds no unfinished or obsolete entry,
and each translation keeps its source's placeholders (%1, %2, ...) and its
final line break, so that no number or name goes missing from a message.
"""
import difflib
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

LUPDATE, CATALOGUE, SOURCES, WORK = sys.argv[1:5]
OPTIONS = sys.argv[5:]
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


os.makedirs(WORK, exist_ok=True)
copy = os.path.join(WORK, os.path.basename(CATALOGUE))
shutil.copyfile(CATALOGUE, copy)
run = subprocess.run([LUPDATE, *OPTIONS, "@" + SOURCES, "-ts", copy], capture_output=True,
                     env=dict(os.environ, LC_ALL="C.UTF-8"))
if run.returncode != 0:
    fail(f"lupdate failed: {run.stdout.decode()} {run.stderr.decode()}")
with open(CATALOGUE, encoding="utf-8") as f:
    committed = f.read()
with open(copy, encoding="utf-8") as f:
    updated = f.read()
if updated != committed:
    diff = "".join(difflib.unified_diff(committed.splitlines(True), updated.splitlines(True),
                                        "catalogue", "catalogue after lupdate"))
    fail("the catalogue is not up to date with the sources; build the target "
         "update_translations and translate what it adds:\n" + diff)

PLACEHOLDER = re.compile(r"%(\d+)")
for context in ElementTree.parse(CATALOGUE).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        where = f"[{name}] {source[:60]!r}"
        kind = translation.get("type") if translation is not None else "missing"
        if kind is not None:
            fail(f"{where}: translation is {kind}")
            continue
        text = translation.text or ""
        if sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(text)):
            fail(f"{where}: the translation's placeholders differ: {text!r}")
        if source.endswith("\n") != text.endswith("\n"):
            fail(f"{where}: the translation's final line break differs: {text!r}")

print(f"{len(failures)} failed" if failures else "the catalogue is complete")
sys.exit(1 if failures else 0)
