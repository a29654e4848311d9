#!/usr/bin/env bash
# Builds everything a second time with AddressSanitizer and UndefinedBehaviorSanitizer (GCC,
# -O1 -g1, own folder build-asan) and runs the whole test suite once under them, the seed corpus
# of the project-file fuzz target included (test fuzz_corpus). Any sanitizer report fails the run.
# Leak checking is off here: Qt's font, fontconfig and plugin caches live until exit by design and
# would drown real reports; leaks of the reader and writer are checked by the fuzzer (fuzz/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$PWD/build-asan" -j2 --output-on-failure --timeout 900
