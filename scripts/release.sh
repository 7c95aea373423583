#!/usr/bin/env bash
# The release: the 32-bit wrax.exe built from the committed tree, with the players' README and
# the licence, in dist/wrax-<version>-win32.zip, and its checksum in dist/SHA256SUMS. The same
# commit gives the same zip, byte for byte, in any folder and on any day.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# DLLs that every Windows since 7 has in System32: the exe may import these and no others.
system_dlls=(advapi32 comctl32 comdlg32 gdi32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi
  user32 uxtheme version)

check_imports() { # exe
  local imports dll
  imports=$(i686-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  [ -n "$imports" ] || { echo "release: no import table read from $1" >&2; return 1; }
  for dll in $imports; do
    if [[ " ${system_dlls[*]} " != *" ${dll%.dll} "* ]]; then
      echo "release: wrax.exe imports $dll, which is not a DLL of every Windows since 7" >&2
      return 1
    fi
  done
}

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: uncommitted changes are not in the release; it is built from $commit" >&2
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct "$commit")}

# A tree of its own holds exactly the commit, whatever the working tree holds.
tree=build/release
rm -rf "$tree"
mkdir -p "$tree"
git archive "$commit" | tar -x -C "$tree"
(
  cd "$tree"
  cmake --preset win32 -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build --preset win32 >/dev/null
)
exe=$tree/build/win32/shell/wrax.exe
# The version players see in the window and the scripts, "2.02", not the version record's.
version=$(sed -n 's/^WRAX_VERSION_SHOWN:INTERNAL=//p' "$tree/build/win32/CMakeCache.txt")
[ -n "$version" ] || { echo "release: no version in the build's cache" >&2; exit 1; }
check_imports "$exe"
# The exe players download has a budget of 300 KiB; the linker map beside it says what grew.
budget=307200
size=$(stat -c %s "$exe")
if [ "$size" -gt "$budget" ]; then
  echo "release: wrax.exe is $size bytes, over its budget of $budget; see $tree/build/win32/shell/wrax.map" >&2
  exit 1
fi
if grep -q -e "Wrax.Test.Fault" -e "WRAX_TEST_REFRESH_MS" "$exe"; then
  echo "release: wrax.exe carries the test build's hooks" >&2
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
