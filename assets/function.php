<?php
// Companion script of the pages Tarvel generates. Every page includes it before it
// checks a submission, and calls these functions with the submitted value of one field.
// Each check returns true or false and never raises an error, whatever it is given:
// a value that is not a string (a field posted as NAME[]=x, a missing value) or that
// is not valid UTF-8 is simply refused.
//
// is_www($value, $mode)  A web address: an absolute http:// or https:// address with a
//                        valid host name or IP address, optional port, path, query and
//                        fragment (PHP's FILTER_VALIDATE_URL), and only characters a URL
//                        may hold. Non-ASCII host names (https://例え.jp) and non-ASCII
//                        text in the path are accepted as a browser accepts them.
//                        Mode "r", the one pages use, requires the scheme to be typed;
//                        any other mode also accepts an address without it
//                        (www.example.org/page), read as http://, but none that
//                        begins with another scheme (ftp:, mailto:).
// is_email($value)       An e-mail address as PHP's FILTER_VALIDATE_EMAIL accepts it: a
//                        local part, @, and a domain with at least two labels
//                        (first.last+tag@sub.example.org; not a@b nor user@localhost).
// is_tel($value)         A phone number: an optional leading +, then digits separated by
//                        blanks, hyphens or dots, with at most one pair of parentheses
//                        around digits, 7 to 15 digits in all (E.164's limit):
//                        +420 777 123 456, (0)20 7946 0018, 555-123-4567.
// is_ip($value)          An IPv4 address (192.0.2.1) or an IPv6 address (::1) as PHP's
//                        FILTER_VALIDATE_IP accepts it; no zone index (fe80::1%eth0).
// show_alert($text)      Writes a script that shows the text in one browser alert. The
//                        page passes its line breaks as the two characters \n; they
//                        become line breaks again, while \\ (a backslash the page escaped)
//                        stays as it is. The text is written as a JavaScript string that
//                        no value can end early.
//
// tarvel_store_submission($storage, $values)
//                        Keeps one accepted submission as one row of the form's table and
//                        returns true, or returns false when it could not: see the
//                        storage section at the end of this file.
//
// Including this file also makes the page read a field the browser did not send (an
// unticked check box, a first visit) as the empty text, quietly, as a browser sends an
// empty field; and a field posted as an array reads as the empty text too.

// The submitted fields, in place of the $_POST array: reading a field that was not
// submitted gives "" instead of a warning. isset(), ??, assignment, foreach and count()
// work as on the array.
final class TarvelSubmittedFields implements ArrayAccess, IteratorAggregate, Countable
{
    private $fields = array();

    public function __construct(array $submitted)
    {
        foreach ($submitted as $name => $value) {
            $this->fields[$name] = is_string($value) ? $value : "";
        }
    }

    public function offsetExists($name): bool
    {
        return isset($this->fields[$name]);
    }

    #[\ReturnTypeWillChange]
    public function offsetGet($name)
    {
        return isset($this->fields[$name]) ? $this->fields[$name] : "";
    }

    public function offsetSet($name, $value): void
    {
        if ($name === null) {
            $this->fields[] = $value;
        } else {
            $this->fields[$name] = $value;
        }
    }

    public function offsetUnset($name): void
    {
        unset($this->fields[$name]);
    }

    public function getIterator(): Iterator
    {
        return new ArrayIterator($this->fields);
    }

    public function count(): int
    {
        return count($this->fields);
    }
}

if (is_array($_POST)) {
    $_POST = new TarvelSubmittedFields($_POST);
}

