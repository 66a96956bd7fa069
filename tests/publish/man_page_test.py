#!/usr/bin/env python3
"""The manual page against the program's own help: every command has a
section, every option and every rule a command's --help lists is named in
the page, and every exit status of the help is described. Only names and
numbers are compared, so either text may be reworded freely.

usage: man_page_test.py QUORVEL_PUBLISH MAN_PAGE
"""

import os
import re
import subprocess
import sys


def run_help(program, *arguments):
    environment = dict(os.environ, LC_ALL="C.UTF-8")
    result = subprocess.run([program, *arguments, "--help"], capture_output=True,
                            env=environment, check=False)
    if result.returncode != 0:
        sys.exit(f"FAIL: {' '.join(arguments) or 'the program'} --help exited "
                 f"{result.returncode}: {result.stderr.decode(errors='replace')}")
    return result.stdout.decode("utf-8")


def section(text, heading):
    """The lines under HEADING: up to the next line that is not indented."""
    lines = text.split("\n")
    start = lines.index(heading) + 1
    body = []
    for line in lines[start:]:
        if line and not line.startswith(" "):
            break
        body.append(line)
    return body


def listed_options(help_text):
    """Each option name in the help's option list: "-o", "--output", "--"."""
    names = []
    for line in section(help_text, "Options:"):
        head = re.split(r"\s{2,}", line.strip(), maxsplit=1)[0]
        if head == "--":
            names.append("--")
        names += re.findall(r"(?<![\w-])--?[a-z][a-z-]*", head)
    return names


def listed_rules(help_text):
    """Each rule name in a help's lists of rules: "  error    rebuild  ..."."""
    return re.findall(r"(?m)^  (?:error|warning|note) +([a-z0-9-]+)  ", help_text)


def page_text(source):
    """The page's words with roff's escapes and font changes taken out."""
    text = source.replace("\\-", "-").replace("\\(aq", "'")
    return re.sub(r"\\f[BIRP]", "", text)


def main():
    program, man_page = sys.argv[1], sys.argv[2]
    with open(man_page, encoding="utf-8") as file:
        page = page_text(file.read())
    failures = []

    top = run_help(program)
    commands = [m.group(1) for line in section(top, "Commands:")
                if (m := re.match(r"^  ([a-z]+)\b", line))]
    if not commands:
        failures.append("the program's --help lists no command")
    for command in commands:
        if not re.search(rf'(?m)^\.SS "?{command}\b', page):
            failures.append(f"no section for the command '{command}'")
        command_help = run_help(program, command)
        for option in listed_options(command_help):
            if not re.search(rf"(?<![\w-]){re.escape(option)}(?![\w-])", page):
                failures.append(f"'{command} --help' lists {option}; the page never names it")
        for rule in listed_rules(command_help):
            if not re.search(rf"(?m)^\.B {re.escape(rule)}$", page):
                failures.append(f"'{command} --help' lists the rule {rule}; the page never names it")

    statuses = [m.group(1) for line in section(top, "Exit status:")
                if (m := re.match(r"^  (\d+)  ", line))]
    if not statuses:
        failures.append("the program's --help states no exit status")
    exit_section = re.search(r'(?ms)^\.SH "?EXIT STATUS"?\n(.*?)(?=^\.SH |\Z)', page)
    for status in statuses:
        if not exit_section or not re.search(rf"(?m)^\.B {status}$", exit_section.group(1)):
            failures.append(f"the page's EXIT STATUS does not describe status {status}")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"man page: {len(commands)} commands and their options, "
          f"exit statuses {', '.join(statuses)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
