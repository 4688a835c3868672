#!/usr/bin/env bash
# The Windows packages as a user meets them, under Wine, each in a fresh prefix whose only
# drive is its own C: (the drive Wine maps to this machine's root is taken away, so nothing
# outside the prefix can be found):
#   - the portable zip, unpacked into an empty folder, lists every shipped language;
#   - the installer carries its own version block, branding line and a DPI-aware manifest;
#     run silently (/S), it installs into Program Files with a Start menu entry and an entry
#     among the installed programs (publisher, size, nothing to modify or repair); the
#     installed program lists every shipped language; the silent uninstall leaves no file and
#     no entry behind.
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
# Its own version block, read from its resources as Explorer's properties show it, and a
# manifest that declares DPI awareness, so a high-DPI screen does not blur it.
version_block=$(python3 - "$setup" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
for key in ("ProductName", "ProductVersion", "FileDescription", "FileVersion", "LegalCopyright", "CompanyName"):
    at = data.find((key + "\0").encode("utf-16-le"))
    if at < 0:
        print(key + "=")
        continue
    at += 2 * (len(key) + 1)
    at += (-at) % 4  # the value starts on a 32-bit boundary
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    print(key + "=" + data[at:end].decode("utf-16-le"))
EOF
)
block() { sed -n "s/^$1=//p" <<<"$version_block"; }
[ "$(block ProductName)" = Tesselmo ] || fail "setup.exe's version block names the product '$(block ProductName)'"
for name in ProductVersion FileVersion; do
  [ "$(block $name)" = "$version" ] || fail "setup.exe's $name is '$(block $name)', not $version"
done
[ -n "$(block FileDescription)" ] || fail "setup.exe's version block has no description"
[ "$(block LegalCopyright)" = "Copyright (c) The Tesselmo developers" ] ||
  fail "setup.exe's copyright reads '$(block LegalCopyright)'"
grep -aq '<dpiAware[^>]*>true</dpiAware>' "$setup" || fail "setup.exe's manifest declares no DPI awareness"
# The line at the foot of every page is the program's own, not the builder's. The installer's
# texts lie in its header, compressed with LZMA after the exe stub: alone (a size first, its top
# bit set) or at the head of one stream with the files (the header's size first).
branding=$(python3 - "$setup" "Tesselmo $version" "Nullsoft Install System" <<'EOF'
import lzma, struct, sys
data = open(sys.argv[1], "rb").read()
mark = b"\xef\xbe\xad\xdeNullsoftInst"
start = next((at for at in range(0, len(data), 512) if data[at + 4:at + 20] == mark), None)
if start is None:
    sys.exit("no installer header found")
header_size = struct.unpack_from("<I", data, start + 20)[0]
block = data[start + 28:]

def unpack(stream, skip):
    props = stream[0]
    lzma1 = {"id": lzma.FILTER_LZMA1, "dict_size": struct.unpack_from("<I", stream, 1)[0],
             "lc": props % 9, "lp": props // 9 % 5, "pb": props // 45}
    out = lzma.LZMADecompressor(lzma.FORMAT_RAW, filters=[lzma1]).decompress(stream[5:], header_size + skip)
    return out[skip:]

size = struct.unpack_from("<I", block)[0]
try:
    header = unpack(block[4:4 + (size & 0x7FFFFFFF)], 0) if size & 0x80000000 else unpack(block, 4)
except lzma.LZMAError:
    header = unpack(block, 4)
for text in sys.argv[2:]:
    print(text + "=" + ("yes" if text.encode("utf-16-le") in header else "no"))
EOF
) || fail "setup.exe's header could not be read"
grep -qxF "Tesselmo $version=yes" <<<"$branding" || fail "setup.exe's pages do not say 'Tesselmo $version'"
grep -qxF "Nullsoft Install System=no" <<<"$branding" || fail "setup.exe's pages carry the builder's branding line"
echo "== setup.exe: $(block FileDescription) $(block ProductVersion), $(block LegalCopyright), DPI aware, branded 'Tesselmo $version'"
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
# The maker as the licence names it, and what Settings reads as numbers: the size (in KiB,
# about what the folder takes) and that there is nothing to modify or repair.
type_of() { sed -n "s/^ *$1 *\(REG_[A-Z_]*\) .*/\1/p" <<<"$entry"; }
[ "$(value Publisher)" = "The Tesselmo developers" ] || fail "the installed programs list names the publisher '$(value Publisher)'"
for name in EstimatedSize NoModify NoRepair; do
  [ "$(type_of $name)" = REG_DWORD ] || fail "$name is '$(type_of $name)', not a REG_DWORD"
done
[ "$(value NoModify)" = 0x1 ] || fail "NoModify is $(value NoModify)"
[ "$(value NoRepair)" = 0x1 ] || fail "NoRepair is $(value NoRepair)"
size_kib=$(($(value EstimatedSize)))
folder_kib=$(du -sk --apparent-size "$installed" | cut -f1)
if [ "$size_kib" -lt $((folder_kib * 9 / 10)) ] || [ "$size_kib" -gt $((folder_kib * 11 / 10 + 64)) ]; then
  fail "EstimatedSize says $size_kib KiB, the installed folder takes $folder_kib KiB"
fi
echo "== installed: C:\\Program Files\\Tesselmo, Start menu entry, installed programs list: $(value DisplayName) $(value DisplayVersion), $(value Publisher), $size_kib KiB"

check_languages "$prefix" 'C:\Program Files\Tesselmo\tesselmo.exe'

in_wine "$prefix" "$uninstall" /S || fail "the silent uninstall failed"
after=$(snapshot)
if [ "$before" != "$after" ]; then
  fail "after the uninstall C: differs from before the install:
$(diff <(echo "$before") <(echo "$after"))"
fi
for k in "$key" 'HKLM\Software\The Tesselmo developers' 'HKCU\Software\The Tesselmo developers'; do
  if in_wine "$prefix" reg query "$k" >/dev/null 2>&1; then
    fail "the uninstall left the registry key $k"
  fi
done
echo "windows package test: passed"
