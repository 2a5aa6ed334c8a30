#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each on a copy of its corpus in fuzz/corpus/, so the tree is left as it
# was: for SECONDS (default 15) from a random start, to explore, or for RUNS inputs from a
# fixed start (--runs RUNS), which tries the same inputs on any machine however fast, as CI
# does. A finding stops the run and its input is kept in build-fuzz/: add it to the corpus
# with the fix.
# tools/run-fuzzers.sh [SECONDS | --runs RUNS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
zk_install_packages fuzz
if [[ "${1:-}" == --runs ]]; then
    limit=(-runs="$2" -seed=1)
    what="$2 runs"
    shift 2
else
    limit=(-max_total_time="${1:-15}")
    what="${1:-15} s"
    shift || true
fi
CC=clang CXX=clang++ zk_build build-fuzz -DZK_FUZZ=ON -DZK_GUI=OFF -DZK_TESTS=OFF -DZK_BENCH=OFF
targets=("$@")
if ((${#targets[@]} == 0)); then
    for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in "${targets[@]}"; do
    mkdir -p "$work/$name"
    cp fuzz/corpus/"$name"/* "$work/$name"/
    echo "fuzz_$name: $what"
    status=0
    (cd build-fuzz && exec ./"fuzz_$name" "$work/$name" "${limit[@]}" -timeout=60 \
        -rss_limit_mb=4096 -print_final_stats=1) >"$work/$name.log" 2>&1 || status=$?
    if ((status != 0)); then
        tail -n 40 "$work/$name.log"
        exit "$status"
    fi
    grep -E '^stat::number_of_executed_units|^Done ' "$work/$name.log" || true
done
