"""Throwaway web servers for the PHP tests: Apache 2.4 with mod_php (prefork, optional
HTTPS through mod_ssl), nginx in front of one or more php-fpm masters (two of them behind
one upstream make a scaled-out site), and an HTTP visitor that keeps its cookies.

Every server is configured in a temporary folder of its own, listens on 127.0.0.1 only, on
a free port, runs in the foreground and is stopped when its `with` block ends, on failure
too. No system service is used or touched. Started as root, the workers run as WORKER_USER:
`give_to_workers` hands them a folder the page must write (the parent of the document root,
where it makes tarvel-data, and the session folder).
"""

import contextlib
import glob
import http.client
import os
import pwd
import re
import shutil
import signal
import ssl
import subprocess
import tempfile
import time

from databases import wait_for_port, group_alive
from phptools import free_port

APACHE = "/usr/sbin/apache2"
APACHE_MODULES = "/usr/lib/apache2/modules"
NGINX = shutil.which("nginx") or "/usr/sbin/nginx"
WORKER_USER = "www-data" if os.geteuid() == 0 else None
TOKEN = re.compile(rb'name="tarvel_token" value="([0-9a-f]+)"')


def php_fpm():
    found = shutil.which("php-fpm") or next(iter(sorted(glob.glob("/usr/sbin/php-fpm*"), reverse=True)), None)
    return found


def mod_php():
    return next(iter(sorted(glob.glob(APACHE_MODULES + "/libphp*.so"), reverse=True)), None)


def missing(kind):
    """What is not installed for a server kind ("apache" or "nginx"), or None."""
    if kind == "apache":
        needed = {"apache2": os.access(APACHE, os.X_OK), "libapache2-mod-php": mod_php(),
                  "mod_ssl": os.path.exists(APACHE_MODULES + "/mod_ssl.so"), "openssl": shutil.which("openssl")}
    else:
        needed = {"nginx": os.access(NGINX, os.X_OK), "php-fpm": php_fpm()}
    absent = [name for name, found in needed.items() if not found]
    return ", ".join(absent) or None


def give_to_workers(path, mode=0o700):
    """Lets the server's workers write the folder (they run as WORKER_USER under root)."""
    os.chmod(path, mode)
    if WORKER_USER:
        user = pwd.getpwnam(WORKER_USER)
        os.chown(path, user.pw_uid, user.pw_gid)


def site_folders(prefix):
    """A temporary ROOT (readable by the workers) with ROOT/site/www as the document root and
    ROOT/sessions for PHP's session files: (root, docroot, sessions). The workers may write
    the document root and its parent, as on a site whose files belong to the server's user:
    whatever a page writes into the document root can be served. The caller removes ROOT."""
    root = tempfile.mkdtemp(prefix=prefix)
    os.chmod(root, 0o755)
    docroot = os.path.join(root, "site", "www")
    os.makedirs(docroot)
    give_to_workers(docroot, 0o755)
    give_to_workers(os.path.dirname(docroot), 0o755)
    sessions = os.path.join(root, "sessions")
    os.mkdir(sessions)
    give_to_workers(sessions)
    return root, docroot, sessions


class Server:
    """A running server: its ports, its folder, and what it logged."""

    def __init__(self, folder, port, https_port=None):
        self.folder, self.port, self.https_port = folder, port, https_port
        self.logs = []         # every log file the server and PHP write errors to
        self.access_logs = []  # php-fpm: one access log per master

    def log_text(self):
        text = ""
        for path in self.logs:
            with contextlib.suppress(FileNotFoundError), open(path, errors="replace") as read:
                text += read.read()
        return text

    def log_mark(self):
        """Where each log ends now, for log_since."""
        return [os.path.getsize(path) if os.path.exists(path) else 0 for path in self.logs]

    def log_since(self, mark, wanted=None, seconds=3.0):
        """What the logs gained after mark, file by file. php-fpm relays a worker's output to
        its log after the reply may have gone out, so with wanted (a predicate on the text) this
        waits up to seconds for it."""
        deadline = time.monotonic() + seconds
        while True:
            text = ""
            for path, start in zip(self.logs, mark):
                with contextlib.suppress(FileNotFoundError), open(path, "rb") as read:
                    read.seek(start)
                    text += read.read().decode(errors="replace")
            if wanted is None or wanted(text) or time.monotonic() >= deadline:
                return text
            time.sleep(0.05)


