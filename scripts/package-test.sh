#!/usr/bin/env bash
# The Debian package, end to end: builds it from the release build with CPack, checks it
# with lintian (an error fails), installs it into this machine with apt, starts the installed
# program as a packager would check it, and removes the package again.
#
# Installing changes the machine, so that part runs only as root or with password-less sudo
# (CI runs as root on a throwaway machine), and never replaces a tesselmo package that the
# machine already has; otherwise it is skipped with a message saying why.
set -euo pipefail
cd "$(dirname "$0")/.."

rm -rf build/release/package
cmake --workflow --preset deb
debs=(build/release/package/tesselmo_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package test: expected one package, found: ${debs[*]}" >&2
  exit 1
fi
deb="./${debs[0]}"  # apt takes a path, not a package name, only when it has a slash
echo "== package: $deb"
dpkg-deb --info "$deb"

echo "== lintian"
lintian --fail-on error --display-info "$deb"

if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n env DEBIAN_FRONTEND=noninteractive)
else
  echo "package test: SKIPPED installing: it needs root or password-less sudo (the package was built and passed lintian)"
  exit 0
fi

# One run at a time on a machine: another run's removal must not pull the package away
# from under this one.
exec 9>"${TMPDIR:-/tmp}/tesselmo-package-test.lock"
flock 9

if dpkg-query -W -f='${Status}' tesselmo 2>/dev/null | grep -q 'install ok installed'; then
  echo "package test: SKIPPED installing: this machine already has a tesselmo package, which the test leaves alone"
  exit 0
fi

apt_get=("${as_root[@]}" apt-get -q -y -o DPkg::Lock::Timeout=300)
installed=0
elsewhere=$(mktemp -d)
cleanup() {
  rm -rf "$elsewhere"
  if [ "$installed" -eq 1 ]; then
    "${apt_get[@]}" purge tesselmo >/dev/null || echo "package test: could not remove the package again" >&2
  fi
}
trap cleanup EXIT

echo "== apt-get install $deb"
installed=1
"${apt_get[@]}" install "$deb"

version=$(dpkg-query -W -f='${Version}' tesselmo)
expected_version=$(dpkg-deb --field "$deb" Version)
if [ "$version" != "$expected_version" ]; then
  echo "package test: installed version $version, the package holds $expected_version" >&2
  exit 1
fi

# What the desktop reads lies where it looks, under /usr/share.
for pattern in '^/usr/share/applications/[^/]*\.desktop$' '^/usr/share/metainfo/[^/]*\.metainfo\.xml$' \
               '^/usr/share/icons/hicolor/scalable/apps/[^/]*\.svg$'; do
  if ! dpkg-query -L tesselmo | grep -q "$pattern"; then
    echo "package test: the package installs nothing that matches $pattern" >&2
    exit 1
  fi
done

# The program as the desktop starts it, through the command on the PATH, from an unrelated
# folder, on a virtual display with the platform plugin the package depends on.
program=$(command -v tesselmo || true)
if [ "$program" != /usr/bin/tesselmo ]; then
  echo "package test: the command tesselmo is '$program', not the installed /usr/bin/tesselmo" >&2
  exit 1
fi
if command -v Xvfb >/dev/null; then
  screen=$PWD/scripts/virtual-screen.sh
  listed=$(cd "$elsewhere" && TESSELMO_SELFTEST=list-languages "$screen" "$program" | sort)
else
  listed=$(cd "$elsewhere" && TESSELMO_SELFTEST=list-languages QT_QPA_PLATFORM=offscreen "$program" | sort)
fi
shipped=$(for f in languages/*.ini; do basename "$f" .ini; done | sort)
if [ "$listed" != "$shipped" ]; then
  printf 'package test: the installed program lists the languages\n%s\nexpected\n%s\n' "$listed" "$shipped" >&2
  exit 1
fi
echo "== the installed program lists the shipped languages: $(echo "$listed" | tr "\n" " ")"

echo "== apt-get purge tesselmo"
"${apt_get[@]}" purge tesselmo
installed=0
if dpkg-query -W -f='${Status}' tesselmo 2>/dev/null | grep -q ' installed'; then
  echo "package test: the package is still installed after its removal" >&2
  exit 1
fi
if [ -e /usr/lib/tesselmo ] || [ -e /usr/bin/tesselmo ]; then
  echo "package test: files of the package are left after its removal" >&2
  exit 1
fi
echo "package test: passed"
