<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>CheckCommand</name>
    <message>
        <source>%1, %2: %3, %4, %5</source>
        <translation>%1、%2: %3、%4、%5</translation>
    </message>
    <message>
        <source>; %1 could not be read</source>
        <translation>（読めなかったのは %1）</translation>
    </message>
    <message>
        <source>Checks every problem of each problem file: that some order of its choices
rebuilds the English sentence, and that exactly one does. Never writes the files.

Prints one line per finding, then a summary:
  FILE:PROBLEM: SEVERITY: [RULE] message
PROBLEM counts from 1 as the editor&apos;s counter does; it is 0 for a finding
about the file as a whole (its line count, its title).

Rules:
</source>
        <translation>各問題ファイルのすべての問題を検査します: 選択肢をある順に並べると英文に
なるか、そしてそうなる順がちょうど 1 つか。ファイルには書き込みません。

指摘を 1 行に 1 つずつ出力し、最後に集計を出力します:
  FILE:PROBLEM: SEVERITY: [RULE] メッセージ
PROBLEM はエディターの問題番号と同じく 1 から数えます。ファイル全体について
の指摘（行数、題名）では 0 です。SEVERITY は エラー、警告、注記 のどれかで、
RULE は下の英字の名前です。

規則:
</translation>
    </message>
</context>
<context>
    <name>CommandHelp</name>
    <message>
        <source>Exit status:
  0  done, with nothing to report
  1  done; look at standard error (check: errors found; an output: problems
     left out)
  2  nothing done (bad usage, an unreadable input, the output is the input or
     no regular file, nothing to publish, the write failed)
</source>
        <translation>終了ステータス:
  0  完了。報告することはありません
  1  完了。標準エラー出力を見てください（check: エラーがあった。出力: 除いた
     問題がある）
  2  何もしていません（使い方の誤り、読めない入力、出力先が入力そのものか
     通常のファイルでない、公開する問題がない、書き込みの失敗）
</translation>
    </message>
    <message>
        <source>check every problem of each set</source>
        <translation>各セットの問題をすべて検査する</translation>
    </message>
    <message>
        <source>print the findings as one JSON document instead</source>
        <translation>指摘を 1 つの JSON 文書として出力する</translation>
    </message>
    <message>
        <source>make a problem file from a table of sentences</source>
        <translation>文の表から問題ファイルを作る</translation>
    </message>
    <message>
        <source>the problem file to write</source>
        <translation>書き出す問題ファイル</translation>
    </message>
    <message>
        <source>read a text table as utf-8 or shift_jis</source>
        <translation>テキストの表を utf-8 か shift_jis として読む</translation>
    </message>
    <message>
        <source>read this sheet of an .xlsx or .ods (default: the first)</source>
        <translation>.xlsx や .ods のこのシートを読む（既定: 最初のシート）</translation>
    </message>
    <message>
        <source>no sentence start: the first phrase, in lower case, is a choice</source>
        <translation>文頭なし: 最初の語句も小文字で選択肢にする</translation>
    </message>
    <message>
        <source>shuffle the choices the same way every time</source>
        <translation>選択肢を毎回同じように並べ替える</translation>
    </message>
    <message>
        <source>take every field and the choice order as the table holds them</source>
        <translation>すべての欄と選択肢の順を表のとおりに取り込む</translation>
    </message>
    <message>
        <source>leave rows with errors out and write the rest</source>
        <translation>エラーのある行を除いて残りを書き出す</translation>
    </message>
    <message>
        <source>replace an existing problem file</source>
        <translation>既存の問題ファイルを置き換える</translation>
    </message>
    <message>
        <source>add the problems after those of an existing file</source>
        <translation>既存のファイルの問題の後に追加する</translation>
    </message>
    <message>
        <source>the title of a new set (default: the table&apos;s 題名 row, else its name)</source>
        <translation>新しいセットの題名（既定: 表の 題名 行か表の名前）</translation>
    </message>
    <message>
        <source>write the set as a table for a spreadsheet (.csv or .xlsx)</source>
        <translation>セットを表計算ソフト用の表（.csv か .xlsx）に書き出す</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>このヘルプを表示する</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>バージョンを表示する</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>使い方:</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1。</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>take every later argument as a FILE</source>
        <translation>以降の引数をすべて FILE とする</translation>
    </message>
    <message>
        <source>Makes a problem file from a table of sentences, one problem per row: an .xlsx
or .ods workbook (its first sheet, or --sheet), or CSV or tab-separated text as
a spreadsheet saves it (UTF-8, UTF-16 with a byte-order mark as Excel&apos;s
Unicode text, or Shift_JIS). Cells read as the spreadsheet shows them. A first
row 題名 | TITLE gives the set&apos;s title. A header row may name the columns 和文,
英文 and the optional 区切り, 文頭, 文末, 不要語 (the extra word) and 文頭小文字
(a mark there: no sentence start for that row, as --no-start); without one,
the first two columns are the Japanese and the English sentence. Mark the
English with &quot; / &quot; between phrases (&quot;|&quot; after the sentence end), or leave it
unmarked to cut it into words. A &quot;/&quot; marks a phrase only with a blank on each
side: &quot;and/or&quot;, &quot;9/10&quot; and &quot;km/h&quot; stay whole words. TABLE &quot;-&quot; reads standard
input. A cell holding a NUL byte, or a character Shift_JIS lacks, is an error of
its row. A cell that begins with an apostrophe and then = + - @, a tab, a CR or
a second apostrophe, as &apos;table&apos; writes such cells, loses that first apostrophe.
The set is written as every output is: never through a symbolic link, never onto
a FIFO or a device; --force replaces only a regular file, and --append refuses a
set it cannot read whole (a NUL byte, stray lines). After writing, the set is
checked and its findings are printed as &apos;check&apos; prints them.
</source>
        <translation>文の表から、1 行を 1 問として問題ファイルを作ります。表は .xlsx か .ods の
