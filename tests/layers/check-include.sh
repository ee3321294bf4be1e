#!/bin/sh
# check-include.sh CMAKE BUILD_DIR: each probe builds where its layer is linked, and fails on
# its include where it is not, where it names a header by its bare name, or where it climbs
# into another layer's folder.
cmake=$1
build=$2
status=0
for allowed in layer_probe_allowed layer_probe_ui_allowed; do
    if ! out=$("$cmake" --build "$build" --target $allowed 2>&1); then
        echo "$allowed does not build even where its layer is linked:"
        printf '%s\n' "$out" | tail -20
        status=1
    fi
done
# target, then the include its failure must name
while read -r target include; do
    if out=$("$cmake" --build "$build" --target "$target" 2>&1); then
        echo "$target builds: $include is within its reach"
        status=1
    elif ! printf '%s\n' "$out" | grep -q -F "$include"; then
        echo "$target failed for another reason than $include:"
        printf '%s\n' "$out" | tail -20
        status=1
    else
        echo "$target: $include is out of reach"
    fi
done <<'PROBES'
layer_probe_forbidden generator/generator.h
layer_probe_ui_forbidden ui/windowframe.h
layer_probe_ui_flat windowframe.h
layer_probe_climbing ../settings/pagesettings.h
PROBES
exit $status
