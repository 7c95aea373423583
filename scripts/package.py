#!/usr/bin/env python3
"""Packs the release zip: wrax.exe, README.txt and LICENSE.txt, in that order.

    package.py OUT.zip WRAX.EXE README.md LICENSE

README.txt is the players' part of README.md (its opening and the sections named below, in the
README's order) as plain text for Windows: ASCII, wrapped for Notepad, CR LF line ends. A table
becomes a list, an item a row; inline code keeps its edges as single quotes and is never broken
across lines; a picture, which plain text cannot carry, stops the packing rather than being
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

PLAYER_SECTIONS = {"Quick start", "Download and install", "Using it on Windows", "In the game",
                   "Your demos", "When something is wrong", "Quitting and uninstalling",
                   "On Linux, under Wine", "The settings file", "Details"}
WIDTH = 76
ASCII_FOR = {"\u2014": "-", "\u2013": "-", "\u2026": "...", "\u2018": "'", "\u2019": "'",
             "\u201c": '"', "\u201d": '"', "\u00a0": " "}
FILE_MODE = 0o100644  # a regular file that its owner may write and everyone may read
LIST_ITEM = re.compile(r"^(\d+\. |- )")
CODE_SPAN = re.compile(r"`([^`]+)`")
# Stands for a space inside inline code while the text is wrapped: textwrap never breaks there.
CODE_SPACE = "\x1f"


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
    text = CODE_SPAN.sub(lambda code: "'" + code[1].replace(" ", CODE_SPACE) + "'", text)
    if "`" in text:
        fail(f"inline code without its closing backtick: {text[:60]!r}")
    return ascii_text(text.replace("**", ""))


def wrapped(text, first_indent="", indent=""):
    lines = textwrap.wrap(plain_inline(text), WIDTH, initial_indent=first_indent,
                          subsequent_indent=indent, break_on_hyphens=False,
                          break_long_words=False)
    return [line.replace(CODE_SPACE, " ") for line in lines]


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
    # Each item keeps its marker and hangs under it; a paragraph that goes on with a list item
    # after a code block keeps the item's indent.
    items = []
    for line in block:
        item = LIST_ITEM.match(line)
        if item:
            marker = item.group(1)
            items.append([marker, " " * len(marker), line[len(marker):]])
        elif items:
            items[-1][2] += " " + line.strip()
        else:
            indent = line[:len(line) - len(line.lstrip())]
            items.append([indent, indent, line.strip()])
    lines = []
    for first_indent, indent, text in items:
        lines += wrapped(text, first_indent, indent)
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
    missing = sorted(PLAYER_SECTIONS - sections.keys())
    if missing:
        fail(f"README.md has no section {missing[0]!r}")
    lines = heading(title[2:].strip(), "=") + text_lines(sections[""])
    for name in sections:
        if name in PLAYER_SECTIONS:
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
