#!/usr/bin/env bash
# metainfo_test.sh SOURCE_DIR
# The AppStream metadata validates offline with no error or warning, names
# the release the build makes, launches desktop entries that exist and
# offers exactly the board types of the MIME definitions.
set -uo pipefail
src=$1
metainfo=$src/packaging/org.kerrow.kerrow.metainfo.xml
if ! command -v appstreamcli > /dev/null; then
  echo "appstreamcli is not installed (bash scripts/setup installs it)"
  exit 77
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
status=$?
echo "$out"
[ $status -eq 0 ] || fail "appstreamcli validate exited $status"
if grep -qE '^(E|W):' <<< "$out"; then fail "appstreamcli reports errors or warnings"; fi

# The project is published under the MIT licence; the metadata itself is CC0.
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "project_license is not MIT"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" || fail "metadata_license is not CC0-1.0"
grep -q '^MIT License$' "$src/LICENSE" && grep -q '^Copyright (c) 2026 The Kerrow developers$' "$src/LICENSE" \
  || fail "LICENSE is not the MIT licence of The Kerrow developers"

version=$(sed -n 's/^project(Kerrow VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
grep -q "<release version=\"$version\"" "$metainfo" \
  || fail "no release entry for version $version (CMakeLists.txt)"

launchables=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
[ "$(echo "$launchables" | sort)" = "$(printf 'kerrow.desktop\nkerrowr4.desktop')" ] \
  || fail "launchables are '$launchables', expected both viewers' desktop entries"
for d in $launchables; do [ -f "$src/packaging/$d" ] || fail "launchable $d is not in packaging/"; done

offered=$(sed -n 's/.*<mediatype>\(.*\)<\/mediatype>.*/\1/p' "$metainfo" | sort)
defined=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$src/packaging/kerrow-mime.xml" | sort)
[ -n "$defined" ] && [ "$offered" = "$defined" ] \
  || fail "media types '$offered' differ from the MIME definitions '$defined'"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "metainfo OK"
