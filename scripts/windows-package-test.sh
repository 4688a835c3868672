#!/usr/bin/env bash
# The Windows packages as a user meets them, under Wine, each in a fresh prefix whose only
# drive is its own C: (the drive Wine maps to this machine's root is taken away, so nothing
# outside the prefix can be found):
#   - the portable zip, unpacked into an empty folder, lists every shipped language;
#   - the installer, run silently (/S), installs into Program Files with a Start menu entry
#     and an entry among the installed programs; the installed program lists every shipped
#     language; the silent uninstall leaves no file and no entry behind.
# Run after the windows workflow has made the packages: scripts/windows-package-test.sh [folder of them]
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
packages=${1:-build/windows/package}

fail() {
  echo "windows package test: $*" >&2
  exit 1
}

one_file() {
  local found=("$@")
  if [ ${#found[@]} -ne 1 ] || [ ! -f "${found[0]}" ]; then
    fail "expected one file, found: ${found[*]}"
  fi
  echo "${found[0]}"
}
zip=$(one_file "$packages"/tesselmo-*-win64.zip)
setup=$(one_file "$packages"/tesselmo-*-win64-setup.exe)
version=$(basename "$zip" -win64.zip)
version=${version#tesselmo-}
shipped=$(for f in languages/*.ini; do basename "$f" .ini; done | LC_ALL=C sort)

wine=$(command -v wine64 || true)
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi
[ -n "$wine" ] || fail "no wine64 found (scripts/setup.sh test installs it)"
wineserver=$(command -v wineserver || true)
if [ -z "$wineserver" ] && [ -x /usr/lib/wine/wineserver64 ]; then wineserver=/usr/lib/wine/wineserver64; fi
[ -n "$wineserver" ] || fail "no wineserver found (scripts/setup.sh test installs it)"

work=$(mktemp -d)
prefixes=()
cleanup() {
  for p in "${prefixes[@]}"; do WINEPREFIX=$p "$wineserver" -k 2>/dev/null || true; done
  rm -rf "$work"
}
[ -n "${KEEP:-}" ] || trap cleanup EXIT

# wine PREFIX PROGRAM [ARGS...]: as a user's double click would, with Wine kept quiet; it
# returns once every process of the prefix has ended.
in_wine() (
  prefix=$1
  shift
  rc=0
  # From C:\ itself, as the drive that held this folder is gone.
  cd "$prefix/drive_c"
  env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64 \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    "$wine" "$@" || rc=$?
  WINEPREFIX=$prefix "$wineserver" -w
  exit $rc
)

fresh_prefix() {
  local prefix=$work/$1
  prefixes+=("$prefix")
  in_wine "$prefix" wineboot --init >/dev/null 2>&1
  rm -f "$prefix/dosdevices/z:"
  [ -d "$prefix/drive_c/windows" ] || fail "Wine made no prefix in $prefix"
  echo "$prefix"
}

# The languages the program at C:-path $2 of prefix $1 lists, against those shipped.
check_languages() {
  local listed
  listed=$(TESSELMO_SELFTEST=list-languages in_wine "$1" "$2" | tr -d '\r' | LC_ALL=C sort) ||
    fail "$2 failed in its prefix"
  if [ "$listed" != "$shipped" ]; then
    printf 'windows package test: %s lists the languages\n%s\nexpected\n%s\n' "$2" "$listed" "$shipped" >&2
    exit 1
  fi
  echo "== $2 lists the shipped languages: $(echo "$listed" | tr '\n' ' ')"
}

echo "== the portable zip: $zip"
prefix=$(fresh_prefix zip)
mkdir "$prefix/drive_c/unpacked"
(cd "$prefix/drive_c/unpacked" && cmake -E tar xf "$top/$zip")
folders=("$prefix"/drive_c/unpacked/*)
if [ ${#folders[@]} -ne 1 ] || [ ! -d "${folders[0]}" ]; then
  fail "the zip does not hold exactly one folder: ${folders[*]}"
fi
folder=$(basename "${folders[0]}")
for f in tesselmo.exe LICENSE platforms/qwindows.dll $(cd languages && ls ./*.ini); do
  [ -f "${folders[0]}/$f" ] || fail "the zip's folder lacks $f"
done
check_languages "$prefix" "C:\\unpacked\\$folder\\tesselmo.exe"

echo "== the installer: $setup"
prefix=$(fresh_prefix setup)
snapshot() {
  (cd "$prefix/drive_c" && find . -path ./windows -prune -o -path ./users -prune -o -print | LC_ALL=C sort)
}
before=$(snapshot)
cp "$setup" "$prefix/drive_c/setup.exe"
in_wine "$prefix" 'C:\setup.exe' /S || fail "the silent install failed"
rm "$prefix/drive_c/setup.exe"

installed="$prefix/drive_c/Program Files/Tesselmo"
[ -f "$installed/tesselmo.exe" ] || fail "nothing installed into C:\\Program Files\\Tesselmo"
[ -f "$installed/Uninstall.exe" ] || fail "no uninstaller in C:\\Program Files\\Tesselmo"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tesselmo"
[ -f "$menu/Tesselmo.lnk" ] || fail "no Start menu entry Tesselmo"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tesselmo'
entry=$(in_wine "$prefix" reg query "$key" | tr -d '\r') || fail "no entry among the installed programs ($key)"
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry"; }
[ "$(value DisplayName)" = "Tesselmo" ] || fail "the installed programs list shows '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "the installed programs list shows version '$(value DisplayVersion)', not $version"
[ "$(value DisplayIcon)" = 'C:\Program Files\Tesselmo\tesselmo.exe' ] ||
  fail "the installed programs list takes its icon from '$(value DisplayIcon)'"
uninstall=$(value UninstallString)
uninstall=${uninstall#\"}
uninstall=${uninstall%\"}
[ "$uninstall" = 'C:\Program Files\Tesselmo\Uninstall.exe' ] || fail "the uninstaller is registered as '$uninstall'"
echo "== installed: C:\\Program Files\\Tesselmo, Start menu entry, installed programs list: $(value DisplayName) $(value DisplayVersion)"

check_languages "$prefix" 'C:\Program Files\Tesselmo\tesselmo.exe'

in_wine "$prefix" "$uninstall" /S || fail "the silent uninstall failed"
after=$(snapshot)
if [ "$before" != "$after" ]; then
  fail "after the uninstall C: differs from before the install:
$(diff <(echo "$before") <(echo "$after"))"
fi
for k in "$key" 'HKLM\Software\Tesselmo' 'HKCU\Software\Tesselmo'; do
  if in_wine "$prefix" reg query "$k" >/dev/null 2>&1; then
    fail "the uninstall left the registry key $k"
  fi
done
echo "windows package test: passed"
