"""Throwaway database servers for the PHP tests: a PostgreSQL cluster and a MariaDB server,
each in a temporary folder, run as an unprivileged user on a free loopback port and stopped
again at the end; and the waits the tests use on the servers they start."""

import contextlib
import glob
import json
import os
import pwd
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from phptools import free_port


def wait_for_port(port, process, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise RuntimeError(f"the server on port {port} ended with {process.returncode}")
        with contextlib.suppress(OSError), socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return
        time.sleep(0.05)
    raise RuntimeError(f"nothing listens on port {port}")


def group_alive(group, seconds=5):
    """Whether a process of the group is still running after waiting up to `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            os.killpg(group, 0)
        except ProcessLookupError:
            return False
        if time.monotonic() > deadline:
            os.killpg(group, signal.SIGKILL)
            return True
        time.sleep(0.05)


def postgres_tools():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
    return os.path.dirname(found[-1]) if found else None


def missing(kind):
    """What a test of the kind of server ("pgsql" or "mysql") lacks here, or None: the server
    itself, or PHP's PDO driver for it."""
    server = postgres_tools() and shutil.which("psql") if kind == "pgsql" else shutil.which("mariadbd")
    if not server:
        return f"the {kind} server"
    if subprocess.run(["php", "-r", f"exit(in_array('{kind}', PDO::getAvailableDrivers()) ? 0 : 1);"]).returncode:
        return f"PHP's PDO driver {kind}"
    return None


def dsn(kind, port):
    """The PDO data source of the throwaway server of the kind on port."""
    return (f"pgsql:host=127.0.0.1;port={port};dbname=postgres" if kind == "pgsql"
            else f"mysql:host=127.0.0.1;port={port};dbname=site")


def psql_json(port, password, query):
    """The JSON value one query gives on the throwaway PostgreSQL server, read with psql."""
    run = subprocess.run(["psql", "-h", "127.0.0.1", "-p", str(port), "-U", "tarvel", "-d", "postgres", "-AtX",
                          "-c", query], capture_output=True, text=True, env=dict(os.environ, PGPASSWORD=password),
                         timeout=30)
    if run.returncode != 0:
        raise RuntimeError(run.stderr)
    return json.loads(run.stdout)


# A table's rows and each column's type, read through PHP's PDO as a page reads them, with
# native prepared statements on both servers.
READ_BACK = r"""
$db = new PDO($argv[1], $argv[2], $argv[3], array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
                                                 PDO::ATTR_EMULATE_PREPARES => false));
$mysql = strncmp($argv[1], "mysql:", 6) === 0;
if ($mysql) {
    $db->exec("SET NAMES utf8mb4");
}
$table = $argv[4];
$schema = $mysql ? "DATABASE()" : "current_schema()";
$rows = $db->query("SELECT * FROM $table ORDER BY tarvel_id")->fetchAll(PDO::FETCH_ASSOC);
$types = $db->query("SELECT column_name, data_type FROM information_schema.columns"
    . " WHERE table_schema = $schema AND table_name = '$table'")->fetchAll(PDO::FETCH_KEY_PAIR);
echo json_encode(array($rows, array_change_key_case($types))) ?: json_last_error_msg();
"""


def pdo_read_back(dsn, password, table):
    """(rows, column types) of a table through PHP's PDO; RuntimeError when it cannot be read."""
    run = subprocess.run(["php", "-r", READ_BACK, dsn, "tarvel", password, table], capture_output=True,
                         text=True, timeout=30)
    try:
        rows, types = json.loads(run.stdout)
    except ValueError:
        raise RuntimeError("not read back: " + run.stdout[:300] + run.stderr[:300])
    return rows, types


@contextlib.contextmanager
def throwaway_postgres(password):
    """A PostgreSQL cluster in a temporary folder, owned by an unprivileged user, on a loopback
    port; yields the port and stops the server at the end."""
    tools = postgres_tools()
    folder = tempfile.mkdtemp(prefix="tarvel-pg-")
    prefix = []
    if os.geteuid() == 0:  # initdb and the server refuse to run as root
        user = pwd.getpwnam("postgres")
        os.chown(folder, user.pw_uid, user.pw_gid)
        prefix = ["runuser", "-u", "postgres", "--"]
    cluster = os.path.join(folder, "cluster")
    port = free_port()
    run = lambda *args: subprocess.run(prefix + list(args), check=True, capture_output=True, timeout=60)  # noqa: E731
    try:
        pwfile = os.path.join(folder, "pw")
        with open(pwfile, "w") as out:
            out.write(password)
        if prefix:
            os.chown(pwfile, user.pw_uid, user.pw_gid)
        run(f"{tools}/initdb", "-D", cluster, "-U", "tarvel", "--pwfile", pwfile, "--auth", "scram-sha-256",
            "-E", "UTF8", "--locale", "C.UTF-8", "--no-sync")
        run(f"{tools}/pg_ctl", "-D", cluster, "-w", "-t", "30", "-l", os.path.join(folder, "log"), "start", "-o",
            f"-c listen_addresses=127.0.0.1 -p {port} -k {folder} -c fsync=off -c synchronous_commit=off")
        try:
            yield port
        finally:
            run(f"{tools}/pg_ctl", "-D", cluster, "-w", "-m", "fast", "stop")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


@contextlib.contextmanager
def throwaway_mariadb(password):
    """A MariaDB server in a temporary folder, run as the unprivileged mysql user, on a
    loopback port, with a user tarvel and a database site; yields the port, stops it at the end."""
    folder = tempfile.mkdtemp(prefix="tarvel-maria-")
    prefix = []
    if os.geteuid() == 0:
        user = pwd.getpwnam("mysql")
        os.chown(folder, user.pw_uid, user.pw_gid)
        prefix = ["runuser", "-u", "mysql", "--"]
    data, socket_path, port = os.path.join(folder, "data"), os.path.join(folder, "socket"), free_port()
    server = None
    try:
        subprocess.run(prefix + ["mariadb-install-db", "--no-defaults", "--datadir=" + data,
                                 "--auth-root-authentication-method=normal", "--skip-test-db"],
                       check=True, capture_output=True, timeout=120)
        server = subprocess.Popen(prefix + ["mariadbd", "--no-defaults", "--datadir=" + data, "--socket=" + socket_path,
                                            "--port=" + str(port), "--bind-address=127.0.0.1", "--skip-name-resolve",
                                            "--innodb-flush-log-at-trx-commit=0", "--log-error=" + folder + "/log",
                                            "--pid-file=" + folder + "/pid"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        wait_for_port(port, server, 60)
        subprocess.run(["mariadb", "--no-defaults", "--socket=" + socket_path, "-u", "root", "-e",
                        f"CREATE DATABASE site; CREATE USER 'tarvel'@'127.0.0.1' IDENTIFIED BY '{password}';"
                        " GRANT ALL ON site.* TO 'tarvel'@'127.0.0.1';"], check=True, capture_output=True, timeout=30)
        yield port
    finally:
        if server is not None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(server.pid, signal.SIGTERM)
            server.wait(30)
            group_alive(server.pid, 30)
        shutil.rmtree(folder, ignore_errors=True)
