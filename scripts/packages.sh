# The Debian 12 packages Tarvel needs, read by scripts/install-deps and .ci/run.
# To build and run it (Qt's SQLite and PostgreSQL drivers let the Submissions window open
# the kept submissions; lrelease and lupdate build the windows' catalogues, and Qt's own
# catalogues translate the standard buttons and choosers):
build_packages="cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libsimdjson-dev libsodium-dev fonts-dejavu-extra libqt6sql6-sqlite libqt6sql6-psql"
build_packages="$build_packages qt6-l10n-tools qt6-translations-l10n"
# What the tests run against: PHP with its SQLite, PostgreSQL and MariaDB drivers, the
# PostgreSQL and MariaDB servers for throwaway instances, and headless Chromium driven from Python (Xvfb and the
# screenshot tools for looking at the windows by hand). desktop-file-utils, appstream and
# groff-base check the desktop entry, the AppStream data and the manual pages; Java runs
# the HTML checker. aiosmtpd, msmtp and openssl give the mail tests a mail server with a
# throwaway certificate and a sendmail program for PHP's mail().
# PHP's fileinfo extension (finfo, which reads an upload's content type) is part of
# php8.2-common, which php-cli brings.
test_packages="php-cli php-cgi php-sqlite3 php-pgsql php-mysql postgresql mariadb-server python3 desktop-file-utils appstream groff-base default-jre-headless"
test_packages="$test_packages python3-aiosmtpd msmtp openssl"
# The X headers let the benchmark time start-up through a window's map and damage events.
test_packages="$test_packages libxcb1-dev libxcb-damage0-dev"
# clang with its libFuzzer and sanitizer runtimes builds and runs the fuzz targets.
test_packages="$test_packages clang libclang-rt-14-dev"
# Real web servers for throwaway instances: Apache with mod_php (and mod_ssl, with a
# certificate openssl makes), nginx with php-fpm.
test_packages="$test_packages apache2 libapache2-mod-php nginx php-fpm openssl"
browser_packages="chromium chromium-driver python3-selenium xvfb xauth xdotool imagemagick"
# To build the Debian package and check it (tests/packaging/install-test), besides the
# build packages; `apt-get build-dep ./` installs what debian/control asks for.
package_packages="dpkg-dev debhelper lintian"
# To turn a picture's label into outlines again (scripts/text-to-outlines), by hand; see
# docs/DEVELOPING.md.
picture_packages="python3-fonttools libharfbuzz-bin"
# The npm tools the tests use, at these versions: the Nu HTML Checker and axe-core.
# scripts/install-deps --tests installs them into npm_folder, inside the repository (git
# ignores it); npm comes from Debian's npm package where the machine has none.
npm_packages="vnu-jar@26.9.27 axe-core@4.14.1"
npm_folder=".cache/npm-tools"
