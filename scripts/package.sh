#!/usr/bin/env bash
# Builds the Debian package of the program with CPack: build/package/qv2000_<version>_amd64.deb.
# It reuses the build folder of scripts/build.sh (configured here when there is none) and builds
# only what the package holds. Install it with: apt-get install ./build/package/qv2000_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j"$(nproc)" --target QV2000 QVAutoUpdate qvappdata
rm -f build/package/qv2000_*.deb
cpack --config build/CPackConfig.cmake -B build/package >/dev/null
ls build/package/qv2000_*.deb
