#!/usr/bin/env bash
# Renders printed pages of the sample project into docs/ (80 dpi PNG): prints every form into one
# PDF with the batch print command, finds each wanted sheet by the form number and page label at
# its top, and renders that sheet with pdftoppm.
# Usage: scripts/form-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/bin"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin/QV2000" --app-path "$bin" --print samples/expansion.qv2 --forms all --pdf "$tmp/all.pdf"
sheets="$(pdfinfo "$tmp/all.pdf" | awk '/^Pages:/ {print $2}')"

# docs file, form number, page label: the first sheet whose top line shows both.
shots=(
  "form-partA-1|6150-1|Page 1 of 11"
  "form-partA-5|6150-1|Page 5 of 11"
  "form-lenders-agreement-1|6150-4|Page 1 of 7"
  "form-summary-1|PS|Page 1 of 6"
  "form-coi|6150-7|Page 1 of 1"
)
for shot in "${shots[@]}"; do
  IFS='|' read -r name form label <<<"$shot"
  found=""
  for ((s = 1; s <= sheets; s++)); do
    top="$(pdftotext -f "$s" -l "$s" -layout "$tmp/all.pdf" - | sed -n 1p)"
    if [[ "$top" == *"Form AGCY $form "* && "$top" == *"$label" ]]; then
      found="$s"
      break
    fi
  done
  [[ -n "$found" ]] || { echo "no sheet of form $form, $label" >&2; exit 1; }
  pdftoppm -f "$found" -l "$found" -r 80 -png -singlefile "$tmp/all.pdf" "docs/$name"
  echo "docs/$name.png: sheet $found"
done
