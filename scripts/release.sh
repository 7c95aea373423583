#!/usr/bin/env bash
# The release: the 32-bit wrax.exe built from the committed tree, with the players' README and
# the licence, in dist/wrax-<version>-win32.zip, and its checksum in dist/SHA256SUMS. The same
# commit gives the same zip, byte for byte, in any folder and on any day.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

commit=$(git rev-parse HEAD)
# The zip's entries are dated by the commit too.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct "$commit")}
tree=build/release
exe=$(scripts/build-release.sh win32 "$tree")
# The version players see in the window and the scripts, "2.02", not the version record's.
version=$(sed -n 's/^WRAX_VERSION_SHOWN:INTERNAL=//p' "$tree/build/win32/CMakeCache.txt")
[ -n "$version" ] || { echo "release: no version in the build's cache" >&2; exit 1; }
# The exe players download has a budget of 300 KiB; the linker map beside it says what grew.
budget=307200
size=$(stat -c %s "$exe")
if [ "$size" -gt "$budget" ]; then
  echo "release: wrax.exe is $size bytes, over its budget of $budget; see $tree/build/win32/shell/wrax.map" >&2
  exit 1
fi

zip=wrax-$version-win32.zip
mkdir -p dist
"$tree/scripts/package.py" "dist/$zip.partial" "$exe" "$tree/README.md" "$tree/LICENSE"
# The maker's lines and the players' README say only what is true: no invented address.
unpacked=$tree/unpacked
mkdir "$unpacked"
(cd "$unpacked" && unzip -q "../../../dist/$zip.partial")
if ! "$tree/scripts/check-placeholders.sh" "$unpacked"/*; then
  rm -f "dist/$zip.partial"
  echo "release: the zip carries a placeholder address; set the maker's details" >&2
  exit 1
fi
mv "dist/$zip.partial" "dist/$zip"
(cd dist && sha256sum "$zip" >SHA256SUMS.partial && mv SHA256SUMS.partial SHA256SUMS)
echo "release: dist/$zip ($(stat -c %s "dist/$zip") bytes, wrax.exe $size of $budget) from $commit"
cat dist/SHA256SUMS
