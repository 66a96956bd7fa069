"""What the command-line test scripts share: a list of failures with the
command's output beside each, and the files of the script's work folder.

Each script names its folder first: cli_support.WORK = sys.argv[2].
"""
import os

WORK = None
failures = []


def expect(condition, what, result=None):
    if not condition:
        detail = ""
        if result is not None:
            detail = f"\n  status {result.returncode}\n  stdout {result.stdout.decode()}" \
                     f"\n  stderr {result.stderr.decode()}"
        failures.append(what + detail)
        print("FAIL:", what + detail)


def path(*names):
    return os.path.join(WORK, *names)


def write(name, data):
    with open(path(name), "wb") as f:
        f.write(data)
    return path(name)


def read(name):
    with open(path(name), "rb") as f:
        return f.read()
