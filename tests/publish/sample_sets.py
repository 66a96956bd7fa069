"""Problem sets for the tests of the practice page and the worksheet.

sample_sets.py practice COUNT SET.qvl ANSWERS.json [--errors]
    COUNT generated problems (code page 932, CR LF), each with one right
    order, plus an ambiguous one (two equal choices) and one whose texts
    need escaping; --errors adds problems that no order rebuilds. The JSON
    gives, per problem, its number, its choices in stored order and one
    right order as choice texts; "leftOut" lists the error problems.
sample_sets.py small SET.qvl
    The small set of the golden page.
sample_sets.py demo SET.qvl
    Real sentences, for the guide's picture of a worksheet page.
sample_sets.py rules SET.qvl ANSWERS.json
    One-extra-word problems ("（1語不要）", "（2語不要）"), a lower-case
    first word and an ordinary problem; the JSON gives, per problem, its
    choices in stored order, the right order and the extra choices as texts.
sample_sets.py options SET.qvl ANSWERS.json
    The real sentences and problems that test a shuffled page: choices
    stored in the answer order, several right orders, only two choices,
    and equal choices that every order puts right. The JSON gives, per
    problem, its number, sentence start and end, English sentence, choices
    in stored order, one right order as choice texts and how many choices
    a one-extra-word problem leaves out.
sample_sets.py ordinary SET.qvl ANSWERS.json
    More real sentences of a test's ordinary length, with answers as for
    practice.
sample_sets.py test20 SET.qvl ANSWERS.json
    A class test of twenty real sentences, three of them of only three
    pieces, with answers as for practice.
"""
import json
import random
import sys

JAPANESE = ["私は", "毎朝", "学校へ", "電車で", "行きます", "友達と", "図書館で", "本を",
            "読みました", "昨日", "とても", "楽しい", "彼女は", "英語を", "勉強しています"]
WORDS = ["I", "go", "to", "school", "by", "train", "every", "morning", "with", "my",
         "friends", "read", "a", "book", "in", "the", "library", "yesterday", "very", "happy"]


def record(japanese, english, choices, end, start):
    return [japanese, english] + choices + [""] * (7 - len(choices)) + [end, start]


def generated(rng, number):
    count = rng.randint(2, 6)
    phrases = []
    for c in range(count + 1):
        phrase = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))
        phrases.append(f"{phrase} w{number}x{c}")  # keeps each problem to one order
    stored = phrases[1:]
    while stored == phrases[1:]:
        rng.shuffle(stored)
    japanese = "".join(rng.choice(JAPANESE) for _ in range(rng.randint(3, 12))) + "。"
    english = " ".join(phrases) + "."
    return record(japanese, english, [p + " " for p in stored], ".", phrases[0] + " "), \
        {"choices": stored, "answer": phrases[1:]}


def special():
    # Texts that a page must escape and that must not end its script block.
    stored = ["& \"quotes\"", "</script><script>alert(1)</script>", "<b>Tom</b>"]
    answer = [stored[2], stored[1], stored[0]]
    english = "He wrote <b>Tom</b> </script><script>alert(1)</script> & \"quotes\"."
    return record("彼は「<b>」&と書いた。</script>", english, stored, ".", "He wrote"), \
        {"choices": stored, "answer": answer}


def ambiguous():
    stored = ["cold", "very", "is", "very"]
    return record("とてもとても寒い。", "It is very very cold.", stored, ".", "It"), \
        {"choices": stored, "answer": ["is", "very", "very", "cold"]}


def broken(number):
    return record("壊れた問題。", f"This one {number} cannot be built.",
                  ["cannot", "be", "made"], ".", f"This one {number}")


def write_set(path, title, records):
    lines = [title] + [line for r in records for line in r]
    with open(path, "wb") as f:
        f.write(b"".join(line.encode("cp932") + b"\r\n" for line in lines))


def practice(count, set_path, answers_path, with_errors):
    rng = random.Random(12)
    records, problems, left_out = [], [], []
    makers = [lambda n: generated(rng, n) for _ in range(count)]
    makers.insert(1, lambda n: ambiguous())
    makers.insert(3, lambda n: special())
    if with_errors:
        makers.insert(2, None)
        makers.append(None)
    for index, maker in enumerate(makers):
        number = index + 1
        if maker is None:
            records.append(broken(number))
            left_out.append(number)
            continue
        r, expected = maker(number)
        records.append(r)
        expected["number"] = number
        expected["japanese"] = r[0]
        problems.append(expected)
    write_set(set_path, "英語の並べ替え 練習", records)
    with open(answers_path, "w", encoding="utf-8") as f:
        json.dump({"problems": problems, "leftOut": left_out}, f, ensure_ascii=False, indent=1)


