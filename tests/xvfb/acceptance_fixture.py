"""The problem file of the acceptance test, and the file its session must give.

write PATH  writes three problems in code page 932 with CR LF line ends.
check PATH  compares a saved file with the expected one; the shuffled
            choices of the split problem only as an arrangement.
"""
import sys

TITLE = "英語の並べ替え"


def problem(japanese, english, choices, end, start):
    return [japanese, english] + choices + [""] * (7 - len(choices)) + [end, start]


P1 = problem("私は少年です。", "I am a boy.", ["am", "a", "boy"], ".", "I ")
P2 = problem("彼は走る。", "He runs.", ["runs"], ".", "He ")
P3 = problem("彼女は緑茶が好きです。", "She likes green tea.", [], "", "")
# Problem 3 after the split and the change; the choices in any order.
P3_SPLIT = problem("彼女は緑茶が好きです。", "She likes green tea.",
                   ["likes ", "green ", "tea "], " .", "She ")
NEW = problem("New japanese", "New english.", [], "", "")


def encode(lines):
    return b"".join(line.encode("cp932") + b"\r\n" for line in lines)


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "write":
        with open(path, "wb") as f:
            f.write(encode([TITLE] + P1 + P2 + P3))
        return 0
    saved = open(path, "rb").read()
    expected = [TITLE] + P2 + P3_SPLIT + NEW + P1
    lines = saved.split(b"\r\n")
    if lines[-1] != b"" or len(lines) - 1 != len(expected):
        print(f"saved {len(lines) - 1} lines, expected {len(expected)}", file=sys.stderr)
        return 1
    lines = [line.decode("cp932") for line in lines[:-1]]
    choices = slice(1 + 11 + 2, 1 + 11 + 9)  # problem 2 of the saved file
    if sorted(lines[choices]) != sorted(expected[choices]):
        print(f"choices {lines[choices]} are no arrangement of {expected[choices]}",
              file=sys.stderr)
        return 1
    lines[choices] = expected[choices]
    if lines != expected:
        for number, (got, want) in enumerate(zip(lines, expected)):
            if got != want:
                print(f"line {number}: {got!r}, expected {want!r}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
