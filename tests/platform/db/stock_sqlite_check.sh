#!/usr/bin/env bash
# The demo shop's data file opens in the stock sqlite3 tool: integrity check, a dump and a count
# of every table, with nothing in the schema that only this program provides.
# Usage: stock_sqlite_check.sh path/to/rovena-datafolder
set -euo pipefail
TOOL="$1"
WORK="$(mktemp -d /tmp/rovena-stock.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
QT_QPA_PLATFORM=offscreen "$TOOL" --demo-if-missing >/dev/null
FILE="$(find "$WORK" -name rovena.sqlite | head -n 1)"
[ -n "$FILE" ] || { echo "no rovena.sqlite made" >&2; exit 1; }

fail() { echo "stock sqlite3: $*" >&2; exit 1; }
# Every call must run without an error message: sqlite3 exits 0 on some of them.
run() { local out; out="$(sqlite3 -bail "$FILE" "$@" 2>&1)" || fail "$* -> $out"; ! grep -qi 'error\|no such' <<<"$out" || fail "$* -> $out"; printf '%s' "$out"; }

[ "$(run 'PRAGMA integrity_check')" = "ok" ] || fail "integrity_check is not ok"
run .dump >"$WORK/dump.sql"
grep -q 'CREATE TABLE' "$WORK/dump.sql" || fail ".dump holds no table"
tables="$(run "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")"
[ -n "$tables" ] || fail "no tables"
while IFS= read -r t; do
  run "SELECT count(*) FROM \"${t//\"/\"\"}\"" >/dev/null
done <<<"$tables"
# The dump loads again in the stock tool, and a case-blind index still serves a write made there.
sqlite3 -bail "$WORK/copy.sqlite" <"$WORK/dump.sql" || fail "the dump does not load"
[ "$(sqlite3 "$WORK/copy.sqlite" 'PRAGMA integrity_check')" = "ok" ] || fail "the loaded dump is not ok"
sqlite3 -bail "$WORK/copy.sqlite" "INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (99999, 'Émile Brûlé')" ||
  fail "a write in the stock tool fails"
[ "$(sqlite3 "$WORK/copy.sqlite" "SELECT count(*) FROM \"PERSONL\" WHERE \"__fold_Naam\" = 'emile brule'")" = "1" ] ||
  fail "a name written in the stock tool is not folded"
echo "stock sqlite3: $(wc -l <<<"$tables") tables checked"