function is_www($value, $mode = "r")
{
    if (!is_string($value) || preg_match('//u', $value) !== 1) {
        return false;
    }
    if (preg_match('~^https?://~i', $value) !== 1) {
        // Without its scheme the address must not begin with another one (ftp:, mailto:).
        if ($mode === "r" || preg_match('~^[a-z][a-z0-9+.\-]*:(?![0-9])~i', $value) === 1) {
            return false;
        }
        $value = "http://" . $value;
    }
    if (preg_match('~^(https?://)([^/?#]*)(.*)\z~is', $value, $parts) !== 1) {
        return false;
    }
    // The ASCII form the validator understands: a non-ASCII letter of the host stands in
    // as a plain letter (the host's punycode form is valid exactly when the rest is),
    // non-ASCII text elsewhere is percent-encoded as a browser sends it.
    $host = preg_replace('/[^\x00-\x7F]/u', 'a', $parts[2]);
    $rest = preg_replace_callback('/[^\x00-\x7F]+/u', function ($m) {
        return rawurlencode($m[0]);
    }, $parts[3]);
    $ascii = $parts[1] . $host . $rest;
    // FILTER_VALIDATE_URL lets < > " { } | \ ^ ` through, which no URL holds unencoded.
    if (preg_match('~^[A-Za-z0-9\-._\~:/?#\[\]@!$&\'()*+,;=%]*\z~', $ascii) !== 1) {
        return false;
    }
    return filter_var($ascii, FILTER_VALIDATE_URL) !== false;
}

function is_email($value)
{
    return is_string($value) && filter_var($value, FILTER_VALIDATE_EMAIL) !== false;
}

function is_tel($value)
{
    if (!is_string($value)) {
        return false;
    }
    $shape = '/^\+?(?=[0-9(])[0-9 .\-]*+(?:\((?=[^)]*[0-9])[0-9 .\-]*+\)[0-9 .\-]*+)?(?<=[0-9)])\z/';
    if (preg_match($shape, $value) !== 1) {
        return false;
    }
    $digits = strlen(preg_replace('/[^0-9]/', '', $value));
    return $digits >= 7 && $digits <= 15;
}

function is_ip($value)
{
    return is_string($value) && filter_var($value, FILTER_VALIDATE_IP) !== false;
}

function show_alert($text)
{
    $text = is_scalar($text) ? (string)$text : "";
    $text = strtr($text, array('\\\\' => '\\\\', '\n' => "\n"));
    $literal = json_encode($text, JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT
        | JSON_INVALID_UTF8_SUBSTITUTE);
    echo '<script type="text/javascript">alert(' . $literal . ');</script>';
}

// ---- Keeping accepted submissions ----------------------------------------------------
// tarvel_store_submission($storage, $values) writes one accepted submission as one row of
// the form's table, in one transaction, with prepared statements only.
//
// $storage describes where it goes:
//   "dsn"     A PDO data source ("pgsql:host=db;dbname=site", "mysql:host=db;dbname=site",
//             "sqlite:/path/file.sqlite"), or "" for the default: the SQLite file
//             tarvel-data/<"file"> one level above "folder" (outside the web root when the
//             page sits at its top), the folder created with mode 0700 on first use.
//             A server's user name and password come from the environment variables
//             TARVEL_DB_USER and TARVEL_DB_PASSWORD, never from the page.
//   "folder"  The page's folder (the page passes __DIR__).
//   "file"    The default SQLite file's name.
//   "table"   The table: lower-case letters, digits and "_".
//   "columns" One entry per column: tag => "text", "integer", "real", "boolean" or
//             "password". A tag's column is the tag in lower case.
// $values holds the accepted value of each tag. A password is stored only as its
// password_hash(); text is stored as valid UTF-8 (an invalid byte or a NUL becomes
// U+FFFD); a real that is not finite and a value given as null are stored as NULL.
//
// The table has two columns of its own beside the tags' ones: tarvel_id, counting the rows,
// and tarvel_submitted_at, the time of the submission in UTC ("2026-01-31 23:59:59"). It is
// created when missing, and a tag that has no column yet gets one: rows already stored keep
// their values and read NULL in it. SQLite runs in WAL mode and waits up to 5 s for another
// visitor's write, so that parallel submissions queue instead of failing.
//
// On any failure nothing of the submission is stored (on MariaDB and MySQL a column added
// for it may stay: they commit every change of a table at once), the reason goes to
// error_log (never to the page), and the function returns false: the page then tells the visitor
// TARVEL_NOT_SAVED and shows the form again with the visitor's values.

