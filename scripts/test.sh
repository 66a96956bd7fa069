#!/usr/bin/env bash
# Checks that every tracked source is formatted as .clang-format says,
# builds Quorvel twice (optimised, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds, then
# builds the libFuzzer targets with clang and fuzzes each for a bounded time
# (QUORVEL_FUZZ_SECONDS, 60 by default), starting from a copy of its kept
# corpus in fuzz/corpus. An input that crashes is saved in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
# The browser tests' packages, exactly as package-lock.json pins them.
npm ci --prefix tests/web --no-audit --no-fund
jobs=$(nproc)
# Debian's interpreter, which has the Debian modules the tests read with
# (openpyxl, gi), even where another python3 comes first on PATH.
python=()
[[ -x /usr/bin/python3 ]] && python=(-DPython3_EXECUTABLE=/usr/bin/python3)

echo "== format check"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== optimised build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${python[@]}" >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test -j"$jobs" --output-on-failure

echo "== sanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
  -DQUORVEL_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${python[@]}" >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --test-dir build/asan -j"$jobs" --output-on-failure

echo "== fuzz run"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVEL_FUZZ=ON -DBUILD_TESTING=OFF -DQUORVEL_BENCHMARKS=OFF >/dev/null
fuzz_targets=(problem_file split_marking)
cmake --build build/fuzz -j"$jobs" --target "${fuzz_targets[@]/%/_fuzzer}"
fuzz_seconds=${QUORVEL_FUZZ_SECONDS:-60}
# The targets run side by side, each on a copy of its corpus, so the kept
# corpus changes only when someone adds to it on purpose.
pids=()
for target in "${fuzz_targets[@]}"; do
  work=build/fuzz/work/$target
  rm -rf "$work" && mkdir -p "$work" && cp fuzz/corpus/"$target"/* "$work"/
  build/fuzz/fuzz/"$target"_fuzzer -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    -artifact_prefix=build/fuzz/"$target"- "$work" >build/fuzz/"$target".log 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!fuzz_targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${fuzz_targets[$i]}: $(awk '/^stat::number_of_executed_units/ {print $2}' \
      build/fuzz/"${fuzz_targets[$i]}".log) runs, no crash"
  else
    echo "${fuzz_targets[$i]}: CRASH, see build/fuzz/${fuzz_targets[$i]}.log" >&2
    tail -n 40 build/fuzz/"${fuzz_targets[$i]}".log >&2
    failed=1
  fi
done
exit "$failed"
