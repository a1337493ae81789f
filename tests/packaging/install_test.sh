#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR PROGRAM...
# Runs `cmake --install` of BUILD_DIR into a temporary DESTDIR with prefix /usr
# (as the .deb does) and checks that every file of the install layout is
# there, the desktop entries and MIME types are valid, and each PROGRAM
# answers --version from the installed bin/.
set -uo pipefail
build=$1 src=$2
shift 2
programs=("$@")

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { [ -e "$root/usr/$1" ] || fail "missing /usr/$1"; }

if ! DESTDIR="$root" cmake --install "$build" --prefix /usr > "$root.log" 2>&1; then
  cat "$root.log"; rm -f "$root.log"
  echo "FAIL: cmake --install"; exit 1
fi
rm -f "$root.log"

for p in "${programs[@]}"; do need "bin/$p"; done
for page in kerrow kerrowr4 krwtool; do
  need "share/man/man1/$page.1.gz"
  gzip -t "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null || fail "$page.1.gz is not gzip"
done
need share/applications/kerrow.desktop
need share/applications/kerrowr4.desktop
need share/mime/packages/kerrow.xml
need share/metainfo/org.kerrow.kerrow.metainfo.xml
for icon in apps/kerrow apps/kerrowr4 mimetypes/application-x-kerrow-board mimetypes/application-x-kerrow-brd; do
  need "share/icons/hicolor/scalable/$icon.svg"
  for size in 16 32 48 64 128 256; do
    need "share/icons/hicolor/${size}x$size/$icon.png"
  done
done
need share/doc/kerrow/README.md
need share/doc/kerrow/LICENSE
need share/doc/kerrow/copyright
grep -q '^License: Expat$' "$root/usr/share/doc/kerrow/copyright" 2>/dev/null \
  || fail "the copyright file names no MIT (Expat) licence"
# Every picture the installed README shows lies beside it.
for picture in $(grep -o '([^)]*\.png)' "$src/README.md" | tr -d '()' | sort -u); do
  need "share/doc/kerrow/$picture"
done

# Desktop entries: valid, open their own board type, name an installed icon.
grep -q '^MimeType=application/x-kerrow-board;$' "$root/usr/share/applications/kerrow.desktop" \
  || fail "kerrow.desktop does not take application/x-kerrow-board"
grep -q '^MimeType=application/x-kerrow-brd;$' "$root/usr/share/applications/kerrowr4.desktop" \
  || fail "kerrowr4.desktop does not take application/x-kerrow-brd"
grep -q '^Exec=kerrow %f$' "$root/usr/share/applications/kerrow.desktop" || fail "kerrow.desktop Exec"
grep -q '^Exec=kerrowr4 %f$' "$root/usr/share/applications/kerrowr4.desktop" || fail "kerrowr4.desktop Exec"
if command -v desktop-file-validate > /dev/null; then
  for d in kerrow kerrowr4; do
    out=$(desktop-file-validate "$root/usr/share/applications/$d.desktop" 2>&1 | grep -v 'hint:')
    [ -z "$out" ] || fail "desktop-file-validate $d.desktop: $out"
  done
fi

# MIME: the database built from our XML maps the globs to our types.
if command -v update-mime-database > /dev/null; then
  if update-mime-database "$root/usr/share/mime" > /dev/null 2>&1; then
    grep -q 'application/x-kerrow-board:\*\.krw' "$root/usr/share/mime/globs2" || fail "*.krw not in globs2"
    grep -q 'application/x-kerrow-brd:\*\.brd' "$root/usr/share/mime/globs2" || fail "*.brd not in globs2"
  else
    fail "update-mime-database rejects kerrow.xml"
  fi
fi

# AppStream: the installed metadata, desktop entries and icons fit together.
if command -v appstreamcli > /dev/null; then
  out=$(appstreamcli validate-tree --no-net "$root/usr" 2>&1) \
    || fail "appstreamcli validate-tree: $out"
fi

# The installed programs start from the temporary root and tell their version.
version=$(sed -n 's/^project(Kerrow VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
for p in "${programs[@]}"; do
  [ -x "$root/usr/bin/$p" ] || continue
  out=$(timeout 30 "$root/usr/bin/$p" --version 2>&1)
  status=$?
  [ $status -eq 0 ] || fail "$p --version exited $status: $out"
  case "$out" in
    *"$version"*) ;;
    *) fail "$p --version printed '$out', expected the version $version" ;;
  esac
  out=$(timeout 30 "$root/usr/bin/$p" --help 2>&1) || fail "$p --help exited $?"
  [ -n "$out" ] || fail "$p --help printed nothing"
done

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install layout OK: ${programs[*]} from $root/usr/bin"