def small(set_path):
    records = [
        record("兄は3年間東京に住んでいます。", "My brother has lived in Tokyo for three years.",
               ["for three years ", "has lived ", "in Tokyo "], " .", "My brother "),
        ambiguous()[0],
        special()[0],
        broken(4),
    ]
    write_set(set_path, "小さな問題集 <1>", records)


DEMO = [
    ("兄は3年間東京に住んでいます。", "My brother", ["for three years", "has lived", "in Tokyo"], "."),
    ("私は毎朝電車で学校へ行きます。", "I", ["to school", "by train", "go", "every morning"], "."),
    ("昨日図書館で本を読みました。", "I", ["in the library", "read", "yesterday", "a book"], "."),
    ("彼女は英語を勉強しています。", "She", ["English", "is", "studying"], "."),
    ("窓を開けてもいいですか。", "May", ["the window", "I", "open"], "?"),
    ("この本はあの本より面白い。", "This book", ["than", "is", "that one", "more interesting"], "."),
    ("駅までの道を教えてくれませんか。", "Could you", ["the way", "tell", "to the station", "me"], "?"),
    ("私たちは雨のために家にいました。", "We", ["because of", "at home", "stayed", "the rain"], "."),
    ("彼は医者になるために一生懸命勉強した。", "He", ["to become", "studied", "a doctor", "hard"], "."),
]
DEMO_ORDERS = [[1, 2, 0], [2, 0, 1, 3], [1, 3, 0, 2], [1, 2, 0], [1, 2, 0], [1, 3, 0, 2],
               [1, 3, 0, 2], [2, 1, 0, 3], [1, 3, 0, 2]]


def demo(set_path):
    records = []
    for (japanese, start, stored, end), order in zip(DEMO, DEMO_ORDERS):
        english = " ".join([start] + [stored[i] for i in order]) + end
        records.append(record(japanese, english, stored, end, start))
    write_set(set_path, "英語の並べ替え 第1回", records)


RULES = [
    # Japanese, start, stored choices, answer, extra choices, end, English.
    ("私は毎朝学校へ行きます。（1語不要）", "I", ["every morning", "go", "the", "to school"],
     ["go", "to school", "every morning"], ["the"], ".", "I go to school every morning."),
    ("これは私のペンです。", "", ["my pen", "this", "is"], ["this", "is", "my pen"], [], ".",
     "This is my pen."),
    ("彼女は毎日英語を勉強します。（2語不要）", "She", ["every day", "study", "English", "studies", "a"],
     ["studies", "English", "every day"], ["study", "a"], ".", "She studies English every day."),
    ("窓を開けてもいいですか。", "May", ["the window", "I", "open"], ["I", "open", "the window"],
     [], "?", "May I open the window?"),
]


def rules(set_path, answers_path):
    records, problems = [], []
    for number, (japanese, start, stored, answer, extras, end, english) in enumerate(RULES, 1):
        records.append(record(japanese, english, stored, end, start))
        problems.append({"number": number, "japanese": japanese, "choices": stored,
                         "answer": answer, "extras": extras, "lowerStart": start == "",
                         "start": start, "end": end})
    write_set(set_path, "不要語と小文字の文頭", records)
    with open(answers_path, "w", encoding="utf-8") as f:
        json.dump({"problems": problems, "leftOut": []}, f, ensure_ascii=False, indent=1)


MORE = [
    ("私は昨日駅で古い友達に会いました。", "I", ["an old friend", "met", "at the station", "yesterday"], "."),
    ("あなたは何回京都に行ったことがありますか。", "How many times", ["you", "have", "to Kyoto", "been"], "?"),
    ("この箱は重すぎて私には運べない。", "This box", ["too heavy", "is", "to carry", "for me"], "."),
    ("彼が書いた手紙はとても長かった。", "The letter", ["very long", "he", "was", "wrote"], "."),
    ("私は母に皿を洗うように言われた。", "I", ["by my mother", "was told", "the dishes", "to wash"], "."),
    ("もし晴れたら、私たちは海へ行きます。", "If it is sunny,", ["to the sea", "we", "go", "will"], "."),
    ("彼女はピアノを弾くのが得意です。", "She", ["good", "at", "the piano", "is", "playing"], "."),
    ("私は何をすべきかわからなかった。", "I", ["what", "know", "to do", "didn't"], "."),
    ("その知らせを聞いて私たちは驚いた。", "We", ["to hear", "surprised", "the news", "were"], "."),
]
MORE_ORDERS = [[1, 0, 2, 3], [1, 0, 3, 2], [1, 0, 3, 2], [1, 3, 2, 0], [1, 3, 2, 0], [1, 3, 2, 0],
               [3, 0, 1, 4, 2], [3, 1, 0, 2], [3, 1, 0, 2]]


