#!/usr/bin/env bash
# kestrune-cli needs Qt Core alone: its own list of libraries (readelf reads a
# program of any architecture) names Qt Core and no Qt Gui or Widgets. A program
# that cannot be read fails, rather than passing with an empty list.
#   links_check.sh <readelf> <program>
set -euo pipefail
needed=$("$1" -d "$2" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
if ! grep -q '^libQt6Core\.so' <<<"$needed"; then
  echo "FAIL: $2 does not name libQt6Core among its libraries: ${needed:-none}"
  exit 1
fi
if grep -E '^libQt6(Gui|Widgets)\.so' <<<"$needed"; then
  echo "FAIL: $2 links a widget library"
  exit 1
fi
echo "ok: $2 needs $(tr '\n' ' ' <<<"$needed")"
