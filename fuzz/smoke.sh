#!/bin/sh
# Builds the fuzz targets with clang (a build folder of their own) and runs each one on its
# seeds for a fixed time, all four at once. Part of the test suite; skipped (exit 77) where
# clang is not installed.
#
# usage: fuzz/smoke.sh SOURCE_DIR BUILD_DIR [SECONDS]
set -eu
source_dir=$1
build_dir=$2
seconds=${3:-20}
targets="formfile settingsstore tagrules generator"

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
    echo "clang is not installed"
    exit 77
fi

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -DTARVEL_FUZZ=ON \
    -DTARVEL_BUILD_TESTS=OFF >"$build_dir.configure.log" 2>&1 ||
    { cat "$build_dir.configure.log"; exit 1; }
cmake --build "$build_dir" -j"$(nproc)" >"$build_dir.build.log" 2>&1 ||
    { tail -n 60 "$build_dir.build.log"; exit 1; }

export LSAN_OPTIONS="suppressions=$source_dir/tests/lsan.supp:print_suppressions=0"
runs="$build_dir/runs"
rm -rf "$runs"
for target in $targets; do
    # A fresh corpus each time: the seeds stay as committed.
    mkdir -p "$runs/$target/corpus" "$runs/$target/artifacts"
    seeds="$source_dir/fuzz/seeds/$target"
    max_len=
    case $target in
    formfile | generator)
        seeds="$seeds $source_dir/tests/data/cli $source_dir/tests/data/generator $source_dir/examples" ;;
    settingsstore)
        # Past the settings file's 1 MiB limit, so that saves near it are tried.
        max_len=-max_len=1049000 ;;
    esac
    # shellcheck disable=SC2086 # the seed folders and max_len are separate arguments
    "$build_dir/bin/fuzz_$target" $max_len -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$runs/$target/artifacts/" \
        "$runs/$target/corpus" $seeds >"$runs/$target/log" 2>&1 &
    echo $! >"$runs/$target/pid"
done

failed=0
for target in $targets; do
    if wait "$(cat "$runs/$target/pid")"; then
        executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$runs/$target/log")
        per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$runs/$target/log")
        echo "fuzz_$target: $executions executions in ${seconds}s ($per_second per second), no finding"
    else
        failed=1
        echo "fuzz_$target FOUND A FAULT; the input is in $runs/$target/artifacts/:"
        grep -v '^#\|^INFO:' "$runs/$target/log" | tail -n 60
    fi
done
exit $failed
