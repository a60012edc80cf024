#!/usr/bin/env bash
# The Japanese texts of the window cover every English text in the code: lupdate run over a
# copy of the Linguist source changes nothing, and no text is left unfinished.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
ts="$root/platform/qt/translations/z1o0_ja.ts"
work="$1"
rm -rf "$work" && mkdir -p "$work"
cp "$ts" "$work/z1o0_ja.ts"
bash "$root/scripts/update-translations" "$work/z1o0_ja.ts"
if ! diff -u "$ts" "$work/z1o0_ja.ts"; then
    echo "FAIL: the texts in the code differ from $ts: run scripts/update-translations and translate" >&2
    exit 1
fi
if grep -n 'type="unfinished"' "$ts"; then
    echo "FAIL: texts without their Japanese in $ts" >&2
    exit 1
fi
echo "translations current"
