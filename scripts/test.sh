#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test in the optimised build
# and under the sanitizers. Warnings are errors here.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh || exit 1

presets=(${TAVRIK_TEST_PRESETS:-default asan tsan})
jobs=$(nproc)
passed=0
failed=0
status=0

for preset in "${presets[@]}"; do
  echo "== $preset"
  if ! cmake --preset "$preset" -DTAVRIK_WERROR=ON >/dev/null ||
     ! cmake --build --preset "$preset" -j "$jobs"; then
    echo "build failed for preset $preset"
    status=1
    failed=$((failed + 1))
    continue
  fi
  log=$(mktemp)
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  [[ ${PIPESTATUS[0]} -eq 0 ]] || status=1
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  rm -f "$log"
  if [[ -z $summary ]]; then
    echo "ctest printed no summary for preset $preset"
    status=1
    failed=$((failed + 1))
    continue
  fi
  f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  t=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")
  passed=$((passed + t - f))
  failed=$((failed + f))
done

# The document fuzz target, for a bounded number of inputs from its seed
# corpus (about a minute); new inputs go to a scratch folder.
fuzz_runs=${TAVRIK_FUZZ_RUNS:-3000}
if ((fuzz_runs > 0)); then
  echo "== fuzz"
  scratch=$(mktemp -d)
  if cmake --preset fuzz -DTAVRIK_WERROR=ON >/dev/null && cmake --build --preset fuzz -j "$jobs" &&
     build/fuzz/fuzz/document_fuzz -runs="$fuzz_runs" -max_total_time=90 -verbosity=0 "$scratch" fuzz/corpus; then
    passed=$((passed + 1))
  else
    echo "fuzzing failed"
    status=1
    failed=$((failed + 1))
  fi
  rm -rf "$scratch"
fi

echo "tests: $passed passed, $failed failed"
exit $status
