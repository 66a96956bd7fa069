<?php
// Imports one Moodle XML file into a new course's question bank with
// Moodle's own qformat_xml, set up as the question bank's import page sets
// it up with the form's defaults, then grades every question it imported
// with Moodle's question engine. An ordering question: the items in the
// answer order must score 1, a swapped, a reversed and a rotated order 0.
// A drag-into-text question (a one-extra-word problem): the pieces in the
// answer order score 1; the extra word placed first, the pieces after it
// (the learner who missed that it is extra) 0; the extra word instead of a
// piece marks that gap, and only that gap, wrong; nothing placed scores
// nothing. Every question's text carries the instruction, and the note on a
// lower-case first word where it applies. Prints one summary line.
//
// usage: QUORVEL_MOODLE_CONFIG=config.php php import_and_grade.php SET SET.xml SETS.json
define('CLI_SCRIPT', true);
require(getenv('QUORVEL_MOODLE_CONFIG'));
require_once($CFG->libdir . '/questionlib.php');
require_once($CFG->dirroot . '/course/lib.php');
require_once($CFG->dirroot . '/question/format.php');
require_once($CFG->dirroot . '/question/format/xml/format.php');
require_once($CFG->dirroot . '/question/engine/lib.php');

[, $set, $xmlfile, $expectedfile] = $argv;
$expected = json_decode(file_get_contents($expectedfile), true)[$set];
$failures = [];
$fail = function (string $what) use (&$failures) {
    $failures[] = $what;
};

\core\session\manager::set_user(get_admin());
$course = create_course((object) [
    'fullname' => "Import $set", 'shortname' => "import-$set-" . random_string(6), 'category' => 1,
]);
$context = context_course::instance($course->id);
$contexts = new core_question\local\bank\question_edit_contexts($context);
$defaultcategory = question_make_default_categories($contexts->all());

$format = new qformat_xml();
$format->setCategory($defaultcategory);
$format->setContexts($contexts->having_one_edit_tab_cap('import'));
$format->setCourse($course);
$format->setFilename($xmlfile);
$format->setRealfilename(basename($xmlfile));
$format->setMatchgrades('error');
$format->setCatfromfile(true);
$format->setContextfromfile(true);
$format->setStoponerror(true);
ob_start();  // the importer reports as the web page does, in HTML
$imported = false;
try {
    $imported = $format->importpreprocess() && $format->importprocess() && $format->importpostprocess();
} catch (Throwable $e) {
    $fail('import threw: ' . $e->getMessage());
}
$report = trim(html_to_text(ob_get_clean(), 0, false));
if (!$imported) {
    $fail('import failed: ' . preg_replace('/\s+/', ' ', $report));
}

// The category the questions went to, by the name the set gave it.
$category = $DB->get_record('question_categories',
    ['contextid' => $context->id, 'name' => $expected['category']]);
if (!$category) {
    $names = $DB->get_fieldset_select('question_categories', 'name', 'contextid = ?', [$context->id]);
    $fail("no category named \"{$expected['category']}\" (there are: " . implode(' | ', $names) . ')');
}
$questions = [];
if ($category) {
    $sql = "SELECT q.id, q.name
              FROM {question} q
              JOIN {question_versions} v ON v.questionid = q.id
              JOIN {question_bank_entries} e ON e.id = v.questionbankentryid
             WHERE e.questioncategoryid = ?
          ORDER BY q.name";
    $questions = $DB->get_records_sql_menu($sql, [$category->id]);
}
$names = array_values($questions);
$wanted = array_column($expected['questions'], 'name');
if ($names != $wanted) {
    $fail('questions ' . implode(' ', $names) . ', expected ' . implode(' ', $wanted));
}

// The item as HTML that shows the text: & < > escaped, quotes plain,
// since the review shows "&apos;" as it stands.
function html_of(string $text): string {
    return htmlspecialchars($text, ENT_NOQUOTES, 'UTF-8');
}

// One attempt at an ordering question with the items in `order` (their texts).
function grade(int $questionid, context $context, array $order): ?float {
    $question = question_bank::load_question($questionid);
    $quba = question_engine::make_questions_usage_by_activity('core_question_preview', $context);
    $quba->set_preferred_behaviour('deferredfeedback');
    $slot = $quba->add_question($question, 1);
    $quba->start_question($slot);
    $keys = [];
    foreach ($order as $text) {
        foreach ($question->answers as $answer) {
            if ($answer->answer === html_of($text)) {
                $keys[] = $answer->md5key;
                continue 2;
            }
        }
        return null;  // no item of the question shows this text
    }
    $quba->process_action($slot, [$question->get_response_fieldname() => implode(',', $keys)]);
    $quba->finish_all_questions();
    return $quba->get_question_fraction($slot);
}

// One attempt at a drag-into-text question with `pieces` (texts, null for
// a gap left empty) dropped in its gaps in turn: the fraction, and how many
// gaps Moodle counts right.
function grade_gaps(int $questionid, context $context, array $pieces): ?array {
    $question = question_bank::load_question($questionid);
    $quba = question_engine::make_questions_usage_by_activity('core_question_preview', $context);
    $quba->set_preferred_behaviour('deferredfeedback');
    $slot = $quba->add_question($question, 1);
    $quba->start_question($slot);
    $attempted = $quba->get_question_attempt($slot)->get_question();
    // The drag boxes as this attempt shuffled them: the key a drop sends.
    $keys = [];
    foreach ($attempted->get_ordered_choices(1) as $key => $choice) {
        $keys[$choice->text] = $key;
    }
    $response = [];
    foreach ($pieces as $place => $text) {
        if ($text === null) {
            continue;
        }
        if (!isset($keys[html_of($text)])) {
            return null;  // no drag box shows this text
        }
        $response[$attempted->field($place + 1)] = $keys[html_of($text)];
    }
    $quba->process_action($slot, $response);
    [$right] = $attempted->get_num_parts_right($response);
    $quba->finish_all_questions();
    return [$quba->get_question_fraction($slot) ?? 0.0, $right];
}

