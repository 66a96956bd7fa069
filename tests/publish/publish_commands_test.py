"""quorvel-publish page and worksheet as a teacher runs them.

publish_commands_test.py QUORVEL_PUBLISH SAMPLE_SETS_PY GOLDEN_DIR WORK_DIR

The page of the small set equals the golden page once line ends are
normalised; problems with an error are left out and named; the input is
never written over; the exit status tells usage, nothing to publish and
unreadable files apart.
"""
import os
import shutil
import subprocess
import sys

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def run(publish, *arguments):
    return subprocess.run([publish, *arguments], capture_output=True, text=True, timeout=120)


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
    expect(result.returncode == 0, f"page: exit {result.returncode}: {result.stderr}")
    left_out = [l for l in result.stderr.splitlines() if ": left out" in l]
    expect(len(left_out) == 1 and left_out[0].startswith(f"{small}:4: left out: [rebuild] "),
           f"page: left out lines {left_out}")
    golden = open(os.path.join(golden_dir, "small_page.html"), "rb").read()
    written = open(page, "rb").read()
    expect(written.replace(b"\r\n", b"\n") == golden.replace(b"\r\n", b"\n"),
           "page differs from golden/small_page.html (regenerate it with the page command after "
           "checking the change)")
    expect(b'id="p4"' not in written, "the error problem is on the page")

    for command, out in (("page", "x.html"), ("worksheet", "x.pdf")):
        target = os.path.join(work, out)
        # Never over the input, by its name or through a link.
        for name in (small, os.path.join(work, "link.qvl")):
            if name != small and not os.path.exists(name):
                os.symlink(small, name)
            result = run(publish, command, small, "-o", name)
            expect(result.returncode == 1, f"{command} -o the input: exit {result.returncode}")
            expect("not written" in result.stderr, f"{command} -o the input: {result.stderr}")
            expect(open(small, "rb").read() == original, f"{command} wrote over the input")
        # Usage.
        for arguments in ([small], ["-o", target], [small, "-o"], [small, "-o", target, "--bogus"],
                          [small, small, "-o", target]):
            result = run(publish, command, *arguments)
            expect(result.returncode == 1 and "usage:" in result.stderr,
                   f"{command} {arguments}: exit {result.returncode}")
        # An unreadable input, and an output that cannot be written.
        result = run(publish, command, os.path.join(work, "missing.qvl"), "-o", target)
        expect(result.returncode == 2, f"{command} of a missing file: exit {result.returncode}")
        expect(not os.path.exists(target), f"{command} of a missing file wrote {out}")
        result = run(publish, command, small, "-o", os.path.join(work, "no", "such", "dir", out))
        expect(result.returncode == 2, f"{command} into a missing folder: exit {result.returncode}")
        # Nothing to publish: no file, status 1.
        broken = os.path.join(work, "broken.qvl")
        with open(broken, "wb") as f:
            f.write(b"t\r\nj\r\nNothing fits.\r\nx\r\n\r\n\r\n\r\n\r\n\r\n\r\n.\r\n\r\n")
        result = run(publish, command, broken, "-o", target)
        expect(result.returncode == 1, f"{command} of a set with nothing to publish: exit "
                                       f"{result.returncode}")
        expect(f"{broken}:1: left out" in result.stderr, f"{command}: {result.stderr}")
        expect(not os.path.exists(target), f"{command} wrote a file with nothing in it")
        # A second run replaces the first output whole.
        with open(target, "wb") as f:
            f.write(b"old")
        result = run(publish, command, small, "-o", target)
        expect(result.returncode == 0, f"{command} over an old output: exit {result.returncode}")
        expect(open(target, "rb").read() != b"old", f"{command} left the old output")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
