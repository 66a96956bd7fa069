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
        <source>write to FILE (default: the input&apos;s name with .csv)</source>
        <translation>FILE に書き出す（既定: 入力の名前で拡張子 .csv）</translation>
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
        <source>Checks every problem of each problem file: that some order of its choices
rebuilds the English sentence, and that exactly one does. Never writes the files.

Prints one line per finding, then a summary:
  FILE:PROBLEM: SEVERITY: [RULE] message
PROBLEM counts from 1 as the editor&apos;s counter does; it is 0 for a finding
about the file as a whole (its line count, its title).

Rules:
  error    lines       the file is not a title and 11 lines per problem,
                       or a NUL byte ends its text early
  error    rebuild     no order of the choices rebuilds the English sentence
  error    blank-choice  a choice holds nothing but blanks
  warning  empty       no Japanese or no English sentence
  warning  few         fewer than two choices
  warning  gap         an empty choice box before a filled one
  warning  ambiguous   more than one order rebuilds the sentence
  warning  unshuffled  the choices are stored in the answer order
  warning  duplicate   the same English sentence as an earlier problem
  warning  blank       every box of the problem is empty
  note     bytes       bytes that are no code page 932 character

</source>
        <translation>各問題ファイルのすべての問題を検査します: 選択肢をある順に並べると英文に
なるか、そしてそうなる順がちょうど 1 つか。ファイルには書き込みません。

指摘を 1 行に 1 つずつ出力し、最後に集計を出力します:
  FILE:PROBLEM: SEVERITY: [RULE] メッセージ
PROBLEM はエディターの問題番号と同じく 1 から数えます。ファイル全体について
の指摘（行数、題名）では 0 です。SEVERITY は エラー、警告、注記 のどれかで、
RULE は下の英字の名前です。

規則:
  エラー  lines        ファイルが題名と 1 問 11 行からなっていない、
                       または NUL バイトで本文が途中で終わっている
  エラー  rebuild      選択肢をどの順に並べても英文にならない
  エラー  blank-choice 空白だけの選択肢がある
  警告    empty        和文か英文がない
  警告    few          選択肢が 2 つ未満
  警告    gap          埋まった選択肢の前に空の選択肢がある
  警告    ambiguous    英文になる並べ方が 2 つ以上ある
  警告    unshuffled   選択肢が正解の順のまま保存されている
  警告    duplicate    前の問題と同じ英文
  警告    blank        問題の欄がすべて空
  注記    bytes        コードページ 932 の文字にならないバイトがある

</translation>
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
    <name>TableCommand</name>
    <message>
        <source>the table must end in .csv or .xlsx</source>
        <translation>表の名前は .csv か .xlsx で終えてください</translation>
    </message>
    <message>
        <source>%1: %2; nothing was written</source>
        <translation>%1: %2。何も書き出していません</translation>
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
</TS>