const TARVEL_NOT_SAVED = "Your submission could not be saved. Please try again.";

// The parts of the SQL that differ between the drivers; everything else is the same text.
function tarvel_sql_dialect($driver)
{
    $dialects = array(
        "sqlite" => array(
            "quote" => '"', "id" => "INTEGER PRIMARY KEY AUTOINCREMENT", "time" => "TEXT",
            "text" => "TEXT", "integer" => "INTEGER", "real" => "REAL", "boolean" => "BOOLEAN",
            "table_options" => ""),
        "pgsql" => array(
            "quote" => '"', "id" => "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY",
            "time" => "TIMESTAMP", "text" => "TEXT", "integer" => "BIGINT",
            "real" => "DOUBLE PRECISION", "boolean" => "BOOLEAN", "table_options" => ""),
        "mysql" => array(
            "quote" => '`', "id" => "BIGINT AUTO_INCREMENT PRIMARY KEY", "time" => "DATETIME",
            "text" => "LONGTEXT", "integer" => "BIGINT", "real" => "DOUBLE",
            "boolean" => "BOOLEAN", "table_options" => " DEFAULT CHARSET=utf8mb4"),
    );
    return isset($dialects[$driver]) ? $dialects[$driver] : null;
}

// Text as valid UTF-8: what a database's text column can hold whatever the driver.
function tarvel_storable_text($value)
{
    $text = is_scalar($value) ? (string)$value : "";
    $text = htmlspecialchars_decode(
        htmlspecialchars($text, ENT_QUOTES | ENT_SUBSTITUTE, "UTF-8"), ENT_QUOTES);
    return str_replace("\0", "\u{FFFD}", $text);
}

// The column names the table has now, or an empty array when it does not exist.
function tarvel_existing_columns(PDO $db, $driver, $table)
{
    if ($driver === "sqlite") {
        $query = $db->query('PRAGMA table_info("' . $table . '")');
        $names = $query->fetchAll(PDO::FETCH_COLUMN, 1);
    } else {
        $schema = $driver === "pgsql" ? "current_schema()" : "DATABASE()";
        $query = $db->prepare("SELECT column_name FROM information_schema.columns"
            . " WHERE table_schema = $schema AND table_name = ?");
        $query->execute(array($table));
        $names = $query->fetchAll(PDO::FETCH_COLUMN, 0);
    }
    return array_map("strtolower", $names);
}

// Creates the table or adds the missing columns, when anything is missing.
function tarvel_prepare_table(PDO $db, $driver, array $dialect, $table, array $columns)
{
    $missing = array_diff(array_keys($columns), tarvel_existing_columns($db, $driver, $table));
    if (!$missing) {
        return;
    }
    // SQLite's write lock is already held; a server's visitors take turns here.
    $lockName = $db->quote("tarvel:" . $table);
    if ($driver === "pgsql") {
        $lock = $db->prepare("SELECT pg_advisory_xact_lock(?)");
        $lock->bindValue(1, crc32("tarvel:" . $table), PDO::PARAM_INT);
        $lock->execute();
    } elseif ($driver === "mysql") {
        $db->query("SELECT GET_LOCK($lockName, 10)")->closeCursor();
        try {
            tarvel_change_table($db, $driver, $dialect, $table, $columns);
        } finally {
            $db->query("SELECT RELEASE_LOCK($lockName)")->closeCursor();
        }
        return;
    }
    tarvel_change_table($db, $driver, $dialect, $table, $columns);
}

