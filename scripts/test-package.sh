#!/usr/bin/env bash
# Builds the Debian package and checks it without installing it: unpacked with dpkg -x into a
# scratch folder, the program there prints its version and reads the sample project (the first
# start makes the user's AppPath from the package's templates, here in a scratch home).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(scripts/package.sh | tail -n 1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
if grep -q -- '-dev\b' <<<"$depends"; then
  echo "test-package: a development package among the dependencies: $depends" >&2
  exit 1
fi
dpkg -x "$deb" "$scratch/root"
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
program="$scratch/root/usr/bin/QV2000"
"$program" --version
"$program" --check "$scratch/root/usr/share/qv2000/samples/expansion.qv2"
for db in guar.db fldcodes.db global.db; do
  test -f "$XDG_DATA_HOME/QV2000/$db" || { echo "test-package: $db was not made" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/root/usr/share/applications/qv2000.desktop"
fi
echo "test-package: $(basename "$deb") unpacks, starts and reads the sample project"
