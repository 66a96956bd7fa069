<?php
// The SCORM side of the Moodle test, in two steps.
//   make PACKAGE.zip: a course with a SCORM activity made from the package
//     as the activity form makes it (its defaults: grading by the highest
//     score, out of 100) and a student enrolled in it; prints the ids and
//     the student's login as JSON.
//   grade COURSE SCORM USER: prints the student's grade for the activity
//     from the gradebook, and the status and score the SCO left, as JSON.
//
// usage: QUORVEL_MOODLE_CONFIG=config.php php scorm_activity.php make|grade ...
define('CLI_SCRIPT', true);
require(getenv('QUORVEL_MOODLE_CONFIG'));
require_once($CFG->dirroot . '/course/lib.php');
require_once($CFG->dirroot . '/course/modlib.php');
require_once($CFG->dirroot . '/mod/scorm/lib.php');
require_once($CFG->dirroot . '/mod/scorm/locallib.php');
require_once($CFG->libdir . '/gradelib.php');
require_once($CFG->libdir . '/enrollib.php');
require_once($CFG->dirroot . '/user/lib.php');

\core\session\manager::set_user(get_admin());
$step = $argv[1] ?? '';

if ($step === 'make') {
    $package = $argv[2];
    $course = create_course((object) [
        'fullname' => 'SCORM practice', 'shortname' => 'scorm-' . random_string(6), 'category' => 1,
    ]);
    // The package as the form's file picker leaves it: in the teacher's draft area.
    $draft = file_get_unused_draft_itemid();
    get_file_storage()->create_file_from_pathname([
        'component' => 'user', 'filearea' => 'draft', 'contextid' => context_user::instance($USER->id)->id,
        'itemid' => $draft, 'filename' => basename($package), 'filepath' => '/',
    ], $package);
    $config = get_config('scorm');
    $moduleinfo = (object) [
        'modulename' => 'scorm', 'course' => $course->id, 'section' => 0, 'visible' => 1,
        'name' => 'Practice', 'introeditor' => ['text' => '', 'format' => FORMAT_HTML, 'itemid' => 0],
        'scormtype' => SCORM_TYPE_LOCAL, 'packagefile' => $draft, 'updatefreq' => SCORM_UPDATE_NEVER,
        'popup' => 0, 'width' => $config->framewidth, 'height' => $config->frameheight,
        'skipview' => $config->skipview, 'hidebrowse' => $config->hidebrowse,
        'displaycoursestructure' => $config->displaycoursestructure, 'hidetoc' => $config->hidetoc,
        'nav' => $config->nav, 'navpositionleft' => $config->navpositionleft,
        'navpositiontop' => $config->navpositiontop, 'displayattemptstatus' => $config->displayattemptstatus,
        'timeopen' => 0, 'timeclose' => 0, 'grademethod' => $config->grademethod,
        'maxgrade' => $config->maxgrade, 'maxattempt' => $config->maxattempt,
        'whatgrade' => $config->whatgrade, 'forcenewattempt' => $config->forcenewattempt,
        'lastattemptlock' => $config->lastattemptlock, 'forcecompleted' => $config->forcecompleted,
        'masteryoverride' => $config->masteryoverride, 'auto' => $config->auto,
        'cmidnumber' => '', 'groupmode' => 0, 'groupingid' => 0,
    ];
    $module = create_module($moduleinfo);
    $sco = $DB->get_record_select('scorm_scoes', "scorm = ? AND scormtype = 'sco'", [$module->instance], '*', MUST_EXIST);
    $password = 'Quorvel-learner-1';
    $username = 'learner' . strtolower(random_string(6));
    $userid = user_create_user((object) [
        'username' => $username, 'password' => $password, 'firstname' => 'Hanako', 'lastname' => 'Yamada',
        'email' => "$username@example.com", 'auth' => 'manual', 'confirmed' => 1, 'mnethostid' => $CFG->mnet_localhost_id,
    ]);
    $manual = enrol_get_plugin('manual');
    $instance = $DB->get_record('enrol', ['courseid' => $course->id, 'enrol' => 'manual'], '*', MUST_EXIST);
    $manual->enrol_user($instance, $userid, $DB->get_field('role', 'id', ['shortname' => 'student']));
    echo json_encode([
        'course' => (int) $course->id, 'cmid' => (int) $module->coursemodule, 'scorm' => (int) $module->instance,
        'sco' => (int) $sco->id, 'title' => $sco->title, 'user' => (int) $userid, 'username' => $username,
        'password' => $password, 'grademethod' => (int) $config->grademethod, 'maxgrade' => (float) $config->maxgrade,
    ]), "\n";
} else if ($step === 'grade') {
    [, , $courseid, $scormid, $userid] = $argv;
    $grades = grade_get_grades($courseid, 'mod', 'scorm', $scormid, $userid);
    $item = $grades->items[0] ?? null;
    $grade = $item->grades[$userid] ?? null;
    $sco = $DB->get_record_select('scorm_scoes', "scorm = ? AND scormtype = 'sco'", [$scormid], '*', MUST_EXIST);
    $tracks = scorm_get_tracks($sco->id, $userid, 1);
    echo json_encode([
        'grade' => $grade ? $grade->grade : null, 'shown' => $grade ? $grade->str_grade : null,
        'grademax' => $item ? (float) $item->grademax : null,
        'status' => $tracks ? $tracks->status : null, 'raw' => $tracks ? ($tracks->score_raw ?? null) : null,
        'interactions' => (int) $DB->count_records_sql(
            "SELECT COUNT(1) FROM {scorm_scoes_value} v JOIN {scorm_element} e ON e.id = v.elementid
               JOIN {scorm_attempt} a ON a.id = v.attemptid
              WHERE a.userid = ? AND a.scormid = ? AND e.element LIKE 'cmi.interactions_%.id'",
            [$userid, $scormid]),
    ]), "\n";
} else {
    fwrite(STDERR, "usage: scorm_activity.php make PACKAGE.zip | grade COURSE SCORM USER\n");
    exit(2);
}
