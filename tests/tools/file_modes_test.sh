#!/usr/bin/env bash
# What the data-folder tool makes holds the shop's private data: the data folder, its work
# folder and the folder of drive C 0770, rovena.sqlite and rovena.ini 0660, the engine settings
# 0600; nothing for others, whatever the umask of the one who runs it.
#   file_modes_test.sh path/to/rovena-datafolder
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share"
umask 022
failures=0
expect_mode() {
  local want="$1" path="$2" got
  got="$(stat -c %a "$path" 2>/dev/null || echo missing)"
  if [ "$got" != "$want" ]; then
    echo "FAIL: $path is $got, expected $want"
    failures=$((failures + 1))
  fi
}

# A new data folder of its own.
"$tool" --new "Proefwinkel" "$work/winkel/data" >/dev/null 2>&1
expect_mode 770 "$work/winkel/data"
expect_mode 770 "$work/winkel/data/TempUpd"
expect_mode 660 "$work/winkel/data/rovena.sqlite"
expect_mode 660 "$work/winkel/data/rovena.ini"
expect_mode 600 "$XDG_CONFIG_HOME/orvicon/rovena/engine.ini"
drive_c="$XDG_DATA_HOME/orvicon/rovena/C"
expect_mode 770 "$drive_c"
rmdir "$drive_c" 2>/dev/null || true # the demo shop makes it again

# The demo shop in the default data folder of the alias.
"$tool" --demo-if-missing >/dev/null 2>&1
demo="$XDG_DATA_HOME/orvicon/rovena/data"
expect_mode 770 "$demo"
expect_mode 660 "$demo/rovena.sqlite"
expect_mode 660 "$demo/rovena.ini"
expect_mode 770 "$drive_c"
expect_mode 600 "$XDG_CONFIG_HOME/orvicon/rovena/engine.ini"

# Nothing the tool left behind is open to others.
open_to_others="$(find "$work/winkel" "$demo" "$drive_c" "$XDG_CONFIG_HOME/orvicon" -perm /007 -print)"
if [ -n "$open_to_others" ]; then
  echo "FAIL: open to others:"
  echo "$open_to_others"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "all modes as expected"
exit "$failures"
