#!/bin/sh
# check-include.sh CMAKE BUILD_DIR: the probe builds where the generator is linked and fails
# on its include where only the model is.
cmake=$1
build=$2
if ! "$cmake" --build "$build" --target layer_probe_allowed >/dev/null 2>&1; then
    echo "the probe does not build even where the generator is linked"
    exit 1
fi
out=$("$cmake" --build "$build" --target layer_probe_forbidden 2>&1)
if [ $? -eq 0 ]; then
    echo "a target that links only the model could include a generator header"
    exit 1
fi
if ! printf '%s\n' "$out" | grep -q 'generator/generator.h'; then
    echo "the probe failed for another reason:"
    printf '%s\n' "$out" | tail -20
    exit 1
fi
echo "a generator header is out of the model's reach"
