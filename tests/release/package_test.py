#!/usr/bin/env python3
"""README.txt as scripts/package.py makes it for the release zip: the real README.md gives a
README.txt a player can read and type from, and a README that breaks its rules is refused."""

import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKAGE = os.path.join(ROOT, "scripts", "package.py")
failures = []


def make(markdown):
    """package.py --readme on this text: (exit status, README.txt, what it said)."""
    with tempfile.NamedTemporaryFile("w", suffix=".md", encoding="utf-8", delete=False) as f:
        f.write(markdown)
    try:
        run = subprocess.run([sys.executable, PACKAGE, "--readme", f.name], capture_output=True)
    finally:
        os.unlink(f.name)
    return run.returncode, run.stdout, run.stderr.decode("utf-8", "replace")


def expect(ok, what):
    if not ok:
        failures.append(what)


# The sections package.py must find, each with a line, around the case under test.
def readme(quick_start="1. Start it.", extra=""):
    return (f"# Wrax\n\nIt names demos.\n\n## Quick start\n\n{quick_start}\n\n{extra}"
            "## Your demos\n\nType:\n\n    demo x\n\n"
            "## When something is wrong\n\nAsk.\n\n## Start with Windows\n\nOn.\n\n"
            "## Quitting and uninstalling\n\nExit.\n\n"
            "## Checking the download, and reporting a problem\n\nNo address yet.\n\n"
            "## For developers\n\n    scripts/test.sh\n")


def refused(markdown, because, what):
    status, _, said = make(markdown)
    expect(status != 0 and because in said, f"{what}: exit {status}, said {said.strip()!r}")


# The real README.
with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
    markdown = f.read()
status, data, said = make(markdown)
expect(status == 0, f"README.md is refused: {said.strip()}")
if status == 0:
    text = data.decode("ascii")
    expect(text.count("\n") == text.count("\r\n") and text.endswith("\r\n"),
           "README.txt has a line that does not end in CR LF")
    lines = text.split("\r\n")[:-1]
    expect(len(lines) <= 200 and len(data) <= 10000,
           f"README.txt is {len(lines)} lines, {len(data)} bytes")
    expect(max(map(len, lines)) <= 76, "README.txt has a line over 76 columns")
    expect("Quick start" in lines[:15], "README.txt's quick start is not on its first screen")
    expect("`" not in text and "](" not in text, "README.txt carries Markdown marks")
    expect("docs/" not in text and "scripts/" not in text,
           "README.txt names a file of the repository, which a player does not have")
    expect("For developers" not in text, "README.txt holds the developers' section")
    # Every command of the players' sections stands whole on an indented line of its own.
    players = markdown.split("\n## More about Wrax")[0]
    blocks = [block.split("\n") for block in re.split(r"\n\s*\n", players)]
    commands = [line for block in blocks if all(line.startswith("    ") for line in block)
                for line in block]
    expect(len(commands) >= 6, f"only {len(commands)} commands found in README.md")
    for command in commands:
        expect(any(line.strip() == command.strip() and line.startswith("    ") for line in lines),
               f"the command {command.strip()!r} is not a line of its own in README.txt")

# What the rules make of a README.
status, data, said = make(readme(
    "1. See [the page](docs/x.md) and [the site](https://wrax.invalid/).\n\n"
    "![a picture](docs/x.png)\n\n### Quake 3\n\nThe console shows `[RECORDING]` and "
    "[NOT RECORDING], and the file `wrax1.cfg` goes here."))
expect(status == 0, f"a README within the rules is refused: {said.strip()}")
if status == 0:
    text = data.decode("ascii")
    expect("See the page and the site (https://wrax.invalid/)." in text,
           "a link to a file does not become its text, or a web link loses its address")
    expect("picture" not in text, "a paragraph that is only a picture is not left out")
    expect("Quake 3\r\n~~~~~~~\r\n" in text, "a heading of the third level is not underlined")
    expect("shows [RECORDING] and [NOT RECORDING], and the file wrax1.cfg" in text,
           "inline code is not set bare")

refused(readme("1. Type `demo x` in the console."), "more than one word",
        "inline code of two words")
refused(readme("1. Look: ![the window](docs/x.png)"), "picture inside a sentence",
        "a picture inside a sentence")
refused(readme(extra="## Details\n\nMore.\n\n"), "neither", "a section in neither list")
refused(readme("\n\n".join(f"{n}. Step." for n in range(1, 120))), "over its limit",
        "a README.txt over its lines")
refused(readme("1. " + "word " * 2500), "over its limit", "a README.txt over its bytes")
refused(readme("    " + "x" * 80), "over 76", "a command wider than 76 columns")
refused(readme().replace("It names demos.", "It names demos.\n\n" + "More.\n\n" * 10),
        "first 15 lines", "a quick start below the first screen")

for failure in failures:
    print(f"FAILED: {failure}", file=sys.stderr)
if not failures:
    print("package.py: README.txt as expected, and each broken README refused")
sys.exit(1 if failures else 0)
