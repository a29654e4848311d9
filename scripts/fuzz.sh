#!/usr/bin/env bash
# Fuzzes the project-file reader and writer together for SECONDS seconds (default 60) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, starting from the seed corpus in
# fuzz/corpus. One worker; new inputs go to build-fuzz/corpus, findings to build-fuzz/findings.
#   scripts/fuzz.sh [SECONDS] [extra libFuzzer options, e.g. -runs=1000000]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi
CCACHE_BASEDIR=$PWD cmake -S . -B build-fuzz -G Ninja -DQV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
cmake --build build-fuzz --target fuzz_projectfile -j"$(nproc)"
mkdir -p build-fuzz/corpus build-fuzz/findings
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
exec build-fuzz/bin/fuzz_projectfile build-fuzz/corpus fuzz/corpus -max_total_time="$seconds" \
  -max_len=65536 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ "$@"
