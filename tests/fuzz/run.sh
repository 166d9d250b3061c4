#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/targets, one file each) with clang's
# libFuzzer into build/fuzz and runs every one: first once over each input of
# its corpus (tests/fuzz/corpus/NAME: seeds and the reproducers of faults
# found before, kept as regression inputs), then for a bounded time from
# those inputs, keeping what it finds in a scratch folder.
#
#   tests/fuzz/run.sh [SECONDS_PER_TARGET]    (default $RH_FUZZ_SECONDS, else 60 s shared by
#                                              all the targets; 0: the corpus only)
#
# Without clang++ or its libFuzzer runtime it says so and succeeds: the
# fuzzers are optional tools (Debian's clang and libclang-rt-*-dev). A crash
# leaves its input in build/fuzz/crashes/ and fails the run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
seconds=${1:-${RH_FUZZ_SECONDS:-}}
build=build/fuzz

if ! command -v clang++ >/dev/null; then
  echo "fuzz: skipped, no clang++ (Debian's clang and libclang-rt-dev bring libFuzzer)"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: skipped, clang++ has no libFuzzer runtime (Debian's libclang-rt-dev)"
  exit 0
fi

log="$build/build.log"
mkdir -p "$build"
if ! { cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ &&
  cmake --build "$build" --parallel "$(nproc)"; } >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "fuzz: the build failed (full output in $log)" >&2
  exit 1
fi

mkdir -p "$build/crashes"
if [ -z "$seconds" ]; then
  # A minute in all, whatever the number of targets.
  targets=$(find "$build" -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x | wc -l)
  seconds=$((60 / (targets > 0 ? targets : 1)))
fi
status=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  corpus=tests/fuzz/corpus/$name
  mkdir -p "$corpus"
  options=(-timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$build/crashes/$name-")
  # Every input of the corpus once: the regressions must stay fixed.
  if ! "$target" "${options[@]}" -runs=0 "$corpus" >"$build/$name.corpus.log" 2>&1; then
    tail -n 30 "$build/$name.corpus.log"
    echo "fuzz: $name fails on its corpus (log in $build/$name.corpus.log)" >&2
    status=1
    continue
  fi
  if ((seconds > 0)); then
    scratch=$(mktemp -d)
    if "$target" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 "$scratch" "$corpus" \
      >"$build/$name.log" 2>&1; then
      runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$' || echo '?')
      echo "fuzz: $name: $(ls "$corpus" | wc -l) corpus inputs pass; $runs runs in ${seconds}s found nothing"
    else
      tail -n 40 "$build/$name.log"
      echo "fuzz: $name found a fault (input in $build/crashes/, log in $build/$name.log)" >&2
      status=1
    fi
    rm -rf "$scratch"
  else
    echo "fuzz: $name: $(ls "$corpus" | wc -l) corpus inputs pass"
  fi
done
exit "$status"
