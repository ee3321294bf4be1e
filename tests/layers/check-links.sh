#!/bin/sh
# check-links.sh BINARY...: none of them needs Qt's GUI, Widgets or Svg libraries.
status=0
for binary in "$@"; do
    needed=$(readelf -d "$binary" | grep NEEDED)
    if ! printf '%s\n' "$needed" | grep -q 'libQt6Core'; then
        echo "$binary: no Qt Core among its libraries; the check would prove nothing"
        status=1
    fi
    if printf '%s\n' "$needed" | grep -E -q 'libQt6(Gui|Widgets|Svg)'; then
        echo "$binary needs a Qt GUI library:"
        printf '%s\n' "$needed"
        status=1
    fi
done
[ $status -eq 0 ] && echo "Qt Core only: $*"
exit $status
