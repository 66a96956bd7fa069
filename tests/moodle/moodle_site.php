<?php
// Installs an empty Moodle site into the database and data folder that the
// config file named by QUORVEL_MOODLE_CONFIG describes: the steps of
// admin/cli/install_database.php, without its command line.
define('CLI_SCRIPT', true);
define('CACHE_DISABLE_ALL', true);
require(getenv('QUORVEL_MOODLE_CONFIG'));
require_once($CFG->libdir . '/clilib.php');
require_once($CFG->libdir . '/installlib.php');
require_once($CFG->libdir . '/adminlib.php');
require_once($CFG->libdir . '/environmentlib.php');
require_once($CFG->libdir . '/upgradelib.php');

$CFG->early_install_lang = true;
get_string_manager(true);
raise_memory_limit(MEMORY_EXTRA);
if ($DB->get_tables()) {
    cli_error('the database already holds tables');
}
$CFG->lang = 'en';
$CFG->early_install_lang = false;
get_string_manager(true);

require("$CFG->dirroot/version.php");
[$envstatus, $results] = check_moodle_environment(normalize_version($release), ENV_SELECT_RELEASE);
if (!$envstatus) {
    foreach (environment_get_errors($results) as [$info, $report]) {
        fwrite(STDERR, "environment: $info: $report\n");
    }
    exit(1);
}
$options = [
    'lang' => 'en', 'adminuser' => 'admin', 'adminpass' => 'Quorvel-test-1',
    'adminemail' => 'admin@example.com', 'fullname' => 'Quorvel test site',
    'shortname' => 'quorvel', 'summary' => '', 'supportemail' => 'admin@example.com',
    'agree-license' => true,
];
install_cli_database($options, false);
echo "installed Moodle $release\n";