def ordinary(set_path, answers_path):
    records, problems = [], []
    for number, ((japanese, start, stored, end), order) in enumerate(
            zip(DEMO + MORE, DEMO_ORDERS + MORE_ORDERS), start=1):
        answer = [stored[i] for i in order]
        records.append(record(japanese, " ".join([start] + answer) + end, stored, end, start))
        problems.append({"number": number, "japanese": japanese, "choices": stored,
                         "answer": answer})
    write_set(set_path, "英語の並べ替え 小テスト", records)
    with open(answers_path, "w", encoding="utf-8") as f:
        json.dump({"problems": problems, "leftOut": []}, f, ensure_ascii=False, indent=1)


LAST_TWO = [
    ("私たちは放課後サッカーをしました。", "We", ["soccer", "played", "school", "after"], "."),
    ("あなたの夢について教えてください。", "Please", ["your dream", "me", "about", "tell"], "."),
]
LAST_TWO_ORDERS = [[1, 0, 3, 2], [3, 1, 2, 0]]


def test20(set_path, answers_path):
    records, problems = [], []
    for number, ((japanese, start, stored, end), order) in enumerate(
            zip(DEMO + MORE + LAST_TWO, DEMO_ORDERS + MORE_ORDERS + LAST_TWO_ORDERS), start=1):
        answer = [stored[i] for i in order]
        records.append(record(japanese, " ".join([start] + answer) + end, stored, end, start))
        problems.append({"number": number, "japanese": japanese, "choices": stored,
                         "answer": answer, "start": start, "end": end})
    write_set(set_path, "1学期 期末テスト 英語", records)
    with open(answers_path, "w", encoding="utf-8") as f:
        json.dump({"problems": problems, "leftOut": []}, f, ensure_ascii=False, indent=1)


def options(set_path, answers_path):
    records = []
    for (japanese, start, stored, end), order in zip(DEMO, DEMO_ORDERS):
        english = " ".join([start] + [stored[i] for i in order]) + end
        records.append((japanese, english, stored, end, start, [stored[i] for i in order]))
    in_order = ["to the park", "with my dog", "every Sunday"]
    records += [
        ("私は毎週日曜日に犬と公園へ行きます。", "I go to the park with my dog every Sunday.", in_order,
         ".", "I go", in_order),
        ("とてもとても寒い。", "It is very very cold.", ["cold", "very", "is", "very"], ".", "It",
         ["is", "very", "very", "cold"]),
        ("ありがとう。", "Thank you.", ["you", "Thank"], ".", "", ["Thank", "you"]),
        ("ずっとずっと。", "It goes on and on and on.", ["and on", "and on"], ".", "It goes on",
         ["and on", "and on"]),
        ("私は毎朝学校へ行きます。（1語不要）", "I go to school every morning.",
         ["every morning", "go", "the", "to school"], ".", "I", ["go", "to school", "every morning"]),
    ]
    write_set(set_path, "英語の並べ替え 第2回", [record(j, e, c, end, start)
                                               for j, e, c, end, start, _ in records])
    problems = [{"number": n, "start": start, "end": end, "english": e, "choices": c, "answer": a,
                 "leaveOut": len(c) - len(a)}
                for n, (j, e, c, end, start, a) in enumerate(records, 1)]
    with open(answers_path, "w", encoding="utf-8") as f:
        json.dump({"problems": problems}, f, ensure_ascii=False, indent=1)


def main():
    kind = sys.argv[1]
    if kind == "practice":
        practice(int(sys.argv[2]), sys.argv[3], sys.argv[4], "--errors" in sys.argv[5:])
    elif kind == "small":
        small(sys.argv[2])
    elif kind == "demo":
        demo(sys.argv[2])
    elif kind == "rules":
        rules(sys.argv[2], sys.argv[3])
    elif kind == "options":
        options(sys.argv[2], sys.argv[3])
    elif kind == "ordinary":
        ordinary(sys.argv[2], sys.argv[3])
    elif kind == "test20":
        test20(sys.argv[2], sys.argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
