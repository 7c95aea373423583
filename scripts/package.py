#!/usr/bin/env python3
"""Packs the release zip: wrax.exe, README.txt and LICENSE.txt, in that order.

    package.py OUT.zip WRAX.EXE README.md LICENSE

README.txt is the players' part of README.md (its opening and the sections named below) as
plain text for Windows: ASCII, wrapped for Notepad, CR LF line ends. A table becomes a list, an
item a row; a picture, which plain text cannot carry, stops the packing rather than being
dropped unseen.

The same inputs give the same bytes: entries in a fixed order, dated by SOURCE_DATE_EPOCH, with
fixed attributes (an ordinary file's mode, 0644) and compression.
"""

import os
import re
import sys
import textwrap
import time
import zipfile

PLAYER_SECTIONS = ("In the game", "Your demos", "Using it on Windows", "When something is wrong",
                   "Quitting and uninstalling", "On Linux, under Wine", "The settings file")
WIDTH = 76
ASCII_FOR = {"\u2014": "-", "\u2013": "-", "\u2026": "...", "\u2018": "'", "\u2019": "'",
             "\u201c": '"', "\u201d": '"', "\u00a0": " "}
FILE_MODE = 0o100644  # a regular file that its owner may write and everyone may read
LIST_ITEM = re.compile(r"^(\d+\. |- )")


def fail(message):
    sys.exit(f"package.py: {message}")


def ascii_text(text):
    for typographic, ascii_form in ASCII_FOR.items():
        text = text.replace(typographic, ascii_form)
    if not text.isascii():
        fail(f"a character without a plain-text form: {text[:60]!r}")
    return text


def plain_inline(text):
    if "![" in text:
        fail(f"a picture has no plain-text form: {text[:60]!r}")
    text = re.sub(r"\[([^]]*)\]\(([^)]*)\)", r"\1 (\2)", text)
    return ascii_text(text.replace("`", "").replace("**", ""))


def wrapped(text, first_indent="", indent=""):
    return textwrap.wrap(plain_inline(text), WIDTH, initial_indent=first_indent,
                         subsequent_indent=indent, break_on_hyphens=False,
                         break_long_words=False)


def table_lines(block):
    """A table as a list: an item a row, its first cell as a sentence, then the other cells."""
    rows = [[cell.strip() for cell in line.strip().strip("|").split("|")] for line in block]
    if len(rows) < 3 or any(set(cell) - set("-: ") for cell in rows[1]):
        fail(f"a table without its header and rule: {block[0][:60]!r}")
    lines = []
    for row in rows[2:]:
        lines += wrapped(row[0] + ". " + " ".join(row[1:]), "- ", "  ")
    return lines


def block_lines(block):
    """One block of Markdown (no blank lines inside) as plain-text lines."""
    if block[0].startswith("|"):
        return table_lines(block)
    if all(line.startswith("    ") for line in block):
        return [ascii_text(line) for line in block]
    if not LIST_ITEM.match(block[0]):
        return wrapped(" ".join(line.strip() for line in block))
    items = []
    for line in block:
        if LIST_ITEM.match(line):
            items.append(line)
        else:
            items[-1] += " " + line.strip()
    lines = []
    for item in items:
        marker = LIST_ITEM.match(item).group(1)
        lines += wrapped(item[len(marker):], marker, " " * len(marker))
    return lines


def text_lines(markdown_lines):
    blocks, block = [], []
    for line in markdown_lines + [""]:
        if line.strip():
            block.append(line.rstrip())
        elif block:
            blocks.append(block_lines(block))
            block = []
    lines = []
    for block in blocks:
        lines += block + [""]
    return lines


def heading(text, underline):
    return [text, underline * len(text), ""]


def players_readme(markdown):
    title, *body = markdown.split("\n")
    if not title.startswith("# "):
        fail("README.md does not start with its title")
    sections, name = {"": []}, ""
    for line in body:
        if line.startswith("## "):
            name = line[3:].strip()
            sections[name] = []
        else:
            sections[name].append(line)
    missing = [name for name in PLAYER_SECTIONS if name not in sections]
    if missing:
        fail(f"README.md has no section {missing[0]!r}")
    lines = heading(title[2:].strip(), "=") + text_lines(sections[""])
    for name in PLAYER_SECTIONS:
        lines += heading(name, "-") + text_lines(sections[name])
    return windows_text("\n".join(lines).rstrip("\n") + "\n")


def windows_text(text):
    if not text.isascii():
        fail("the text is not ASCII")
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("ascii")


def write_zip(path, entries, epoch):
    # A zip stores a local time without a zone; the commit's time in UTC is the same everywhere.
    when = time.gmtime(epoch)[:6]
    partial = path + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, data in entries:
            entry = zipfile.ZipInfo(name, when)
            # Made on Unix with mode 0644, whatever the build machine's umask: unzip on Linux
            # takes the mode only from a Unix entry, and Windows ignores it.
            entry.create_system = 3
            entry.external_attr = FILE_MODE << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, data, compresslevel=9)
    os.replace(partial, path)


def read(path, mode="rb", **kwargs):
    with open(path, mode, **kwargs) as f:
        return f.read()


def main(out, exe, readme, licence):
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch or not epoch.isdigit():
        fail("SOURCE_DATE_EPOCH must hold the commit's time in seconds")
    write_zip(out, [("wrax.exe", read(exe)),
                    ("README.txt", players_readme(read(readme, "r", encoding="utf-8"))),
                    ("LICENSE.txt", windows_text(read(licence, "r", encoding="utf-8")))],
              int(epoch))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__.split("\n\n")[1])
    main(*sys.argv[1:])