$rights = 0;
$wrongs = 0;
foreach ($expected['questions'] as $want) {
    $id = array_search($want['name'], $questions, true);
    if ($id === false) {
        continue;
    }
    $question = question_bank::load_question($id);
    $type = $question->get_type_name();
    if ($type !== $want['type']) {
        $fail("{$want['name']}: a $type question, expected {$want['type']}");
        continue;
    }
    // What the learner reads first.
    $text = $question->questiontext;
    if (strpos($text, '日本語に合うように、（　）内の語句を並べ替えなさい。') === false) {
        $fail("{$want['name']}: no instruction in " . json_encode($text, JSON_UNESCAPED_UNICODE));
    }
    $note = strpos($text, '文頭にくる語も小文字で示してあります。') !== false;
    if ($note !== $want['lowerStart']) {
        $fail("{$want['name']}: the lower-case note " . ($note ? 'given' : 'missing'));
    }
    $answer = $want['answer'];
    if ($type === 'ddwtos') {
        $boxes = array_map(fn($c) => $c->text, $question->choices[1]);
        sort($boxes);
        $wantboxes = array_map('html_of', array_merge($answer, $want['extras']));
        sort($wantboxes);
        if ($boxes !== $wantboxes || count($question->places) !== count($answer)) {
            $fail("{$want['name']}: boxes " . json_encode($boxes, JSON_UNESCAPED_UNICODE) . ' in ' .
                count($question->places) . ' gaps, expected ' . json_encode($wantboxes, JSON_UNESCAPED_UNICODE) .
                ' in ' . count($answer));
            continue;
        }
        $gaps = count($answer);
        $extra = $want['extras'][0];
        // pieces, fraction, gaps right
        $tries = [
            [$answer, 1.0, $gaps],
            [array_merge([$extra], array_slice($answer, 0, $gaps - 1)), 0.0, 0],
            [array_merge(array_slice($answer, 0, $gaps - 1), [$extra]), ($gaps - 1) / $gaps, $gaps - 1],
            [array_fill(0, $gaps, null), 0.0, 0],
        ];
        foreach ($tries as $i => [$pieces, $wantfraction, $wantright]) {
            $graded = grade_gaps($id, $context, $pieces);
            if ($graded === null) {
                $fail("{$want['name']}: no drag box for one of " . json_encode($pieces, JSON_UNESCAPED_UNICODE));
                continue;
            }
            [$fraction, $right] = $graded;
            if (abs($fraction - $wantfraction) > 1e-6 || $right !== $wantright) {
                $fail("{$want['name']}: " . json_encode($pieces, JSON_UNESCAPED_UNICODE) .
                    " scored $fraction with $right gaps right, expected $wantfraction with $wantright");
            } else if ($i === 0) {
                $rights++;
            } else {
                $wrongs++;
            }
        }
        continue;
    }
    // The options the export sets, as the question engine reads them.
    $options = [count($question->hints), $question->layouttype, $question->selecttype, $question->gradingtype];
    $wantedoptions = [2, qtype_ordering_question::LAYOUT_HORIZONTAL, qtype_ordering_question::SELECT_ALL,
        qtype_ordering_question::GRADING_ALL_OR_NOTHING];
    if (array_map('intval', $options) !== $wantedoptions) {
        $fail("{$want['name']}: hints, layout, selection, grading " . json_encode($options) .
            ', expected ' . json_encode($wantedoptions));
    }
    $fraction = grade($id, $context, $answer);
    if ($fraction === null) {
        $items = array_map(fn($a) => $a->answer, $question->answers);
        $fail("{$want['name']}: items " . json_encode(array_values($items), JSON_UNESCAPED_UNICODE) .
            ', expected ' . json_encode($answer, JSON_UNESCAPED_UNICODE));
        continue;
    }
    if ($fraction != 1) {
        $fail("{$want['name']}: the answer order scored $fraction");
    } else {
        $rights++;
    }
    $swapped = $answer;
    [$swapped[0], $swapped[1]] = [$answer[1], $answer[0]];
    $rotated = array_merge(array_slice($answer, 1), [$answer[0]]);
    $wrong = array_unique(array_map('json_encode', [$swapped, array_reverse($answer), $rotated]));
    foreach ($wrong as $encoded) {
        $fraction = grade($id, $context, json_decode($encoded, true));
        if ($fraction != 0) {
            $fail("{$want['name']}: the order $encoded scored $fraction");
        } else {
            $wrongs++;
        }
    }
}

printf("moodle %s: %s: %d of %d questions imported into \"%s\", right answers 1 on %d, wrong ones as expected on %d\n",
    $CFG->release, $set, count($names), count($wanted), $expected['category'], $rights, $wrongs);
foreach ($failures as $failure) {
    echo "  FAIL $set: $failure\n";
}
exit($failures ? 1 : 0);
