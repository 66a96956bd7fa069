"""quorvel-publish page as a teacher runs it: the golden page.

publish_commands_test.py QUORVEL_PUBLISH SAMPLE_SETS_PY GOLDEN_DIR WORK_DIR

The page of the small set equals the golden page once line ends are
normalised and its inlined style and script are replaced by their hashes
(so the golden page holds what the page says, not a copy of the script),
each hash the one the page's Content-Security-Policy names; the problem
with an error is left out and named. Exit statuses, usage and refusals are
the command table test's (command_table_test).
"""
import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def run(publish, *arguments):
    return subprocess.run([publish, *arguments], capture_output=True, text=True, timeout=120)


def hashed(page):
    """The page with each inlined style and script body replaced by its
    CSP hash, and the hashes the policy names; the JSON data stays."""
    named = []

    def replace(match):
        digest = base64.b64encode(hashlib.sha256(match.group(2)).digest())
        named.append(b"'sha256-" + digest + b"'")
        return match.group(1) + b"sha256-" + digest + match.group(3)

    replaced = re.sub(rb"(<style>)(.*?)(</style>)", replace, page, flags=re.S)
    replaced = re.sub(rb"(<script>)(.*?)(</script>)", replace, replaced, flags=re.S)
    policy = re.search(rb'Content-Security-Policy" content="([^"]*)"', page)
    in_policy = policy is not None and all(h in policy.group(1) for h in named)
    return replaced, len(named) == 2 and in_policy


def main():
    publish, sample_sets, golden_dir, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    small = os.path.join(work, "small.qvl")
    subprocess.run([sys.executable, sample_sets, "small", small], check=True)
    original = open(small, "rb").read()

    # The golden page; problem 4 of the small set rebuilds nothing.
    page = os.path.join(work, "small.html")
    result = run(publish, "page", small, "-o", page)
    expect(result.returncode == 1, f"page: exit {result.returncode}: {result.stderr}")
    left_out = [l for l in result.stderr.splitlines() if l.endswith("（書き出しません）")]
    expect(len(left_out) == 1 and left_out[0].startswith(f"{small}:4: error: [rebuild] "),
           f"page: left out lines {left_out}")
    golden_path = os.path.join(golden_dir, "small_page.html")
    golden = open(golden_path, "rb").read()
    written = open(page, "rb").read()
    compared, hashes_named = hashed(written.replace(b"\r\n", b"\n"))
    expect(hashes_named, "the page's policy does not name the hashes of its style and script")
    if os.environ.get("QUORVEL_REGENERATE_GOLDEN"):
        open(golden_path, "wb").write(compared)
    expect(compared == golden.replace(b"\r\n", b"\n"),
           "page differs from golden/small_page.html (after checking the change, regenerate it "
           "by running this test with QUORVEL_REGENERATE_GOLDEN=1)")
    expect(b'id="p4"' not in written, "the error problem is on the page")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