ブック（最初のシート、または --sheet のシート）か、表計算ソフトが保存する
CSV かタブ区切りのテキスト（UTF-8、Excel の Unicode テキストのようにバイト
順マーク付きの UTF-16、または Shift_JIS）です。セルは表計算ソフトでの表示の
とおりに読みます。最初の行が 題名 | TITLE なら、TITLE がセットの題名です。
見出しの行では、列に 和文、英文 と、なくてもよい 区切り、文頭、文末、不要語
（余分な語）、文頭小文字（印があればその行は文頭なし。--no-start と同じ）の
名前を付けられます。見出しの行がなければ、最初の 2 列が和文と英文です。英文
は語句の間を &quot; / &quot; で区切る（文末の後には &quot;|&quot;）か、区切らずにおけば単語に
分けます。&quot;/&quot; が語句の区切りになるのは両側に空白があるときだけで、
&quot;and/or&quot;、&quot;9/10&quot;、&quot;km/h&quot; は 1 語のままです。TABLE が &quot;-&quot; なら標準入力を
読みます。NUL バイトや Shift_JIS にない文字を含むセルは、その行のエラーです。
アポストロフィの後に = + - @、タブ、CR、または 2 つ目のアポストロフィが
続くセルは、&apos;table&apos; がそう書くとおり、最初のアポストロフィを除いて読みます。
セットはほかの出力と同じように書き出します: シンボリックリンク越しにも、
FIFO やデバイスにも書きません。--force が置き換えるのは通常のファイルだけ
で、--append は全体を読めないセット（NUL バイト、半端な行）を断ります。
書き出した後にセットを検査し、&apos;check&apos; と同じ形で指摘を出力します。
</translation>
    </message>
    <message>
        <source>Writes the set as a table: a first row 題名 | TITLE, then one row per problem:
number, Japanese, English, the English marked with &quot; / &quot; in the answer order,
sentence start and end, 不要語 (the choices the answer leaves out), 文頭小文字
(○ where the answer starts with a choice in lower case), the choices in stored
order, and the check&apos;s status and rules. OUT.csv is UTF-8 with a byte-order
mark, as Excel opens it; a cell that begins with = + - @, a tab, a CR or an
apostrophe gets an apostrophe first, so that a spreadsheet shows it as text
rather than running it as a formula. OUT.xlsx is a workbook of one sheet; a set
too large for one (more than 1,048,574 problems, or more than 32,767 characters
in a cell) is refused, as the .csv holds it whole. Without -o the table is
FILE&apos;s name with .csv. &apos;quorvel-publish import&apos; reads the table back into the
same problems, shuffled; with --keep-order into the same set byte for byte,
title included, but for one exception: a character stored in the NEC-selected
IBM rows (ED/EE, e.g. 髙 EE E0) or as NEC&apos;s copy of a JIS symbol (∵ 87 9A) comes
back in the code Windows writes for it (FB FC, 81 E6), the same character. With
--problems the table holds only the problems listed, each with its number in
the set.
</source>
        <translation>セットを表に書き出します: 最初の行は 題名 | TITLE、続いて 1 問 1 行で、番号、
和文、英文、正解の順に &quot; / &quot; で区切った英文、文頭と文末、不要語（正解に使わ
ない選択肢）、文頭小文字（正解が小文字の選択肢で始まるとき ○）、保存された
順の選択肢、検査の状態と規則です。OUT.csv は Excel で開けるようにバイト順
マーク付きの UTF-8 です。= + - @、タブ、CR、アポストロフィで始まるセルには
先頭にアポストロフィを付け、表計算ソフトが数式として実行せずに文字として
表示するようにします。OUT.xlsx は 1 シートのブックです。1 シートに入らない
セット（1,048,574 問を超える、または 32,767 文字を超えるセルがある）は断り
ます。.csv には全体が入ります。-o がなければ、表は FILE の名前で拡張子
.csv です。&apos;quorvel-publish import&apos; で読み戻すと同じ問題に戻り、選択肢は
並べ替えられます。--keep-order なら題名も含めてバイト単位で同じセットに
戻ります。ただし例外が 1 つあります: NEC 選定 IBM 拡張の行（ED/EE、例:
髙 EE E0）や、NEC による JIS 記号の複製（∵ 87 9A）として保存された文字は、
Windows がその文字に書くコード（FB FC、81 E6）で戻ります。文字は同じです。
--problems を付けると、表には指定した問題だけが、セットでの番号のまま入り
ます。
</translation>
    </message>
    <message>
        <source>Usage: quorvel-publish [FILE]
       quorvel-publish COMMAND [OPTIONS] ...

Checks and publishes Quorvel problem files; only import writes one, and only
the one named with -o.
Without a command it opens the companion window (on FILE, if given), which
checks the set again whenever the file changes on disk. A file named like a
command is opened as ./NAME.

Commands:
</source>
        <translation>使い方: quorvel-publish [FILE]
        quorvel-publish COMMAND [OPTIONS] ...

