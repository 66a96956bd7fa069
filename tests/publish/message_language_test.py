"""quorvel-publish speaks the user's language, as a teacher's shell sets it.

message_language_test.py QUORVEL-PUBLISH WORKDIR

The real program runs under each locale: English under LANG=C.UTF-8 and
without one, Japanese under LANG=ja_JP.UTF-8, LC_ALL, LC_MESSAGES and
LANGUAGE taken in gettext's order. The machine needs no ja_JP locale
definition (no locale-gen): Qt reads the variables itself. Rule names stay
ASCII, check --json is the same document in every locale, and the findings
of check and import in Japanese are the texts the commands have always
printed; in English only the file's own text, quoted, is Japanese.
"""
import os
import re
import shutil
import subprocess
import sys
import unicodedata

import cli_support
from cli_support import expect, failures, path, write

PROGRAM = sys.argv[1]
cli_support.WORK = sys.argv[2]
shutil.rmtree(sys.argv[2], ignore_errors=True)
os.makedirs(sys.argv[2])
os.chdir(sys.argv[2])

LOCALE_VARIABLES = ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE")


def run(*args, locale=None, **variables):
    """Runs the program with only the given locale variables set."""
    env = {k: v for k, v in os.environ.items() if k not in LOCALE_VARIABLES}
    env["QT_QPA_PLATFORM"] = "offscreen"
    if locale is not None:
        env["LANG"] = locale
    env.update(variables)
    return subprocess.run([PROGRAM, *args], capture_output=True, env=env, timeout=120)


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def cp932_set(title, problems):
    lines = [title]
    for problem in problems:
        lines += problem
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


GOOD = ["私は少年です。", "I am a boy.", "a boy", "am", "", "", "", "", "", ".", "I"]
write("good.qvl", cp932_set("第1課", [GOOD]))
# One line short of a problem: a finding about the file as a whole.
write("short.qvl", cp932_set("第2課", [GOOD[:-1]]))
JA = "ja_JP.UTF-8"

# --- import --help: English or Japanese, the column names readable in both.
english = run("import", "--help", locale="C.UTF-8")
japanese = run("import", "--help", locale=JA)
for result, first in ((english, "Usage: quorvel-publish import"),
                      (japanese, "使い方: quorvel-publish import")):
    out = result.stdout.decode()
    expect(result.returncode == 0 and out.startswith(first), f"help starts {first}", result)
    for name in ("和文", "英文", "区切り", "文頭", "文末", "不要語"):
        expect(name in out, f"help names {name}", result)
for line in japanese.stdout.decode().splitlines():
    expect(columns(line) <= 79, f"Japanese help line fits a terminal: {line}")
expect("Options:\n" in english.stdout.decode() and "オプション:\n" in japanese.stdout.decode()
       and "終了ステータス:\n  0  完了。" in japanese.stdout.decode(),
       "the options and the exit rule in each language", japanese)
top = run("--help", locale=JA).stdout.decode()
expect("各セットの問題をすべて検査する" in top and "文の表から問題ファイルを作る" in top,
       "the program's help lists the commands in Japanese")

# --- check: summaries, severities, refusals; the rule's name as it is.
args = ("check", "good.qvl", "short.qvl", "missing.qvl")
english = run(*args, locale="C.UTF-8")
japanese = run(*args, locale=JA)
expect(english.returncode == japanese.returncode == 2, "the same exit status", japanese)
en_lines = english.stdout.decode().splitlines()
ja_lines = japanese.stdout.decode().splitlines()
expect(len(en_lines) == 2 and en_lines[0].startswith("short.qvl:0: error: [lines] ")
       and en_lines[1] == "3 files, 1 problem: 1 error, 0 warnings, 0 notes; "
                          "1 file could not be read", "check in English", english)
expect(len(ja_lines) == 2 and ja_lines[0].startswith("short.qvl:0: エラー: [lines] ")
       and ja_lines[1] == "3 ファイル、1 問: エラー 1 件、警告 0 件、注記 0 件"
                          "（読めなかったのは 1 ファイル）", "check in Japanese", japanese)
