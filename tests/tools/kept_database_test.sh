#!/usr/bin/env bash
# A data folder whose database is gone while TempUpd still holds one (a restore stopped by an
# older program, a database moved by hand) never gets a new shop from the data-folder tool: it
# refuses, names the kept database, and leaves both folders as they were.
#   kept_database_test.sh path/to/rovena-datafolder
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share"
failures=0
check() {
  local what="$1" rc="$2" out="$3" folder="$4"
  if [ "$rc" -ne 1 ] || ! grep -q "rovena.sqlite ontbreekt" <<<"$out"; then
    echo "FAIL: $what: exit $rc: $out"
    failures=$((failures + 1))
  fi
  if [ -e "$folder/rovena.sqlite" ] || [ ! -s "$folder/TempUpd/rovena.sqlite" ]; then
    echo "FAIL: $what: a new database was made, or the kept one went"
    failures=$((failures + 1))
  fi
}

"$tool" --new "Proefwinkel" "$work/winkel/data" >/dev/null 2>&1
mv "$work/winkel/data/rovena.sqlite" "$work/winkel/data/TempUpd/rovena.sqlite"
rc=0; out="$("$tool" --new "Proefwinkel" "$work/winkel/data" 2>&1)" || rc=$?
check "--new" "$rc" "$out" "$work/winkel/data"

"$tool" --demo-if-missing >/dev/null 2>&1
demo="$XDG_DATA_HOME/orvicon/rovena/data"
mv "$demo/rovena.sqlite" "$demo/TempUpd/rovena.sqlite"
rc=0; out="$("$tool" --demo-if-missing 2>&1)" || rc=$?
check "--demo-if-missing" "$rc" "$out" "$demo"

[ "$failures" -eq 0 ] && echo "the kept database stays, no new shop"
exit "$failures"