Quorvel の問題ファイルを検査し、公開用に書き出します。問題ファイルを書くのは
import だけで、書くのは -o で指定したファイルだけです。
コマンドなしでは付属のウィンドウを開きます（FILE があればそのファイルで）。
ウィンドウはファイルがディスク上で変わるたびにセットを検査し直します。
コマンドと同じ名前のファイルは ./NAME として開きます。

コマンド:
</translation>
    </message>
    <message>
        <source>
Options:
  --help     show this help
  --version  show the version

&apos;quorvel-publish COMMAND --help&apos; tells more about a command.

</source>
        <translation>
オプション:
  --help     このヘルプを表示する
  --version  バージョンを表示する

各コマンドの詳細は &apos;quorvel-publish COMMAND --help&apos; で表示します。

</translation>
    </message>
    <message>
        <source>no button that shows the answer</source>
        <translation>答えを見るボタンを付けない</translation>
    </message>
    <message>
        <source>no hint button</source>
        <translation>ヒントのボタンを付けない</translation>
    </message>
    <message>
        <source>deal the choices in a new wrong order each time the page opens</source>
        <translation>ページを開くたびに選択肢を新しい（正解でない）順に並べる</translation>
    </message>
    <message>
        <source>add the answer key after the sheet</source>
        <translation>ワークシートの後に解答を付ける</translation>
    </message>
    <message>
        <source>drill (the default) or test (many to a page, an answer sheet)</source>
        <translation>drill（既定）か test（1 ページに多数、解答用紙付き）</translation>
    </message>
    <message>
        <source>ask the marks of the choices at these places, as 2,4</source>
        <translation>この位置の選択肢の記号を答えさせる（例: 2,4）</translation>
    </message>
    <message>
        <source>the choices&apos; marks: 1, a, A, ア or ① (and on from there)</source>
        <translation>選択肢の記号: 1、a、A、ア か ①（そこから順に）</translation>
    </message>
    <message>
        <source>the instruction line instead of the layout&apos;s</source>
        <translation>レイアウトの指示文の代わりに使う指示文</translation>
    </message>
    <message>
        <source>versions A, B, ... (N of 2 to 4), each in another order</source>
        <translation>A、B、… の版（N は 2〜4）、それぞれ別の順</translation>
    </message>
    <message>
        <source>the problems in another order too</source>
        <translation>問題の順も入れ替える</translation>
    </message>
    <message>
        <source>shuffle the same way every time</source>
        <translation>毎回同じように並べ替える</translation>
    </message>
    <message>
        <source>word cards to cut out instead of the sheet</source>
        <translation>ワークシートの代わりに切り取る単語カード</translation>
    </message>
    <message>
        <source>the heading of this part of the test (大問), as 1</source>
        <translation>テストのこの部分の見出し（大問）、例: 1</translation>
    </message>
    <message>
        <source>each problem&apos;s points, (各 N 点); the score box adds them up</source>
        <translation>各問の配点（各 N 点）。得点欄に合計を出す</translation>
    </message>
    <message>
        <source>class, number and name on the question sheet too</source>
        <translation>問題用紙にも組・番号・名前の欄を付ける</translation>
    </message>
    <message>
        <source>Reads and checks FILE (never writes it), then writes the output. Every problem
left out is named on standard error with the reason, as check names its findings:
  FILE:PROBLEM: SEVERITY: [RULE] message
and so is a problem written that gives its answer away. The old output stays
until the new one is whole. An output is never written over FILE, through a
symbolic link, or onto anything but a regular file. With --problems only the
problems listed are taken; a printed sheet numbers them from (1) and notes the
set&apos;s number of each where it differs.
</source>
        <translation>FILE を読んで検査し（FILE には書き込みません）、出力を書き出します。書き出さない
問題は、check が指摘を出すのと同じ形で、理由とともに標準エラーに出力します:
  FILE:PROBLEM: SEVERITY: [RULE] メッセージ
書き出しても答えがわかってしまう問題も同じように出力します。新しい出力が全部
できるまで、古い出力はそのまま残ります。FILE の上、シンボリックリンクの先、
通常のファイルでないものには書き出しません。--problems を付けると、並べた問題
だけを使います。印刷物では (1) から番号を付け、問題集の番号と違うときはそれを
添えます。
</translation>
    </message>
    <message>
        <source>write the set&apos;s practice page for a browser</source>
        <translation>セットの練習ページをブラウザ用に書き出す</translation>
    </message>
    <message>
        <source>write the printed worksheet, with its answer key on --key</source>
        <translation>印刷用のワークシートを書き出す（--key で解答付き）</translation>
    </message>
    <message>
        <source>export the set as a QTI 3.0 package</source>
        <translation>セットを QTI 3.0 パッケージに書き出す</translation>
    </message>
    <message>
        <source>export the set as Moodle XML questions</source>
        <translation>セットを Moodle XML の問題に書き出す</translation>
    </message>
    <message>
        <source>write the practice page as a SCORM 1.2 package for an LMS</source>
        <translation>練習ページを LMS 用の SCORM 1.2 パッケージとして書き出す</translation>
    </message>
    <message>
        <source>write to FILE (default: the input&apos;s name, extension changed)</source>
        <translation>FILE に書き出す（既定: 入力の名前で拡張子を変えたもの）</translation>
    </message>
    <message>
        <source>write to FILE (default: the input&apos;s name with %1)</source>
        <translation>FILE に書き出す（既定: 入力の名前で拡張子 %1）</translation>
    </message>
    <message>
        <source>only these problems of the set, as 1-10,15</source>
        <translation>セットのこの問題だけ（例: 1-10,15）</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1: 読めません: %2</translation>
    </message>
    <message>
        <source>%1 given more than once</source>
        <translation>%1 が 2 回以上指定されています</translation>
    </message>
    <message>
        <source>no %1 given</source>
        <translation>%1 が指定されていません</translation>
    </message>
    <message>
        <source>one %1 at a time</source>
        <translation>%1 は 1 つだけ指定してください</translation>
    </message>
    <message>
        <source>Try &apos;quorvel-publish %1 --help&apos;.</source>
        <translation>使い方は &apos;quorvel-publish %1 --help&apos; で表示します。</translation>
    </message>
    <message>
        <source>Try &apos;quorvel-publish --help&apos;.</source>
        <translation>使い方は &apos;quorvel-publish --help&apos; で表示します。</translation>
    </message>
    <message>
        <source>quorvel-publish: the window opens one file; to check several, use: quorvel-publish check FILE...</source>
        <translation>quorvel-publish: ウィンドウで開けるファイルは 1 つです。複数のファイルを検査するには quorvel-publish check FILE... を使ってください</translation>
    </message>