expect(english.stderr.decode().startswith("quorvel-publish check: missing.qvl: cannot read: ")
       and japanese.stderr.decode().startswith("quorvel-publish check: missing.qvl: 読めません: "),
       "the unreadable file, said in each language", japanese)
json_en = run("check", "--json", *args[1:], locale="C.UTF-8")
json_ja = run("check", "--json", *args[1:], locale=JA)
expect(json_en.stdout == json_ja.stdout and b'"rule": "lines"' in json_ja.stdout,
       "check --json is the same document in every locale", json_ja)

# --- check of a set with findings: the English quotes the file's own text
# and says nothing else in Japanese; the Japanese is what check has always
# printed; --json keeps its Japanese messages in every locale.
def problem(japanese, english, start, end, *choices):
    return [japanese, english, *choices, *[""] * (7 - len(choices)), end, start]


write("findings.qvl", cp932_set("第3課", [
    problem("私は少年です。", "I am a boy.", "I", ".", "am", "a boy"),
    problem("私は少年です。", "I am a boy.", "I", ".", "a boy", "is"),
    problem("", "You are a girl.", "You", ".", "a girl", "are"),
    problem("彼は学生です。", "He is a student.", "He", ".", "", "a student", "is")]))


def japanese_outside_quotes(line):
    """The Japanese characters of a line once each quoted "..." is taken out."""
    unquoted = re.sub(r'"[^"]*"', "", line)
    return [c for c in unquoted if unicodedata.east_asian_width(c) in "WF"]


english = run("check", "findings.qvl", locale="C.UTF-8")
japanese = run("check", "findings.qvl", locale=JA)
en_lines = english.stdout.decode().splitlines()
expect(english.returncode == japanese.returncode == 1 and len(en_lines) == 6,
       "check of a set with findings", english)
for line in en_lines:
    expect(not japanese_outside_quotes(line), f"English but for the quoted text: {line}")
expect(en_lines[1].startswith('findings.qvl:2: error: [rebuild] No order of the choices rebuilds '
                              'the English sentence: ')
       and '"a boy"' in en_lines[1], "the rebuild error in English", english)
expect(japanese.stdout.decode() ==
       "findings.qvl:1: 警告: [unshuffled] 選択肢が答えの順のまま並んでいます（シャッフルされていません）\n"
       "findings.qvl:2: エラー: [rebuild] 選択肢をどの順に並べても英文になりません。組み立てられるのは"
       "「I」までで、その後の「am a boy.」に合う選択肢も文末もありません（残りの選択肢: 1「a boy」、"
       "2「is」）\n"
       "findings.qvl:2: 警告: [duplicate] 問題 1 と英文が同じです（「I am a boy.」）\n"
       "findings.qvl:3: 警告: [empty] 和文がありません\n"
       "findings.qvl:4: 警告: [gap] 選択肢 1 が空なのに、その後の選択肢 3 に文字があります\n"
       "1 ファイル、4 問: エラー 1 件、警告 4 件、注記 0 件\n", "check's findings in Japanese",
       japanese)
json_en = run("check", "--json", "findings.qvl", locale="C.UTF-8")
json_ja = run("check", "--json", "findings.qvl", locale=JA)
expect(json_en.stdout == json_ja.stdout and
       '"message": "和文がありません"' in json_en.stdout.decode(),
       "the findings' messages in --json stay Japanese in every locale", json_en)

# --- An output command: its notices and its summary in each language.
english = run("page", "findings.qvl", "-o", "en.html", locale="C.UTF-8")
japanese = run("page", "findings.qvl", "-o", "ja.html", locale=JA)
expect(english.returncode == japanese.returncode == 1
       and english.stdout.decode() == "en.html: 3 problems written, 1 left out\n"
       and japanese.stdout.decode() == "ja.html: 3 問を書き出しました（1 問は書き出していません）\n",
       "the page's summary line in each language", japanese)
for line in english.stderr.decode().splitlines():
    expect(not japanese_outside_quotes(line), f"English notice but for the quoted text: {line}")
