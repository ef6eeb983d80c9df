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
# Two members of the shop's group: what the tool makes as one of them (under the usual umask) the
# other can write: the folders of letters, catalogues and exports and the files in them. The
# engine settings stay the maker's own. Needs root for the throw-away users; skipped otherwise.
if [ "$(id -u)" -eq 0 ]; then
  tag="rvt$$"
  groupadd "$tag"
  useradd -M -N -g "$tag" -s /bin/sh "${tag}a"
  useradd -M -N -g "$tag" -s /bin/sh "${tag}b"
  trap 'userdel "${tag}a" 2>/dev/null; userdel "${tag}b" 2>/dev/null; groupdel "$tag" 2>/dev/null; rm -rf "$work"' EXIT
  shop="$work/gedeeld"
  mkdir -p "$shop/home"
  chmod 0711 "$work"
  chown -R "${tag}a:$tag" "$shop"
  chmod 2770 "$shop"
  runuser -u "${tag}a" -- env HOME="$shop/home" XDG_CONFIG_HOME="$shop/home/config" XDG_DATA_HOME="$shop/share" \
    sh -c "umask 022; '$tool' --new Proefwinkel '$shop/winkel/data' >/dev/null 2>&1"
  runuser -u "${tag}a" -- env HOME="$shop/home" XDG_CONFIG_HOME="$shop/home/config" XDG_DATA_HOME="$shop/share" \
    sh -c "umask 022; '$tool' --demo-if-missing >/dev/null 2>&1"
  demo="$shop/share/orvicon/rovena/data"
  root="$(dirname "$demo")"
  as_other() { runuser -u "${tag}b" -- sh -c "$1" 2>/dev/null; }
  for folder in "$root/Brieven" "$root/Brieven/EXPORT" "$root/catalogi/onderdelen" "$root/catalogi/tweewielers" \
                "$root/KOBS/Export" "$demo" "$demo/TempUpd" "$shop/winkel/data"; do
    if ! as_other "touch '$folder/door-de-ander' && rm '$folder/door-de-ander'"; then
      echo "FAIL: the other member of the group cannot write in $folder ($(stat -c %a "$folder" 2>/dev/null || echo missing))"
      failures=$((failures + 1))
    fi
  done
  for file in "$root/Brieven/Brief1.DOC" "$root/catalogi/onderdelen/Juncker.txt" "$root/catalogi/onderdelen/Juncker.ini" \
              "$root/catalogi/tweewielers/Batavus2027.vld" "$root/KOBS/Export/Artikelen.txt" "$demo/rovena.ini" \
              "$demo/rovena.sqlite"; do
    if ! as_other "test -r '$file' && test -w '$file'"; then
      echo "FAIL: the other member of the group cannot read and write $file ($(stat -c %a "$file" 2>/dev/null || echo missing))"
      failures=$((failures + 1))
    fi
  done
  expect_mode 600 "$shop/home/config/orvicon/rovena/engine.ini"
  if as_other "cat '$shop/home/config/orvicon/rovena/engine.ini'" >/dev/null; then
    echo "FAIL: the other member of the group reads the engine settings"
    failures=$((failures + 1))
  fi
else
  echo "two users in one group: skipped (needs root)"
fi
[ "$failures" -eq 0 ] && echo "all modes as expected"
exit "$failures"