</context>
<context>
    <name>CountOf</name>
    <message>
        <source>%1 file</source>
        <translation>%1 ファイル</translation>
    </message>
    <message>
        <source>%1 problem</source>
        <translation>%1 問</translation>
    </message>
    <message>
        <source>%1 error</source>
        <translation>エラー %1 件</translation>
    </message>
    <message>
        <source>%1 warning</source>
        <translation>警告 %1 件</translation>
    </message>
    <message>
        <source>%1 note</source>
        <translation>注記 %1 件</translation>
    </message>
    <message>
        <source>%1 row</source>
        <translation>%1 行</translation>
    </message>
</context>
<context>
    <name>FindingLine</name>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>note</source>
        <translation>注記</translation>
    </message>
</context>
<context>
    <name>ImportCommand</name>
    <message>
        <source>no problem file given (-o SET.qvl)</source>
        <translation>問題ファイルが指定されていません（-o SET.qvl）</translation>
    </message>
    <message>
        <source>--force and --append exclude each other</source>
        <translation>--force と --append は同時に使えません</translation>
    </message>
    <message>
        <source>unknown encoding %1 (utf-8 or shift_jis)</source>
        <translation>文字コード %1 は使えません（utf-8 か shift_jis）</translation>
    </message>
    <message>
        <source>--seed takes a whole number from 0 to %1, not %2</source>
        <translation>--seed には 0 から %1 までの整数を指定してください（%2 は使えません）</translation>
    </message>
    <message>
        <source>the problem file would be the table itself</source>
        <translation>問題ファイルが表そのものになってしまいます</translation>
    </message>
    <message>
        <source>%1: cut short while it was read; nothing was written</source>
        <translation>%1: 読んでいる間に短くなりました。何も書き出していません</translation>
    </message>
    <message>
        <source>1 row has errors; nothing was written (--keep-going leaves them out)</source>
        <translation>1 行にエラーがあります。何も書き出していません（--keep-going でその行を除きます）</translation>
    </message>
    <message>
        <source>%1 rows have errors; nothing was written (--keep-going leaves them out)</source>
        <translation>%1 行にエラーがあります。何も書き出していません（--keep-going でそれらの行を除きます）</translation>
    </message>
    <message>
        <source>%1: no problem in the table; nothing was written</source>
        <translation>%1: 表に問題がありません。何も書き出していません</translation>
    </message>
    <message>
        <source>%1: cannot read back: %2</source>
        <translation>%1: 書き出した後に読み戻せません: %2</translation>
    </message>
    <message>
        <source>%1 imported</source>
        <translation>%1を取り込みました</translation>
    </message>
    <message>
        <source> after %1 of the set</source>
        <translation>（セットの %1 問の後に）</translation>
    </message>
    <message>
        <source>, %1 left out</source>
        <translation>、%1を除きました</translation>
    </message>
    <message>
        <source>; check: %1: %2, %3, %4</source>
        <translation>。検査: %1: %2、%3、%4</translation>
    </message>
    <message>
        <source>Rules of the rows&apos; findings, beside the check&apos;s (and unshuffled: choices that
every order answers, taken as they stand):
</source>
        <translation>行の指摘の規則（このほかに check の規則と、どの順でも答えになる選択肢を
そのまま取り込む unshuffled）:
</translation>
    </message>
</context>
<context>
    <name>ImportSet</name>
    <message>
        <source>Is a directory</source>
        <translation>ディレクトリです</translation>
    </message>
    <message>
        <source>line %1 holds a NUL byte, so the editor reads the set only up to it</source>
        <translation>%1 行目に NUL バイトがあり、エディターはセットをそこまでしか読みません</translation>
    </message>
    <message>
        <source>line %1 makes no whole problem (1 line, a problem has %2)</source>
        <translation>%1 行目は 1 問になりません（1 行しかありません。1 問は %2 行です）</translation>
    </message>
    <message>
        <source>lines %1 to %2 make no whole problem (%3 lines, a problem has %4)</source>
        <translation>%1 行目から %2 行目までは 1 問になりません（%3 行しかありません。1 問は %4 行です）</translation>
    </message>
    <message>
        <source>%1: is the table itself; nothing was written</source>
        <translation>%1: 表そのものです。何も書き出していません</translation>
    </message>
    <message>
        <source>%1: %2; nothing was added</source>
        <translation>%1: %2。何も追加していません</translation>
    </message>
    <message>
        <source>%1: exists; --force replaces it, --append adds to it</source>
        <translation>%1: すでにあります。--force で置き換え、--append で追加します</translation>
    </message>
    <message>
        <source>the title &quot;%1&quot; holds a character Shift_JIS cannot hold</source>
        <translation>題名「%1」に Shift_JIS で書けない文字があります</translation>
    </message>
