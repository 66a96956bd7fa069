"""quorvel-publish page as a teacher runs it: the golden page.

publish_commands_test.py QUORVEL_PUBLISH SAMPLE_SETS_PY GOLDEN_DIR WORK_DIR

The page of the small set equals the golden page once line ends are
normalised and its inlined style and script are replaced by their hashes
(so the golden page holds what the page says, not a copy of the script),
each hash the one the page's Content-Security-Policy names; the problem
with an error is left out and named. The page's options change its data
and nothing else. Exit statuses, usage and refusals are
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
    left_out = [l for l in result.stderr.splitlines() if l.endswith(" (not written)")]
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

    # The options change the page's data only: the script reads them there,
    # so the policy's hashes and the markup stay; the progress key changes.
    options_page = os.path.join(work, "options.html")
    result = run(publish, "page", small, "-o", options_page, "--no-answer", "--no-hints", "--shuffle")
    expect(result.returncode == 1, f"page with options: exit {result.returncode}: {result.stderr}")
    with_options, _ = hashed(open(options_page, "rb").read().replace(b"\r\n", b"\n"))
    key = re.compile(rb'(,"key":"[^"#]* #)([0-9a-f]{40})"')
    plain_key = key.search(compared)
    options_key = key.search(with_options)
    expect(plain_key is not None and options_key is not None and
           plain_key.group(2) != options_key.group(2), "the options do not change the progress key")
    expect(key.sub(rb'\1KEY"', with_options) ==
           key.sub(rb'\1KEY"', compared).replace(
               b'KEY"}</script>', b'KEY","noAnswer":true,"noHints":true,"shuffle":true}</script>'),
           "the page with options differs from the plain page beyond its data")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
