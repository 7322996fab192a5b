#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: once in a plain build,
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a
# short while (FUZZ_SECONDS each, 20 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVENTOLUX_SANITIZE=ON -DVENTOLUX_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# Fuzz targets: clang, libFuzzer; only the libraries and the targets are built. New inputs go to
# build-fuzz/corpus, the checked-in seeds under fuzz/corpus are only read; a crash fails the run
# and leaves its input in build-fuzz/artifacts.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVENTOLUX_FUZZ=ON -DVENTOLUX_TESTS=OFF \
  -DVENTOLUX_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz
mkdir -p build-fuzz/artifacts
for target in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "build-fuzz/corpus/$name"
  echo "fuzzing $name for ${FUZZ_SECONDS:-20} s"
  if ! UBSAN_OPTIONS=print_stacktrace=1 "$target" -max_total_time="${FUZZ_SECONDS:-20}" \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" \
      "build-fuzz/corpus/$name" "fuzz/corpus/$name" 2>"build-fuzz/$name.log"; then
    tail -n 60 "build-fuzz/$name.log"
    echo "fuzz target $name failed; input in build-fuzz/artifacts/" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "build-fuzz/$name.log" || true
done
