"""Reads the files of the Unicode Character Database that Debian's unicode-data package installs,
for the generators of the text core's tables beside this file."""
import argparse
import os
import re

DEFAULT_UCD = "/usr/share/unicode"
# The folder of the text core, where the generated tables are committed.
TEXT_CORE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "textview")
CODE_POINTS = 0x110000

# A property file's line: a code point or a range, then its value.
_LINE = re.compile(r"^([0-9A-Fa-f]+)(?:\.\.([0-9A-Fa-f]+))?\s*;\s*([A-Za-z_]+)")
# The version in a file's name, as its first lines give it ("# DerivedAge-15.0.0.txt").
_VERSION = re.compile(r"-(\d+\.\d+\.\d+)\.txt")


def read_ranges(path):
    """The (first, last, value) lines of a property file, and the version its first line names."""
    ranges = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = _LINE.match(line)
            if match:
                first = int(match.group(1), 16)
                last = int(match.group(2), 16) if match.group(2) else first
                ranges.append((first, last, match.group(3)))
    return ranges, file_version(path)


def header_match(path, pattern):
    """The first match of pattern in the comment lines that open a file of the database, or None."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            found = re.search(pattern, line)
            if found:
                return found
            if not line.startswith("#"):
                break
    return None


def file_version(path):
    """The version a file of the database names in its first lines, or None."""
    found = header_match(path, _VERSION)
    return found.group(1) if found else None


def database_version(ucd):
    """The version of the database in the folder, from DerivedAge.txt; "unknown" without it."""
    derived = os.path.join(ucd, "DerivedAge.txt")
    return (file_version(derived) if os.path.exists(derived) else None) or "unknown"


def general_categories(ucd):
    """The (first, last, category) of every entry of UnicodeData.txt, its First/Last pairs as one
    range."""
    first = None
    with open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            code = int(fields[0], 16)
            name = fields[1]
            if name.endswith(", First>"):
                first = code
                continue
            yield (first if name.endswith(", Last>") else code), code, fields[2]
            first = None


def merged_ranges(codes):
    """The code points as inclusive [low, high] ranges of consecutive ones, in order."""
    ranges = []
    for code in sorted(codes):
        if ranges and ranges[-1][1] + 1 == code:
            ranges[-1][1] = code
        else:
            ranges.append([code, code])
    return ranges


def arguments(doc, table):
    """A generator's command line: --ucd, the database's folder, and --out, the table written,
    by default the text core's file of that name."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--ucd", default=DEFAULT_UCD)
    parser.add_argument("--out", default=os.path.join(TEXT_CORE, table))
    return parser.parse_args()