@contextlib.contextmanager
def _running(command, ports, folder, what, seconds=20):
    """Starts a foreground server in its own process group, waits for its ports, and ends
    the group at the end."""
    with open(os.path.join(folder, what + ".out"), "wb") as out:
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
    try:
        try:
            for port in ports:
                wait_for_port(port, process, seconds)
        except RuntimeError as e:
            with open(os.path.join(folder, what + ".out"), errors="replace") as read:
                raise RuntimeError(f"{what}: {e}: {read.read()[-2000:]}") from None
        yield process
    finally:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(15)
        except subprocess.TimeoutExpired:
            pass
        group_alive(process.pid, 10)  # kills what is left


def _wait_for_socket(path, process, seconds=20):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if process.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError(f"php-fpm did not open {path}")
        time.sleep(0.05)


def self_signed_certificate(folder):
    """(certificate, key) for 127.0.0.1, made with openssl in the folder."""
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True, timeout=60)
    return cert, key


def _ini_value(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    return str(value)


@contextlib.contextmanager
def apache(docroot, php_ini=None, env=None, https=False, workers=8):
    """Apache 2.4, prefork MPM, mod_php, serving DOCROOT with Debian's stock `Options Indexes`;
    php_ini {name: value} as php_admin_value (php_admin_flag for a bool); env as SetEnv.
    With https, a second port serves the same folder through mod_ssl."""
    folder = tempfile.mkdtemp(prefix="tarvel-apache-")
    try:
        port = free_port()
        https_port = free_port() if https else None
        modules = ["mpm_prefork", "authz_core", "dir", "mime", "autoindex", "env", "setenvif", "alias"]
        if https:
            modules += ["ssl", "socache_shmcb"]
        lines = [f'ServerRoot "{folder}"', f"Listen 127.0.0.1:{port}", f"PidFile {folder}/apache.pid",
                 f"ErrorLog {folder}/error.log", "LogLevel warn", f"Mutex file:{folder} default",
                 f"DefaultRuntimeDir {folder}", "ServerName 127.0.0.1", "ServerTokens Prod"]
        lines += [f"LoadModule {m}_module {APACHE_MODULES}/mod_{m}.so" for m in modules]
        lines.append(f"LoadModule php_module {mod_php()}")
        if WORKER_USER:
            lines += [f"User {WORKER_USER}", f"Group {WORKER_USER}"]
        lines += [f"StartServers {workers}", f"MinSpareServers {workers}", f"MaxSpareServers {workers}",
                  f"MaxRequestWorkers {workers * 2}", "MaxConnectionsPerChild 0",
                  "TypesConfig /etc/mime.types", f'DocumentRoot "{docroot}"',
                  "<Directory />", "    AllowOverride None", "    Require all denied", "</Directory>",
                  # as Debian's stock <Directory /var/www/>: a folder without an index is listed
                  f'<Directory "{docroot}">', "    Options Indexes FollowSymLinks", "    AllowOverride None",
                  "    Require all granted", "</Directory>",
                  "DirectoryIndex index.php index.html",
                  # HTTPS as a TLS-terminating proxy in front reports it (trust it only from that proxy)
                  'SetEnvIf X-Forwarded-Proto "^https$" HTTPS=on',
                  '<FilesMatch ".+\\.php$">', "    SetHandler application/x-httpd-php", "</FilesMatch>"]
        for name, value in (php_ini or {}).items():
            directive = "php_admin_flag" if isinstance(value, bool) else "php_admin_value"
            lines.append(f'{directive} {name} "{_ini_value(value)}"')
        for name, value in (env or {}).items():
            lines.append(f'SetEnv {name} "{value}"')
        if https:
            cert, key = self_signed_certificate(folder)
            lines += [f"Listen 127.0.0.1:{https_port}", "SSLSessionCache none",
                      f"<VirtualHost 127.0.0.1:{https_port}>", "    SSLEngine on",
                      f"    SSLCertificateFile {cert}", f"    SSLCertificateKeyFile {key}", "</VirtualHost>"]
        config = os.path.join(folder, "apache2.conf")
        with open(config, "w") as out:
            out.write("\n".join(lines) + "\n")
        server = Server(folder, port, https_port)
        server.logs = [os.path.join(folder, "error.log")]
        with _running([APACHE, "-f", config, "-DFOREGROUND"], [p for p in (port, https_port) if p], folder,
                      "apache"):
            yield server
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def _fpm_config(folder, name, socket_path, php_ini, env, children):
    lines = ["[global]", f"pid = {folder}/fpm.pid", f"error_log = {folder}/fpm.log", "daemonize = no",
             "log_level = notice", "", f"[{name}]", f"listen = {socket_path}", "listen.mode = 0660",
             "pm = static", f"pm.max_children = {children}", f"access.log = {folder}/access.log",
             'access.format = "%n %m %{REQUEST_URI}e %s"', "catch_workers_output = yes",
             "decorate_workers_output = no", "clear_env = yes", "security.limit_extensions = .php"]
    if WORKER_USER:
        lines += [f"user = {WORKER_USER}", f"group = {WORKER_USER}", f"listen.owner = {WORKER_USER}",
                  f"listen.group = {WORKER_USER}"]
    lines += [f"env[{key}] = {value}" for key, value in (env or {}).items()]
    for key, value in (php_ini or {}).items():
        directive = "php_admin_flag" if isinstance(value, bool) else "php_admin_value"
        lines.append(f"{directive}[{key}] = {_ini_value(value)}")
    path = os.path.join(folder, "php-fpm.conf")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    return path


NGINX_CONF = """\
{user}worker_processes 2;
pid {folder}/nginx.pid;
error_log {folder}/error.log notice;
events {{ worker_connections 512; }}
http {{
    access_log off;
    client_body_temp_path {folder}/client_body;
    fastcgi_temp_path {folder}/fastcgi;
    proxy_temp_path {folder}/proxy;
    uwsgi_temp_path {folder}/uwsgi;
    scgi_temp_path {folder}/scgi;
    types {{ text/html html; text/plain txt; }}
    default_type application/octet-stream;
    server_tokens off;
    client_max_body_size 16m;
    # HTTPS as a TLS-terminating proxy in front reports it (trust it only from that proxy)
    map $http_x_forwarded_proto $fwd_https {{
        default "";
        https on;
    }}
    upstream php {{
{upstreams}
    }}
    server {{
        listen 127.0.0.1:{port};
        server_name localhost;
        root {docroot};
        index index.php index.html;
        autoindex on;  # a folder without an index is listed
        location ~ [^/]\\.php(/|$) {{
            fastcgi_split_path_info ^(.+?\\.php)(/.*)$;
            if (!-f $document_root$fastcgi_script_name) {{
                return 404;
            }}
            fastcgi_param QUERY_STRING $query_string;
            fastcgi_param REQUEST_METHOD $request_method;
            fastcgi_param CONTENT_TYPE $content_type;
            fastcgi_param CONTENT_LENGTH $content_length;
            fastcgi_param SCRIPT_NAME $fastcgi_script_name;
            fastcgi_param SCRIPT_FILENAME $document_root$fastcgi_script_name;
            fastcgi_param PATH_INFO $fastcgi_path_info;
            fastcgi_param REQUEST_URI $request_uri;
            fastcgi_param DOCUMENT_URI $document_uri;
            fastcgi_param DOCUMENT_ROOT $document_root;
            fastcgi_param SERVER_PROTOCOL $server_protocol;
            fastcgi_param REQUEST_SCHEME $scheme;
            fastcgi_param HTTPS $fwd_https if_not_empty;
            fastcgi_param GATEWAY_INTERFACE CGI/1.1;
            fastcgi_param SERVER_SOFTWARE nginx;
            fastcgi_param REMOTE_ADDR $remote_addr;
            fastcgi_param REMOTE_PORT $remote_port;
            fastcgi_param SERVER_ADDR $server_addr;
            fastcgi_param SERVER_PORT $server_port;
            fastcgi_param SERVER_NAME $server_name;
            fastcgi_param REDIRECT_STATUS 200;
            fastcgi_pass php;
        }}
    }}
}}
"""


@contextlib.contextmanager
def nginx_php(docroot, php_ini=None, env=None, masters=1, children=8):
    """nginx with `autoindex on` serving DOCROOT, PHP through php-fpm: `masters` php-fpm
    masters, each with one static pool of `children` workers on a unix socket, behind one
    upstream (round robin). php_ini as php_admin_value[...] (php_admin_flag for a bool), env
    as the pools' env[...]. Server.access_logs has one access log per master."""
    folder = tempfile.mkdtemp(prefix="tarvel-nginx-")
    os.chmod(folder, 0o755)  # the workers reach the sockets
    try:
        with contextlib.ExitStack() as stack:
            server = Server(folder, free_port())
            sockets = []
            for number in range(masters):
                pool_folder = os.path.join(folder, f"fpm{number + 1}")
                os.mkdir(pool_folder)
                os.chmod(pool_folder, 0o755)
                socket_path = os.path.join(pool_folder, "php.sock")
                config = _fpm_config(pool_folder, f"pool{number + 1}", socket_path, php_ini, env, children)
                process = stack.enter_context(_running([php_fpm(), "--nodaemonize", "--fpm-config", config],
                                                       [], pool_folder, "php-fpm"))
                _wait_for_socket(socket_path, process)
                sockets.append(socket_path)
                server.logs.append(os.path.join(pool_folder, "fpm.log"))
                server.access_logs.append(os.path.join(pool_folder, "access.log"))
            config = os.path.join(folder, "nginx.conf")
            with open(config, "w") as out:
                out.write(NGINX_CONF.format(user=f"user {WORKER_USER};\n" if WORKER_USER else "", folder=folder,
                                            port=server.port, docroot=docroot,
                                            upstreams="\n".join(f"        server unix:{s};" for s in sockets)))
            server.logs.insert(0, os.path.join(folder, "error.log"))
            stack.enter_context(_running([NGINX, "-p", folder, "-c", config, "-e", os.path.join(folder, "error.log"),
                                          "-g", "daemon off;"], [server.port], folder, "nginx"))
            yield server
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class Reply:
    def __init__(self, response, body):
        self.status = response.status
        self.headers = [(name.lower(), value) for name, value in response.getheaders()]
        self.body = body
        found = TOKEN.search(body)
        self.token = found.group(1) if found else None

    def header(self, name):
        return next((value for key, value in self.headers if key == name), None)

    def all(self, name):
        return [value for key, value in self.headers if key == name]


def cookie_attributes(set_cookie):
    """(name, value, {attribute lower case: value}) of one Set-Cookie header."""
    first, *rest = set_cookie.split(";")
    name, _, value = first.strip().partition("=")
    attributes = {}
    for part in rest:
        key, _, val = part.strip().partition("=")
        attributes[key.lower()] = val
    return name, value, attributes


class Visitor:
    """One browser on a server: its cookies, nothing followed automatically."""

    def __init__(self, port, https=False, timeout=60):
        self.port, self.https, self.timeout = port, https, timeout
        self.cookies = {}

    def request(self, method, path, body=None, headers=None):
        if self.https:
            context = ssl.create_default_context()
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
            connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=self.timeout, context=context)
        else:
            connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=self.timeout)
        sent = dict(headers or {})
        if self.cookies and "Cookie" not in sent:
            sent["Cookie"] = "; ".join(f"{k}={v}" for k, v in self.cookies.items())
        if body is not None and "Content-Type" not in sent:
            sent["Content-Type"] = "application/x-www-form-urlencoded"
        try:
            connection.request(method, path, body, sent)
            response = connection.getresponse()
            reply = Reply(response, response.read())
        finally:
            connection.close()
        for set_cookie in reply.all("set-cookie"):
            name, value, attributes = cookie_attributes(set_cookie)
            if value in ("", "deleted") or attributes.get("max-age") == "0":
                self.cookies.pop(name, None)
            else:
                self.cookies[name] = value
        return reply

    def get(self, path, headers=None):
        return self.request("GET", path, None, headers)

    def post(self, path, body, headers=None):
        return self.request("POST", path, body, headers)
