#!/usr/bin/env bash
# wrax.exe as the release makes it: the committed tree alone, in a tree of its own, built by a
# release preset, and refused when it imports a DLL that not every Windows since 7 has, links a
# runtime object that shell/library_failures.cpp replaces, or carries the test build's hooks.
# Prints the exe's path.
#   build-release.sh PRESET TREE
# The shipped exe is preset win32's; win64-release is the same recipe for 64 bits.
set -euo pipefail
preset=$1 tree=$2
cd "$(dirname "$0")/.."

case "$preset" in
  win32) objdump=i686-w64-mingw32-objdump ;;
  win64-release) objdump=x86_64-w64-mingw32-objdump ;;
  *) echo "build-release: $preset is no release preset" >&2; exit 2 ;;
esac

# DLLs that every Windows since 7 has in System32: the exe may import these and no others.
system_dlls=(advapi32 comctl32 comdlg32 gdi32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi
  user32 uxtheme version)

check_imports() { # exe
  local imports dll
  imports=$("$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  [ -n "$imports" ] || { echo "build-release: no import table read from $1" >&2; return 1; }
  for dll in $imports; do
    if [[ " ${system_dlls[*]} " != *" ${dll%.dll} "* ]]; then
      echo "build-release: wrax.exe imports $dll, which is not a DLL of every Windows since 7" >&2
      return 1
    fi
  done
}

# The runtime's objects that shell/library_failures.cpp replaces, for their size.
replaced_objects=(functexcept.o vterminate.o cp-demangle.o)

# The linker map names each archive member it pulled in, and on the next line what needed it.
check_library_objects() { # map
  local object found=0
  for object in "${replaced_objects[@]}"; do
    if grep -q "^[^ ].*($object)\$" "$1"; then
      echo "build-release: wrax.exe links the library's $object: replace the routine it needs in shell/library_failures.cpp" >&2
      grep -A1 "^[^ ].*($object)\$" "$1" | sed -n 's/^ \+/  needed by /p' >&2
      found=1
    fi
  done
  return "$found"
}

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "build-release: uncommitted changes are left out; wrax.exe is built from $commit" >&2
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct "$commit")}

rm -rf "$tree"
mkdir -p "$tree"
git archive "$commit" | tar -x -C "$tree"
built=true
(
  cd "$tree" &&
    cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null &&
    cmake --build --preset "$preset" >/dev/null
) || built=false
# The map is written even when a replaced routine's object fails the link on two definitions.
map=$tree/build/$preset/shell/wrax.map
if [ -f "$map" ]; then
  check_library_objects "$map" || exit 1
fi
$built || { echo "build-release: the $preset build failed" >&2; exit 1; }
[ -f "$map" ] || { echo "build-release: no linker map at $map" >&2; exit 1; }
exe=$tree/build/$preset/shell/wrax.exe
check_imports "$exe"
if grep -q -e "Wrax.Test.Fault" -e "WRAX_TEST_REFRESH_MS" "$exe"; then
  echo "build-release: wrax.exe carries the test build's hooks" >&2
  exit 1
fi
echo "$exe"