expect("findings.qvl:2: error: [rebuild] " in english.stderr.decode()
       and english.stderr.decode().rstrip().endswith(" (not written)")
       and "findings.qvl:2: エラー: [rebuild] 選択肢をどの順に並べても英文になりません。"
       in japanese.stderr.decode() and "（書き出しません）" in japanese.stderr.decode(),
       "the page's notices in each language", english)

# --- Which variable decides, as gettext orders them.
for variables, language in (
        ({"LANG": JA}, "ja"),
        ({"LANG": "C.UTF-8"}, "en"),
        ({}, "en"),
        ({"LANG": "fr_FR.UTF-8"}, "en"),
        ({"LC_ALL": "C.UTF-8", "LANG": JA}, "en"),
        ({"LC_ALL": JA, "LANG": "C.UTF-8"}, "ja"),
        ({"LC_MESSAGES": JA, "LANG": "C.UTF-8"}, "ja"),
        ({"LC_MESSAGES": "POSIX", "LANG": JA}, "en"),
        # LANGUAGE is a list of preferences, and means nothing in the C locale.
        ({"LANG": "C.UTF-8", "LANGUAGE": "ja"}, "en"),
        ({"LANG": "en_US.UTF-8", "LANGUAGE": "ja:en"}, "ja"),
        ({"LANG": JA, "LANGUAGE": "en"}, "en"),
        ({"LANG": JA, "LANGUAGE": "fr:ja"}, "ja")):
    result = run("check", "good.qvl", **variables)
    said = "ja" if "1 ファイル、1 問" in result.stdout.decode() else "en"
    expect(result.returncode == 0 and said == language, f"{variables} speaks {language}", result)

# --- import: its refusals, its findings (in Japanese as they have always
# read) and its summary.
refused = run("import", "table.csv", locale=JA)
expect(refused.returncode == 2 and refused.stderr.decode() ==
       "quorvel-publish import: 問題ファイルが指定されていません（-o SET.qvl）\n"
       "使い方は 'quorvel-publish import --help' で表示します。\n", "a usage refusal in Japanese",
       refused)
write("table.csv", "和文,英文,文頭\n私は少年です。,I am a boy.,You\n".encode())
english = run("import", "table.csv", "-o", "en.qvl", locale="C.UTF-8")
japanese = run("import", "table.csv", "-o", "ja.qvl", locale=JA)
expect(english.returncode == japanese.returncode == 2 and not os.path.exists(path("ja.qvl")),
       "a row with an error stops the import", japanese)
expect(english.stderr.decode() ==
       'table.csv:2: error: [marking] the English "I am a boy." does not begin with the sentence '
       'start "You"\nquorvel-publish import: 1 row has errors; nothing was written (--keep-going '
       'leaves them out)\n', "the import's finding in English", english)
expect(japanese.stderr.decode() ==
       "table.csv:2: エラー: [marking] 英文「I am a boy.」が文頭「You」で始まっていません\n"
       "quorvel-publish import: 1 行にエラーがあります。何も書き出していません"
       "（--keep-going でその行を除きます）\n", "the import's finding in Japanese", japanese)
write("table.csv", "和文,英文\n私は少年です。,I / am / a boy / .|\n".encode())
imported = run("import", "table.csv", "-o", "set.qvl", "--seed", "1", locale=JA)
expect(imported.returncode == 0 and imported.stdout.decode() ==
       "set.qvl: 1 問を取り込みました。検査: 1 問: エラー 0 件、警告 0 件、注記 0 件\n",
       "the import's summary in Japanese", imported)

# --- The window with no display to open on: the command line's to say.
env = {"DISPLAY": "", "WAYLAND_DISPLAY": "", "QT_QPA_PLATFORM": ""}
for locale, text in (("C.UTF-8", "no display to open the window on"),
                     (JA, "ウィンドウを開くディスプレイがありません")):
    result = run(locale=locale, **env)
    expect(result.returncode == 2 and text in result.stderr.decode(), f"no display, {locale}",
           result)

print(f"{len(failures)} failed" if failures else "every language check passed")
sys.exit(1 if failures else 0)