</context>
<context>
    <name>OutputCommand</name>
    <message>
        <source>%1; not written</source>
        <translation>%1。書き出していません</translation>
    </message>
    <message>
        <source>%1: no problem to publish; %2 not written</source>
        <translation>%1: 公開する問題がありません。%2 は書き出していません</translation>
    </message>
    <message>
        <source>%1: %2; nothing was written</source>
        <translation>%1: %2。何も書き出していません</translation>
    </message>
    <message>
        <source>%1: %2 written, %3 left out</source>
        <translation>%1: %2を書き出しました（%3 問は書き出していません）</translation>
    </message>
    <message>
        <source>versions dealt with seed %1: --seed %1 deals the same again</source>
        <translation>シード %1 で版を並べ替えました: --seed %1 で同じ並びになります</translation>
    </message>
    <message>
        <source>no results of %1 read; nothing was written</source>
        <translation>%1 の結果を 1 つも読めませんでした。何も書き出していません</translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1: %2、%3</translation>
    </message>
</context>
<context>
    <name>OutputCommandLine</name>
    <message>
        <source> or </source>
        <translation> か </translation>
    </message>
    <message>
        <source>%1 must end in %2</source>
        <translation>%1 は %2 で終わる名前にしてください</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>cannot create the file %1 (%2)</source>
        <translation>ﾌｧｲﾙ %1 を作成できません (%2)</translation>
    </message>
    <message>
        <source>the output %1 is the problem file itself</source>
        <translation>書き出し先 %1 は問題ファイルそのものです</translation>
    </message>
    <message>
        <source>a symbolic link; name the file it points to instead</source>
        <translation>シンボリックリンクです。リンク先のファイルを指定してください</translation>
    </message>
    <message>
        <source>a FIFO, no regular file</source>
        <translation>FIFO です。通常のファイルではありません</translation>
    </message>
    <message>
        <source>a device, no regular file</source>
        <translation>デバイスです。通常のファイルではありません</translation>
    </message>
    <message>
        <source>no regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
</context>
<context>
    <name>OutputPlan</name>
    <message>
        <source>Every order of the choices is right (written as they stand, so that it gives the answer away)</source>
        <translation>どの順に並べても正解になる選択肢です（並べ替えずに、答えがわかる形で書き出します）</translation>
    </message>
    <message>
        <source> (not written)</source>
        <translation>（書き出しません）</translation>
    </message>
    <message>
        <source>%1 orders are right; QTI takes at most %2</source>
        <translation>正解の順が %1 通りあります。QTI には %2 通りまでしか書き出しません</translation>
    </message>
    <message>
        <source>a Moodle drag and drop into text question</source>
        <translation>Moodle のテキストへのドラッグ＆ドロップ問題</translation>
    </message>
    <message>
        <source>a Moodle ordering question</source>
        <translation>Moodle の並べ替え問題</translation>
    </message>
    <message>
        <source>No choices</source>
        <translation>選択肢がありません</translation>
    </message>
    <message>
        <source>Only %1 choice</source>
        <translation>選択肢が %1 個しかありません</translation>
    </message>
    <message>
        <source>; a Moodle ordering question needs two or more</source>
        <translation>。Moodle の並べ替え問題には 2 個以上要ります</translation>
    </message>
    <message>
        <source>Two choices read &quot;%1&quot;; Moodle takes no equal items</source>
        <translation>同じ選択肢「%1」が2つあります。Moodle は同じ項目を受け付けません</translation>
    </message>
    <message>
        <source>%1 orders are right; %2 holds only one right order</source>
        <translation>正解の順が %1 通りあります。%2は正解の順を1つしか持てません</translation>
    </message>
    <message>
        <source> (written so that it gives the answer away)</source>
        <translation>（答えがわかる形で書き出します）</translation>
    </message>
    <message>
        <source>No order is the answer</source>
        <translation>答えの順がない問題です</translation>
    </message>
    <message>
        <source>Every field of the problem is empty</source>
        <translation>すべての欄が空の問題です</translation>
    </message>
    <message>
        <source>%1 orders are right; each is written as right</source>
        <translation>正解の順が %1 通りあります。どの順も正解として書き出します</translation>
    </message>
    <message>
        <source>Problem %1 is printed as (%2)</source>
        <translation>問題 %1 は (%2) として印刷します</translation>
    </message>
    <message>
        <source>Problems %1 to %2 are printed as (%3) to (%4)</source>
        <translation>問題 %1〜%2 は (%3)〜(%4) として印刷します</translation>
    </message>
    <message>
        <source>The answer has only %1 phrases, so place %2 cannot be asked</source>
        <translation>答えの語句が %1 個しかないので %2番目は聞けません</translation>
    </message>
    <message>
        <source>Each version prints the problems in another order from (1); the key gives each its number in the set</source>
        <translation>版ごとに問題の順を入れ替えて (1) から印刷します。解答に問題集の番号を添えます</translation>
    </message>
    <message>
        <source>Moodle makes no category of the title as it stands, so the category is named &quot;%1&quot;</source>
        <translation>題名のままでは Moodle がカテゴリを作らないため、カテゴリ名を「%1」にします</translation>
    </message>
    <message>
        <source>The title is longer than Moodle&apos;s %1 characters for a category name, so the category is named &quot;%2&quot;</source>
        <translation>題名が Moodle のカテゴリ名の上限 %1 文字を超えるため、カテゴリ名は「%2」までにします</translation>
    </message>
