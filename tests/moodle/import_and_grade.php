<?php
// Imports one Moodle XML file into a new course's question bank with
// Moodle's own qformat_xml, set up as the question bank's import page sets
// it up with the form's defaults, then grades every question it imported
// with Moodle's question engine: the items in the answer order must score
// 1, a swapped, a reversed and a rotated order 0. Prints one summary line.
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

// One attempt at a question with the items in `order` (their texts).
function grade(int $questionid, context $context, array $order): ?float {
    $question = question_bank::load_question($questionid);
    $quba = question_engine::make_questions_usage_by_activity('core_question_preview', $context);
    $quba->set_preferred_behaviour('deferredfeedback');
    $slot = $quba->add_question($question, 1);
    $quba->start_question($slot);
    $keys = [];
    foreach ($order as $text) {
        // The item as HTML that shows the text: & < > escaped, quotes plain,
        // since the review shows "&apos;" as it stands.
        $html = htmlspecialchars($text, ENT_NOQUOTES, 'UTF-8');
        foreach ($question->answers as $answer) {
            if ($answer->answer === $html) {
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

$rights = 0;
$wrongs = 0;
foreach ($expected['questions'] as $want) {
    $id = array_search($want['name'], $questions, true);
    if ($id === false) {
        continue;
    }
    // The options the export sets, as the question engine reads them.
    $question = question_bank::load_question($id);
    $options = [count($question->hints), $question->layouttype, $question->selecttype, $question->gradingtype];
    $wantedoptions = [2, qtype_ordering_question::LAYOUT_HORIZONTAL, qtype_ordering_question::SELECT_ALL,
        qtype_ordering_question::GRADING_ALL_OR_NOTHING];
    if (array_map('intval', $options) !== $wantedoptions) {
        $fail("{$want['name']}: hints, layout, selection, grading " . json_encode($options) .
            ', expected ' . json_encode($wantedoptions));
    }
    $answer = $want['answer'];
    $fraction = grade($id, $context, $answer);
    if ($fraction === null) {
        $items = array_map(fn($a) => $a->answer, question_bank::load_question($id)->answers);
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

printf("moodle %s: %s: %d of %d questions imported into \"%s\", answer order 1 on %d, wrong orders 0 on %d\n",
    $CFG->release, $set, count($names), count($wanted), $expected['category'], $rights, $wrongs);
foreach ($failures as $failure) {
    echo "  FAIL $set: $failure\n";
}
exit($failures ? 1 : 0);
