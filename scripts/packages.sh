# The Debian 12 packages Tarvel needs, read by scripts/install-deps and .ci/run.
# To build and run it:
build_packages="cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libsimpleini-dev fonts-dejavu-extra"
# What the tests run against: PHP, and headless Chromium driven from Python
# (Xvfb and the screenshot tools for looking at the windows by hand). desktop-file-utils,
# appstream and groff-base check the desktop entry, the AppStream data and the manual pages.
test_packages="php-cli php-cgi python3 desktop-file-utils appstream groff-base"
browser_packages="chromium chromium-driver python3-selenium xvfb xauth xdotool imagemagick"
# To build the Debian package and check it (tests/packaging/install-test), besides the
# build packages; `apt-get build-dep ./` installs what debian/control asks for.
package_packages="dpkg-dev debhelper lintian"