</context>
<context>
    <name>RuleHelp</name>
    <message>
        <source>the file is not a title and 11 lines per problem,
or a NUL byte ends its text early</source>
        <translation>ファイルが題名と 1 問 11 行からなっていない、
または NUL バイトで本文が途中で終わっている</translation>
    </message>
    <message>
        <source>no order of the choices rebuilds the English sentence</source>
        <translation>選択肢をどの順に並べても英文にならない</translation>
    </message>
    <message>
        <source>a choice holds nothing but blanks</source>
        <translation>空白だけの選択肢がある</translation>
    </message>
    <message>
        <source>no Japanese or no English sentence</source>
        <translation>和文か英文がない</translation>
    </message>
    <message>
        <source>fewer than two choices</source>
        <translation>選択肢が 2 つ未満</translation>
    </message>
    <message>
        <source>an empty choice box before a filled one</source>
        <translation>埋まった選択肢の前に空の選択肢がある</translation>
    </message>
    <message>
        <source>more than one order rebuilds the sentence</source>
        <translation>英文になる並べ方が 2 つ以上ある</translation>
    </message>
    <message>
        <source>the choices are stored in the answer order</source>
        <translation>選択肢が正解の順のまま保存されている</translation>
    </message>
    <message>
        <source>the same English sentence as an earlier problem</source>
        <translation>前の問題と同じ英文</translation>
    </message>
    <message>
        <source>every box of the problem is empty</source>
        <translation>問題の欄がすべて空</translation>
    </message>
    <message>
        <source>bytes that are no code page 932 character</source>
        <translation>コードページ 932 の文字にならないバイトがある</translation>
    </message>
    <message>
        <source>a header row without an English column, or --keep-order
without choice columns</source>
        <translation>見出し行に英文の列がないか、--keep-order なのに
選択肢の列がない</translation>
    </message>
    <message>
        <source>a cell holds a NUL byte</source>
        <translation>セルに NUL バイトがある</translation>
    </message>
    <message>
        <source>a cell holds a character that Shift_JIS lacks</source>
        <translation>セルに Shift_JIS にない文字がある</translation>
    </message>
    <message>
        <source>a row without an English sentence</source>
        <translation>英文のない行</translation>
    </message>
    <message>
        <source>more than seven choices</source>
        <translation>選択肢が 7 個より多い</translation>
    </message>
    <message>
        <source>a sentence start, end or &quot;|&quot; that does not fit the English</source>
        <translation>文頭、文末か「|」が英文と合わない</translation>
    </message>
    <message>
        <source>a line break in a cell became a blank</source>
        <translation>セル内の改行を空白にした</translation>
    </message>
    <message>
        <source>a printed sheet numbers its problems apart from the set</source>
        <translation>印刷する問題の番号が問題集の番号と違う</translation>
    </message>
    <message>
        <source>Moodle&apos;s category is named apart from the title</source>
        <translation>Moodle のカテゴリ名が題名と違う</translation>
    </message>
