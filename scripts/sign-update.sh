#!/usr/bin/env bash
# Publishes a release of the update package: writes PACKAGE.manifest (product, file name,
# version, SHA-256 of the package, expiry date) and PACKAGE.manifest.sig (the raw Ed25519
# signature of the manifest made with the publisher's private key) beside the package.
# Upload all three files to the folder /QV2000/ of the support server.
#
# Usage: scripts/sign-update.sh PRIVATE_KEY.pem PACKAGE VERSION EXPIRES
#   VERSION  dot-separated whole numbers, newer than every release before it (e.g. 1.2.0)
#   EXPIRES  the last day (UTC) the manifest is accepted, YYYY-MM-DD
set -euo pipefail

fail() { echo "sign-update: $*" >&2; exit 1; }
[ $# -eq 4 ] || fail "usage: $0 PRIVATE_KEY.pem PACKAGE VERSION EXPIRES(YYYY-MM-DD)"
key=$1 package=$2 version=$3 expires=$4

[ -f "$key" ] || fail "no private key file: $key"
[ -f "$package" ] || fail "no package file: $package"
[[ $version =~ ^[0-9]{1,9}(\.[0-9]{1,9})*$ ]] || fail "the version must be like 1.2.0: $version"
[[ $expires =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && [ "$(date -u -d "$expires" +%F 2>/dev/null)" = "$expires" ] \
  || fail "the expiry date must be a date like 2027-03-31: $expires"
[ "$expires" \> "$(date -u +%F)" ] || [ "$expires" = "$(date -u +%F)" ] || fail "the expiry date $expires is past"
name=$(basename -- "$package")
[[ $name =~ ^[^[:cntrl:]\\]+$ ]] || fail "the package's file name holds a control character or a backslash"

hash=$(sha256sum < "$package" | cut -d' ' -f1)
manifest=$package.manifest
tmp=$(mktemp "$manifest.XXXXXX")
trap 'rm -f "$tmp" "$tmp.sig" "$tmp.pub"' EXIT
printf 'product=QV2000\nfile=%s\nversion=%s\nsha256=%s\nexpires=%s\n' "$name" "$version" "$hash" "$expires" > "$tmp"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$tmp" -out "$tmp.sig"
# The signature is checked once more with the key's public half before anything is published.
openssl pkey -in "$key" -pubout -out "$tmp.pub"
openssl pkeyutl -verify -rawin -pubin -inkey "$tmp.pub" -in "$tmp" -sigfile "$tmp.sig" > /dev/null
chmod 644 "$tmp" "$tmp.sig"
mv "$tmp" "$manifest"
mv "$tmp.sig" "$manifest.sig"
echo "Signed $name version $version (expires $expires)."
echo "Upload to /QV2000/ on the support server: $package, $manifest, $manifest.sig"
