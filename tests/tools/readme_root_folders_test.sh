#!/usr/bin/env bash
# The folders the README says the demo shop puts in the root folder (the data folder's parent) are
# there once the data-folder tool has made the demo shop.
#   readme_root_folders_test.sh path/to/README.md path/to/rovena-datafolder
set -euo pipefail
readme="$1"
tool="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share"
"$tool" --demo-if-missing >/dev/null 2>&1
root="$XDG_DATA_HOME/orvicon/rovena"

sentence="$(tr '\n' ' ' <"$readme" | sed -n 's/.*Its parent is the root folder\([^;.]*\)[;.].*/\1/p')"
mapfile -t folders < <(grep -o '`[^`]*`' <<<"$sentence" | tr -d '`')
if [ "${#folders[@]}" -eq 0 ]; then
  echo "FAIL: the README names no folder of the root folder"
  exit 1
fi
failures=0
for folder in "${folders[@]}"; do
  if [ ! -d "$root/$folder" ]; then
    echo "FAIL: the README names $folder in the root folder, which the demo shop does not have"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "the root folder holds what the README says: ${folders[*]}"
exit "$failures"