</context>
<context>
    <name>SetCheck</name>
    <message>
        <source>%1 &quot;%2&quot;</source>
        <translation>%1「%2」</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>the title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>the Japanese sentence</source>
        <translation>和文</translation>
    </message>
    <message>
        <source>the English sentence</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>the sentence end</source>
        <translation>文末</translation>
    </message>
    <message>
        <source>the sentence start</source>
        <translation>文頭</translation>
    </message>
    <message>
        <source>choice %1</source>
        <translation>選択肢 %1</translation>
    </message>
    <message>
        <source>The file is empty (it needs a title line and 11 lines per problem)</source>
        <translation>ファイルが空です（タイトルの行と 1 問 11 行が要ります）</translation>
    </message>
    <message>
        <source>Only the title line, no problems</source>
        <translation>タイトルの行しかなく、問題がありません</translation>
    </message>
    <message>
        <source>Only %1 lines; one problem needs %2 more</source>
        <translation>行が %1 行しかなく、1 問分には %2 行足りません</translation>
    </message>
    <message>
        <source>%1 lines are not 1 + 11 per problem: %3 lines are left after problem %2 (one problem needs %4 more)</source>
        <translation>行数 %1 は 1 + 11×問題数 になっていません: 問題 %2 の後に %3 行が余っています（1 問分には %4 行足りません）</translation>
    </message>
    <message>
        <source>A NUL byte on line %1 of the file ends its text (the editor reads no further either); %2 problems were read</source>
        <translation>ファイルの %1 行目にある NUL バイトでテキストが終わっています（エディタもそこから先を読みません）。読めたのは %2 問です</translation>
    </message>
    <message>
        <source>The Japanese sentence says &quot;（%1語不要）&quot; but there are only %2 choices</source>
        <translation>和文に「（%1語不要）」とありますが、選択肢が %2 個しかありません</translation>
    </message>
    <message>
        <source>The Japanese sentence says &quot;（%1語不要）&quot; but no order of the choices without %1 of them rebuilds the English sentence: </source>
        <translation>和文に「（%1語不要）」とありますが、どの %1 個を除いて並べても英文になりません。</translation>
    </message>
    <message>
        <source>No order of the choices rebuilds the English sentence: </source>
        <translation>選択肢をどの順に並べても英文になりません。</translation>
    </message>
    <message>
        <source>. Without choice %1 the English sentence is rebuilt; write &quot;（1語不要）&quot; in the Japanese sentence to make it a problem with one extra word</source>
        <translation>。選択肢 %1を除くと英文になります。和文に「（1語不要）」と書けば、1 語不要の問題になります</translation>
    </message>
    <message>
        <source>No English sentence, so no order is the answer</source>
        <translation>英文がないので、答えになる順がありません</translation>
    </message>
    <message>
        <source>the choices, the sentence start and the sentence end are all empty</source>
        <translation>選択肢も文頭も文末も空です</translation>
    </message>
    <message>
        <source>the sentence start &quot;%1&quot; does not match the beginning of the English sentence &quot;%2&quot;</source>
        <translation>文頭「%1」が英文「%2」の始まりと合いません</translation>
    </message>
    <message>
        <source>choice %1 is left over</source>
        <translation>選択肢 %1 が余ります</translation>
    </message>
    <message>
        <source>. </source>
        <translation>。</translation>
    </message>
    <message>
        <source>the sentence end &quot;%1&quot; is left over</source>
        <translation>文末「%1」が余ります</translation>
    </message>
    <message>
        <source>the English sentence ends with &quot;%1&quot;, but %2</source>
        <translation>「%1」で英文は終わりですが、%2</translation>
    </message>
    <message>
        <source>no sentence end matches &quot;%1&quot;, the start of the English sentence (the sentence end is &quot;%2&quot;)</source>
        <translation>英文の最初の「%1」に合う文末がありません（文末は「%2」）</translation>
    </message>
    <message>
        <source>it rebuilds up to &quot;%1&quot;, and no sentence end matches the &quot;%2&quot; after it (the sentence end is &quot;%3&quot;)</source>
        <translation>組み立てられるのは「%1」までで、その後の「%2」に合う文末がありません（文末は「%3」）</translation>
    </message>
    <message>
        <source>no choice or sentence end matches &quot;%1&quot;, the start of the English sentence (choices left: %2)</source>
        <translation>英文の最初の「%1」に合う選択肢も文末もありません（残りの選択肢: %2）</translation>
    </message>
    <message>
        <source>it rebuilds up to &quot;%1&quot;, and no choice or sentence end matches the &quot;%2&quot; after it (choices left: %3)</source>
        <translation>組み立てられるのは「%1」までで、その後の「%2」に合う選択肢も文末もありません（残りの選択肢: %3）</translation>
    </message>
    <message>
        <source>Byte %2 of choice %1, 0x%3, is no Shift_JIS (code page 932) character (line %4 of the file)</source>
        <translation>選択肢 %1 の %2 バイト目の 0x%3 は Shift_JIS（コードページ 932）の文字ではありません（ファイルの %4 行目）</translation>
    </message>
    <message>
        <source>Byte %2 of %1, 0x%3, is no Shift_JIS (code page 932) character (line %4 of the file)</source>
        <translation>%1の %2 バイト目の 0x%3 は Shift_JIS（コードページ 932）の文字ではありません（ファイルの %4 行目）</translation>
    </message>
    <message>
        <source>; the field holds %1 more</source>
        <translation>。この欄にはほかに %1 個あります</translation>
    </message>
    <message>
        <source>Every field of the problem is empty</source>
        <translation>すべての欄が空の問題です</translation>
    </message>
    <message>
        <source>No Japanese and no English sentence</source>
        <translation>和文も英文もありません</translation>
    </message>
    <message>
        <source>No Japanese sentence</source>
        <translation>和文がありません</translation>
    </message>
    <message>
        <source>No English sentence</source>
        <translation>英文がありません</translation>
    </message>
    <message>
        <source>Only %1 choices (ordering needs two or more)</source>
        <translation>選択肢が %1 個しかありません（並べ替えには 2 個以上要ります）</translation>
    </message>
    <message>
        <source>%1 orders are answers: choices %2 can change places and still rebuild the English sentence</source>
        <translation>答えの順が %1 通りあります: 選択肢 %2 は入れ替えても英文になります</translation>
    </message>
    <message>
        <source>The choices are stored in the answer order (not shuffled)</source>
        <translation>選択肢が答えの順のまま並んでいます（シャッフルされていません）</translation>
    </message>
    <message>
        <source>The same English sentence as problem %1 (&quot;%2&quot;)</source>
        <translation>問題 %1 と英文が同じです（「%2」）</translation>
    </message>
    <message>
        <source>The extra word is not one choice: leaving out any of choices %1 rebuilds the English sentence</source>
        <translation>不要な語が 1 つに決まりません: 選択肢 %1のどれを除いても英文になります</translation>
    </message>
    <message>
        <source>The %1 extra words are not one set: %2 sets can be left out to rebuild the English sentence (from choices %3)</source>
        <translation>不要な %1 語が 1 通りに決まりません: 除いて英文になる組が %2 通りあります（選択肢 %3のうちから）</translation>
    </message>
    <message>
        <source>Choice %1 holds nothing but blanks (an empty button that fits anywhere)</source>
        <translation>選択肢 %1 は空白だけです（空のボタンになり、どこに置いても合います）</translation>
    </message>
    <message>
        <source>Choice %1 is empty, but choice %2 after it holds text</source>
        <translation>選択肢 %1 が空なのに、その後の選択肢 %2 に文字があります</translation>
    </message>
    <message>
        <source>Only %1 choice (ordering needs two or more)</source>
        <translation>選択肢が %1 個しかありません（並べ替えには 2 個以上要ります）</translation>
    </message>
    <message>
        <source>%1 lines are not 1 + 11 per problem: %3 line is left after problem %2 (one problem needs %4 more)</source>
        <translation>行数 %1 は 1 + 11×問題数 になっていません: 問題 %2 の後に %3 行が余っています（1 問分には %4 行足りません）</translation>
    </message>
    <message>
        <source>A NUL byte on line %1 of the file ends its text (the editor reads no further either); %2 problem was read</source>
        <translation>ファイルの %1 行目にある NUL バイトでテキストが終わっています（エディタもそこから先を読みません）。読めたのは %2 問です</translation>
    </message>
