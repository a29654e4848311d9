#!/usr/bin/env bash
# Installs, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build -j"$(nproc)" --output-on-failure -LE postgres
# The shared lists on a real PostgreSQL server: pg_virtualenv starts a throwaway cluster, sets
# PGHOST, PGPORT, PGUSER, PGPASSWORD and PGDATABASE for the tests, and removes it afterwards.
# Without it the tests skip and say why.
if command -v pg_virtualenv >/dev/null; then
  pg_virtualenv -- ctest --test-dir build --output-on-failure -L postgres
else
  ctest --test-dir build --output-on-failure -L postgres
fi