function tarvel_change_table(PDO $db, $driver, array $dialect, $table, array $columns)
{
    $q = $dialect["quote"];
    $existing = tarvel_existing_columns($db, $driver, $table);
    if (!$existing) {
        $db->exec("CREATE TABLE IF NOT EXISTS $q$table$q ({$q}tarvel_id$q {$dialect["id"]},"
            . " {$q}tarvel_submitted_at$q {$dialect["time"]} NOT NULL)" . $dialect["table_options"]);
        $existing = array("tarvel_id", "tarvel_submitted_at");
    }
    foreach ($columns as $column => $type) {
        if (!in_array($column, $existing, true)) {
            $db->exec("ALTER TABLE $q$table$q ADD COLUMN $q$column$q " . $dialect[$type]);
        }
    }
}

// The storage described as [driver, DSN, dialect, columns, table], column => [tag, type];
// throws when the description is not one the page can use.
function tarvel_storage_target(array $storage)
{
    $storage += array("dsn" => "", "folder" => __DIR__, "file" => "", "table" => "", "columns" => array());
    $table = $storage["table"];
    if (!is_string($table) || preg_match('/^[a-z_][a-z0-9_]{0,62}\z/', $table) !== 1) {
        throw new InvalidArgumentException("the table name is not one Tarvel writes");
    }
    $columns = array();
    foreach ((array)$storage["columns"] as $tag => $type) {
        $column = strtolower((string)$tag);
        if (preg_match('/^[a-z0-9_]{1,63}\z/', $column) !== 1
            || !in_array($type, array("text", "integer", "real", "boolean", "password"), true)) {
            throw new InvalidArgumentException("the column \"$column\" is not one Tarvel writes");
        }
        if ($column === "tarvel_id" || $column === "tarvel_submitted_at") {
            throw new InvalidArgumentException("the tag \"$tag\" names a column Tarvel keeps itself");
        }
        $columns[$column] = array((string)$tag, $type);
    }

    $dsn = (string)$storage["dsn"];
    if ($dsn === "") {
        $folder = dirname((string)$storage["folder"]) . "/tarvel-data";
        if (!is_dir($folder) && !@mkdir($folder, 0700) && !is_dir($folder)) {
            $error = error_get_last();
            throw new RuntimeException("cannot create the folder $folder: "
                . ($error ? $error["message"] : "unknown reason"));
        }
        $file = basename((string)$storage["file"]);
        if ($file === "" || $file === "." || $file === "..") {
            throw new InvalidArgumentException("no file name for the default SQLite file");
        }
        $dsn = "sqlite:" . $folder . "/" . $file;
    }
    $driver = strtolower(substr($dsn, 0, (int)strpos($dsn, ":")));
    $dialect = tarvel_sql_dialect($driver);
    if ($dialect === null) {
        throw new InvalidArgumentException("the database driver \"$driver\" is not one of sqlite, pgsql and mysql");
    }
    return array($driver, $dsn, $dialect, $columns, $table);
}

function tarvel_open_database($driver, $dsn)
{
    $user = getenv("TARVEL_DB_USER");
    $password = getenv("TARVEL_DB_PASSWORD");
    $db = new PDO($dsn, $user === false ? null : $user, $password === false ? null : $password,
        array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_EMULATE_PREPARES => false));
    if ($driver === "sqlite") {
        $db->exec("PRAGMA busy_timeout = 5000");
        $db->query("PRAGMA journal_mode = WAL")->closeCursor();
    } elseif ($driver === "mysql") {
        $db->exec("SET NAMES utf8mb4");
    }
    return $db;
}

// Binds the value of one column for the row's statement.
function tarvel_bind_value(PDOStatement $statement, $position, $driver, $type, $value)
{
    if ($value === null) {
        $statement->bindValue($position, null, PDO::PARAM_NULL);
        return;
    }
    switch ($type) {
        case "password":
            $hash = password_hash(is_scalar($value) ? (string)$value : "", PASSWORD_DEFAULT);
            $statement->bindValue($position, $hash, PDO::PARAM_STR);
            break;
        case "integer":
            $statement->bindValue($position, (int)$value, PDO::PARAM_INT);
            break;
        case "real":
            $real = (float)$value;
            if (is_finite($real)) {
                // var_export writes a text that reads back as the same double.
                $statement->bindValue($position, var_export($real, true), PDO::PARAM_STR);
            } else {
                $statement->bindValue($position, null, PDO::PARAM_NULL);
            }
            break;
        case "boolean":
            if ($driver === "pgsql") {
                $statement->bindValue($position, (bool)$value, PDO::PARAM_BOOL);
            } else {
                $statement->bindValue($position, $value ? 1 : 0, PDO::PARAM_INT);
            }
            break;
        default:
            $statement->bindValue($position, tarvel_storable_text($value), PDO::PARAM_STR);
    }
}

