#!/usr/bin/env python3
"""Writes the table of shared text ids at the end of docs/texts.md: each id of assets/texts/ that more than one place
asks for, with its text and the places. A place is a class of src/ (a file's name without its ending), a layout, or a
sample data file of the sandbox's world.

  tools/texts_table.py           rewrites the table
  tools/texts_table.py --check   fails when the table is not what the sources say (./check runs this)"""
import collections
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PAGE = ROOT / "docs" / "texts.md"
HEADER = "| id | text | used by |\n|---|---|---|\n"
# A whole number of four digits or more that stands alone: text ids are never shorter, and shorter numbers are sizes.
NUMBER = re.compile(r"(?<![\w.])(\d{4,})(?![\w.])")
LINE_COMMENT = re.compile(r"//[^\n]*")


def texts():
    found = {}
    for table in sorted((ROOT / "assets" / "texts").glob("*.tsv")):
        for line in table.read_text(encoding="utf-8").splitlines():
            fields = line.split("\t")
            if len(fields) >= 2 and fields[0].isdigit():
                found.setdefault(int(fields[0]), fields[1])
    return found


def places():
    """Yields each place's name with its text. Comments of sources are left out: they quote ids without using them."""
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            yield path.stem, LINE_COMMENT.sub("", path.read_text(encoding="utf-8", errors="replace"))
    for path in sorted((ROOT / "assets" / "Layout").rglob("*")):
        if path.is_file():
            yield path.stem, path.read_text(encoding="utf-8", errors="replace")
    for path in sorted((ROOT / "tools" / "sandbox" / "world").rglob("*")):
        if path.is_file():
            yield path.stem, path.read_text(encoding="utf-8", errors="replace")


def table():
    known = texts()
    users = collections.defaultdict(set)
    for name, text in places():
        for match in NUMBER.finditer(text):
            number = int(match.group(1))
            if number in known:
                users[number].add(name)
    rows = [
        f"| {number} | {known[number].replace('|', '&#124;')} | {', '.join(sorted(users[number]))} |\n"
        for number in sorted(users)
        if len(users[number]) > 1
    ]
    return HEADER + "".join(rows)


def main():
    page = PAGE.read_text(encoding="utf-8")
    start = page.find(HEADER)
    if start < 0:
        sys.exit(f"{PAGE.relative_to(ROOT)} has no table headed {HEADER.splitlines()[0]!r}")
    wanted = page[:start] + table()
    if "--check" in sys.argv[1:]:
        if wanted != page:
            sys.exit(f"{PAGE.relative_to(ROOT)}: the table of shared text ids is stale; run tools/texts_table.py")
        return
    PAGE.write_text(wanted, encoding="utf-8")


if __name__ == "__main__":
    main()
