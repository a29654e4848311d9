#!/usr/bin/env bash
# Fuzzes the project-file reader and writer together for SECONDS seconds (default 60) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, starting from the seed corpus in
# fuzz/corpus. One worker; new inputs go to build-fuzz/corpus, findings to build-fuzz/findings.
#   scripts/fuzz.sh [SECONDS] [extra libFuzzer options, e.g. -runs=1000000]
# QV_FUZZ_SANITIZERS=undefined fuzzes several times faster without AddressSanitizer (build-fuzz-fast);
# replay what it found under the default sanitizers afterwards, leaks included:
#   scripts/fuzz.sh 0 -runs=0 build-fuzz-fast/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi
sanitizers=${QV_FUZZ_SANITIZERS:-address,undefined}
build=build-fuzz
[ "$sanitizers" = "address,undefined" ] || build=build-fuzz-fast
CCACHE_BASEDIR=$PWD cmake -S . -B "$build" -G Ninja -DQV_FUZZ=ON -DQV_FUZZ_SANITIZERS="$sanitizers" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
cmake --build "$build" --target fuzz_projectfile -j"$(nproc)"
mkdir -p "$build/corpus" "$build/findings"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
exec "$build/bin/fuzz_projectfile" "$build/corpus" fuzz/corpus -max_total_time="$seconds" \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/" "$@"