function tarvel_store_submission(array $storage, array $values)
{
    try {
        list($driver, $dsn, $dialect, $columns, $table) = tarvel_storage_target($storage);
    } catch (Throwable $e) {
        error_log("Tarvel: a submission was not saved: " . $e->getMessage());
        return false;
    }
    $q = $dialect["quote"];
    $names = array("{$q}tarvel_submitted_at$q");
    foreach (array_keys($columns) as $column) {
        $names[] = "$q$column$q";
    }
    $insert = "INSERT INTO $q$table$q (" . implode(", ", $names) . ") VALUES ("
        . implode(", ", array_fill(0, count($names), "?")) . ")";
    $columnTypes = array_map(function ($c) {
        return $c[1] === "password" ? "text" : $c[1];
    }, $columns);

    // SQLite says "busy" where another visitor's connection holds a lock that its busy wait
    // does not cover (the first visitors of a new file): nothing was written then, and it is
    // tried again for up to 5 s. A failure while a server's table is made ready (another
    // visitor adding the same column) is tried once more. The row is written at most once.
    $deadline = microtime(true) + 5;
    $db = null;
    for ($attempt = 1;; ++$attempt) {
        $inTransaction = false;
        $inserting = false;
        try {
            if ($db === null) {
                $db = tarvel_open_database($driver, $dsn);
            }
            // MariaDB and MySQL commit before every change of a table: it happens first, on
            // its own. SQLite and PostgreSQL change the table in the submission's transaction.
            if ($driver === "mysql") {
                tarvel_prepare_table($db, $driver, $dialect, $table, $columnTypes);
            }
            if ($driver === "sqlite") {
                $db->exec("BEGIN IMMEDIATE"); // the write lock first, so that the wait is for it
            } else {
                $db->beginTransaction();
            }
            $inTransaction = true;
            if ($driver !== "mysql") {
                tarvel_prepare_table($db, $driver, $dialect, $table, $columnTypes);
            }

            $statement = $db->prepare($insert);
            $statement->bindValue(1, gmdate("Y-m-d H:i:s"), PDO::PARAM_STR);
            $position = 2;
            foreach ($columns as $column) {
                list($tag, $type) = $column;
                $value = array_key_exists($tag, $values) ? $values[$tag] : null;
                tarvel_bind_value($statement, $position++, $driver, $type, $value);
            }
            $inserting = true;
            $statement->execute();
            if ($driver === "sqlite") {
                $db->exec("COMMIT");
            } else {
                $db->commit();
            }
            return true;
        } catch (Throwable $e) {
            if ($inTransaction) {
                try {
                    if ($driver === "sqlite") {
                        $db->exec("ROLLBACK");
                    } elseif ($db->inTransaction()) {
                        $db->rollBack();
                    }
                } catch (Throwable $ignored) {
                    // the transaction ended with the failure
                }
            }
            $busy = $driver === "sqlite" && $e instanceof PDOException && isset($e->errorInfo[1])
                && in_array($e->errorInfo[1], array(5, 6), true); // SQLITE_BUSY, SQLITE_LOCKED
            if ($busy && microtime(true) < $deadline) {
                $db = null; // a fresh connection, as after a first visit's change of journal mode
                usleep(mt_rand(5000, 30000));
                continue;
            }
            if ($inserting || $busy || $attempt >= 2 || $db === null) {
                error_log("Tarvel: a submission to table $table was not saved: " . $e->getMessage());
                return false;
            }
        }
    }
}
