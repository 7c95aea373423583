#!/usr/bin/env python3
"""Packs the release zip: wrax.exe, README.txt and LICENSE.txt, in that order.

    package.py OUT.zip WRAX.EXE README.md LICENSE
    package.py --readme README.md        (README.txt alone, on standard output)

README.txt is README.md for players (its opening and the sections named in PLAYER_SECTIONS, in
the README's order; the sections in OTHER_SECTIONS are left out, and any other section stops the
packing) as plain text for Windows: ASCII, wrapped for Notepad at 76 columns, CR LF line ends.
A command stands on an indented line of its own, as the README's code blocks give it, never in
quotes: inline code is set bare, and inline code of more than one word stops the packing, as a
player could type it with the marks around it. A link to another file of the repository becomes
its text alone, as a player has only the zip; a web link keeps its address. A paragraph that is
only a picture is left out; a picture inside a sentence stops the packing. A table becomes a
list, a row an item.

README.txt must stay what a player reads in a couple of minutes: the packing stops when it is
longer than MAX_LINES lines or MAX_BYTES bytes, when a line is wider than WIDTH columns, or when
the quick start's heading is not within the first FIRST_SCREEN lines, so that its first steps
are on the first screen of Notepad.

The same inputs give the same bytes: entries in a fixed order, dated by SOURCE_DATE_EPOCH, with
fixed attributes (an ordinary file's mode, 0644) and compression.
"""

import os
import re
import sys
import textwrap
import time
import zipfile

PLAYER_SECTIONS = {"Quick start", "Your demos", "When something is wrong",
                   "Start with Windows", "Quitting and uninstalling",
                   "Checking the download, and reporting a problem"}
# Of no use to a player who has only the zip: links into the repository, and its commands.
OTHER_SECTIONS = {"More about Wrax", "For developers", "Licence"}
WIDTH = 76
# What a player reads in a couple of minutes: the limits README.txt is held to, its CR LF counted.
MAX_LINES = 200
MAX_BYTES = 10000
# The quick start's heading is within a window of Notepad's first lines, its first steps below it
# on the same 25-line screen.
QUICK_START = "Quick start"
FIRST_SCREEN = 15
ASCII_FOR = {"\u2014": "-", "\u2013": "-", "\u2026": "...", "\u2018": "'", "\u2019": "'",
             "\u201c": '"', "\u201d": '"', "\u00a0": " "}
FILE_MODE = 0o100644  # a regular file that its owner may write and everyone may read
LIST_ITEM = re.compile(r"^ *(\d+\. |- )")
CODE_SPAN = re.compile(r"`([^`]+)`")
# A console line such as [NOT RECORDING] stays whole: its spaces are held while the text wraps.
CONSOLE_LINE = re.compile(r"\[[A-Z][A-Z ]*\](?!\()")
HELD_SPACE = "\x1f"
LINK = re.compile(r"\[([^]]*)\]\(([^)]*)\)")
PICTURE = re.compile(r"!\[[^]]*\]\([^)]*\)")


def fail(message):
    sys.exit(f"package.py: {message}")


def ascii_text(text):
    for typographic, ascii_form in ASCII_FOR.items():
        text = text.replace(typographic, ascii_form)
    if not text.isascii():
        fail(f"a character without a plain-text form: {text[:60]!r}")
    return text


def bare_code(code):
    if " " in code[1].strip():
        fail(f"inline code of more than one word: put the command on a line of its own: "
             f"{code[0]!r}")
    return code[1]


def link_text(link):
    text, target = link[1], link[2]
    return f"{text} ({target})" if re.match(r"https?://", target) else text


def plain_inline(text):
    if "![" in text:
        fail(f"a picture inside a sentence has no plain-text form: {text[:60]!r}")
    text = LINK.sub(link_text, text)
    text = CODE_SPAN.sub(bare_code, text)
    if "`" in text:
        fail(f"inline code without its closing backtick: {text[:60]!r}")
    return ascii_text(text.replace("**", ""))


def wrapped(text, first_indent="", indent=""):
    text = CONSOLE_LINE.sub(lambda line: line[0].replace(" ", HELD_SPACE), plain_inline(text))
    lines = textwrap.wrap(text, WIDTH, initial_indent=first_indent, subsequent_indent=indent,
                          break_on_hyphens=False, break_long_words=False)
    return [line.replace(HELD_SPACE, " ") for line in lines]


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
    if all(not PICTURE.sub("", line).strip() for line in block):
        return None
    if block[0].startswith("### "):
        if len(block) != 1:
            fail(f"a heading without a blank line after it: {block[0][:60]!r}")
        return heading(plain_inline(block[0][4:].strip()), "~")[:-1]
    if block[0].startswith("#"):
        fail(f"a heading of a level README.txt has no form for: {block[0][:60]!r}")
    if block[0].startswith("|"):
        return table_lines(block)
    if all(line.startswith("    ") for line in block):
        return [ascii_text(line) for line in block]
    # Each item keeps its marker (a nested item its indent too) and hangs under it; a paragraph
    # that goes on with a list item after a code block keeps the item's indent.
    items = []
    for line in block:
        item = LIST_ITEM.match(line)
        if item:
            marker = item.group(0)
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
        if block is not None:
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
    unknown = [name for name in sections if name and name not in PLAYER_SECTIONS | OTHER_SECTIONS]
    if unknown:
        fail(f"README.md's section {unknown[0]!r} is in neither PLAYER_SECTIONS nor OTHER_SECTIONS")
    lines = heading(title[2:].strip(), "=") + text_lines(sections[""])
    for name in sections:
        if name in PLAYER_SECTIONS:
            lines += heading(name, "-") + text_lines(sections[name])
    text = "\n".join(lines).rstrip("\n") + "\n"
    check_length(text)
    return windows_text(text)


def check_length(text):
    """README.txt stays what a player reads: short, narrow, the quick start on its first screen."""
    lines = text.split("\n")[:-1]
    for number, line in enumerate(lines, 1):
        if len(line) > WIDTH:
            fail(f"README.txt's line {number} is {len(line)} columns, over {WIDTH}: {line[:60]!r}")
    if len(lines) > MAX_LINES:
        fail(f"README.txt is {len(lines)} lines, over its limit of {MAX_LINES}: "
             "move what a player can do without to docs/")
    size = len(text) + len(lines)  # with CR LF line ends
    if size > MAX_BYTES:
        fail(f"README.txt is {size} bytes, over its limit of {MAX_BYTES}: "
             "move what a player can do without to docs/")
    if QUICK_START not in lines[:FIRST_SCREEN]:
        fail(f"README.txt's {QUICK_START!r} starts below its first {FIRST_SCREEN} lines")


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
    if len(sys.argv) == 3 and sys.argv[1] == "--readme":
        sys.stdout.buffer.write(players_readme(read(sys.argv[2], "r", encoding="utf-8")))
    elif len(sys.argv) == 5:
        main(*sys.argv[1:])
    else:
        sys.exit(__doc__.split("\n\n")[1])
