#!/usr/bin/env bash
# Installs, builds and starts QV2000 on the databases laid out in build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/bin/QV2000 "$@"
