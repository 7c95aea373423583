#!/usr/bin/env bash
# The release made twice from two clones of this commit, in folders of different names and
# depths, the second under another umask, another time zone and a clock 400 days on. The two
# zips must be the same bytes and hold exactly wrax.exe, README.txt and LICENSE.txt, the texts
# with CR LF line ends only; the zip is named by the version the program shows, and unzip on
# Linux gives files of an ordinary mode, 0644.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wrax-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The checkout under test may belong to another user (a CI runner's); git reads it only if told.
printf '[safe]\n\tdirectory = %s\n\tdirectory = %s/.git\n' "$root" "$root" >"$work/gitconfig"
export GIT_CONFIG_GLOBAL=$work/gitconfig
commit=$(git -C "$root" rev-parse HEAD)

clone() { # folder
  git clone -q --no-checkout "$root" "$1"
  git -C "$1" checkout -q --detach "$commit"
}
clone "$work/first"
clone "$work/second/clone of the same commit"
first=$work/first
second="$work/second/clone of the same commit"

(umask 022 && TZ=UTC "$first/scripts/release.sh")
(umask 077 && TZ=Pacific/Kiritimati faketime -f +400d "$second/scripts/release.sh")

zip=$(cd "$first/dist" && ls wrax-*-win32.zip)
cmp "$first/dist/$zip" "$second/dist/$zip"
cmp "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS"
(cd "$first/dist" && sha256sum --quiet -c SHA256SUMS)

python3 - "$first/dist/$zip" <<'PY'
import os, re, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    names = archive.namelist()
    if names != ["wrax.exe", "README.txt", "LICENSE.txt"]:
        sys.exit(f"the zip holds {names}")
    for name in names[1:]:
        text = archive.read(name)
        if text.count(b"\n") != text.count(b"\r\n") or not text.endswith(b"\r\n"):
            sys.exit(f"{name} has a line that does not end in CR LF")
    # "wrax-2.02-win32.zip" for the program whose window and scripts say "Wrax v2.02".
    shown = re.fullmatch(r"wrax-(\d+\.\d+)-win32\.zip", os.path.basename(sys.argv[1]))
    if not shown or b"Wrax v" + shown[1].encode() + b"\0" not in archive.read("wrax.exe"):
        sys.exit(f"{os.path.basename(sys.argv[1])} is not named by the version wrax.exe shows")
PY

# Unpacked under the strictest umask, as the zip's own modes give them.
(umask 077 && mkdir "$work/unpacked" && cd "$work/unpacked" && unzip -q "$first/dist/$zip")
modes=$(cd "$work/unpacked" && stat -c %a wrax.exe README.txt LICENSE.txt | sort -u)
[ "$modes" = 644 ] || { echo "the zip unpacks with modes" $modes "rather than 644" >&2; exit 1; }
echo "the same zip twice: $zip, $(stat -c %s "$first/dist/$zip") bytes"
# Kept for the checks that run the exe players get.
rm -rf "$root/build/dist"
mkdir -p "$root/build/dist"
cp "$first/dist/$zip" "$root/build/dist/"