</context>
<context>
    <name>TableImport</name>
    <message>
        <source>%1 holds a NUL byte (0x00) at byte %2 (the problem file would end there)</source>
        <translation>%1 の %2 バイト目に NUL 文字 (0x00) があります（問題ファイルはそこで終わってしまいます）</translation>
    </message>
    <message>
        <source>column %1 (%2)</source>
        <translation>%1 列（%2）</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>%1 列</translation>
    </message>
    <message>
        <source>the English &quot;%1&quot; does not begin with the sentence start &quot;%2&quot;</source>
        <translation>英文「%1」が文頭「%2」で始まっていません</translation>
    </message>
    <message>
        <source>&quot;%1&quot; after the &quot;|&quot; is left over after the sentence end</source>
        <translation>「|」の後の「%1」が文末の後に残ります</translation>
    </message>
    <message>
        <source>&quot;%1&quot; before the &quot;|&quot; differs from the sentence end &quot;%2&quot;</source>
        <translation>「|」の前の「%1」が文末「%2」と違います</translation>
    </message>
    <message>
        <source>the English &quot;%1&quot; does not end with the sentence end &quot;%2&quot;</source>
        <translation>英文「%1」が文末「%2」で終わっていません</translation>
    </message>
    <message>
        <source>the header row has no English column (英文, 英語 or English)</source>
        <translation>見出しの行に英文の列（英文・英語・English）がありません</translation>
    </message>
    <message>
        <source>--keep-order needs the columns 選択肢1 to 選択肢7 (a table &apos;table&apos; wrote)</source>
        <translation>--keep-order には選択肢1〜選択肢7 の列が要ります（table で書き出した表）</translation>
    </message>
    <message>
        <source>no English sentence</source>
        <translation>英文がありません</translation>
    </message>
    <message>
        <source>that makes %1 choices (a problem file holds at most 7)</source>
        <translation>選択肢が %1 個になります（問題ファイルには 7 個までしか入りません）</translation>
    </message>
    <message>
        <source>every order of these choices is the answer (imported as given, not shuffled)</source>
        <translation>どの順に並べても正解になる選択肢です（並べ替えずに取り込みました）</translation>
    </message>
    <message>
        <source>the line breaks in %1 became blanks (a field of a problem file is one line)</source>
        <translation>%1 の改行を空白にしました（問題ファイルの欄は 1 行です）</translation>
    </message>
    <message>
        <source>byte %2 (0x%3) of %1 is no Shift_JIS character</source>
        <translation>%1 の %2 バイト目 0x%3 は Shift_JIS の文字になりません</translation>
    </message>
    <message>
        <source>&quot;%2&quot; (U+%3) in %1 is a character Shift_JIS cannot hold</source>
        <translation>%1 の「%2」(U+%3) は Shift_JIS で書けない文字です</translation>
    </message>
</context>
<context>
    <name>WindowStart</name>
    <message>
        <source>quorvel-publish: no display to open the window on (DISPLAY is not set); to check files without one, use: quorvel-publish check FILE...
</source>
        <translation>quorvel-publish: ウィンドウを開くディスプレイがありません（DISPLAY が設定されていません）。ディスプレイなしでファイルを検査するには quorvel-publish check FILE... を使ってください
</translation>
    </message>
</context>
<context>
    <name>WorksheetCommandOptions</name>
    <message>
        <source>unknown layout %1 (drill or test)</source>
        <translation>不明なレイアウト %1（drill か test）</translation>
    </message>
    <message>
        <source>--ask takes positions 1 to 7 separated by commas, as 2,4, not %1</source>
        <translation>--ask には 1〜7 の位置をコンマで区切って指定します（例: 2,4）。%1 は使えません</translation>
    </message>
    <message>
        <source>unknown labels %1 (1, a, A, ア or ①)</source>
        <translation>不明な記号 %1（1、a、A、ア か ①）</translation>
    </message>
    <message>
        <source>--variants takes 2 to 4, not %1</source>
        <translation>--variants には 2〜4 を指定します。%1 は使えません</translation>
    </message>
    <message>
        <source>--seed takes a number, not %1</source>
        <translation>--seed には数を指定します。%1 は使えません</translation>
    </message>
    <message>
        <source>--cards takes none of --layout, --ask, --variants, --shuffle-problems, --points</source>
        <translation>--cards は --layout、--ask、--variants、--shuffle-problems、--points と一緒には使えません</translation>
    </message>
    <message>
        <source>--section takes a heading, as 1</source>
        <translation>--section には見出しを指定します（例: 1）</translation>
    </message>
    <message>
        <source>--points takes 1 to 100, not %1</source>
        <translation>--points には 1〜100 を指定します。%1 は使えません</translation>
    </message>
</context>
</TS>
