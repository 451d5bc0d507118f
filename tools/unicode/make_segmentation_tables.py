#!/usr/bin/env python3
"""Writes the text core's table of segmentation properties (src/textview/UnicodeTables.cpp).

For every code point it records the Grapheme_Cluster_Break and Word_Break values and whether
it is Extended_Pictographic, read from the Unicode Character Database that Debian's
unicode-data package installs. The table lists the runs of code points that share one
combination of the three, found by binary search, with the code points below DIRECT looked up
directly. All three files must be of one Unicode version; it is written into the output.

Run it after the database changes:
    python3 tools/unicode/make_segmentation_tables.py [--ucd /usr/share/unicode] [--out FILE]
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "..", "src", "textview", "UnicodeTables.cpp")

# The values in the order of the enumerations in UnicodeProperties.h; the first is the default.
GRAPHEME = ["Other", "CR", "LF", "Control", "Extend", "ZWJ", "Regional_Indicator", "Prepend",
            "SpacingMark", "L", "V", "T", "LV", "LVT"]
WORD = ["Other", "CR", "LF", "Newline", "Extend", "ZWJ", "Regional_Indicator", "Format", "Katakana",
        "Hebrew_Letter", "ALetter", "Single_Quote", "Double_Quote", "MidNumLet", "MidLetter", "MidNum",
        "Numeric", "ExtendNumLet", "WSegSpace"]
CODE_POINTS = 0x110000
# Combinations are packed beside a run's first code point (21 bits) in 32 bits.
COMBINATION_BITS = 5
# Below this every code point has its own entry: markup, Latin, Greek, Cyrillic, Hebrew and
# Arabic text look up no run.
DIRECT = 0x800

LINE = re.compile(r"^([0-9A-Fa-f]+)(?:\.\.([0-9A-Fa-f]+))?\s*;\s*([A-Za-z_]+)")


def read_ranges(path):
    """The (first, last, value) lines of a property file, and the version its first line names."""
    ranges = []
    version = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if version is None:
                found = re.search(r"-(\d+\.\d+\.\d+)\.txt", line)
                if found:
                    version = found.group(1)
            match = LINE.match(line)
            if match:
                first = int(match.group(1), 16)
                last = int(match.group(2), 16) if match.group(2) else first
                ranges.append((first, last, match.group(3)))
    return ranges, version


def emoji_version(path):
    # emoji-data.txt names no version in its file name line; its header says "Emoji Version".
    with open(path, encoding="utf-8") as f:
        for line in f:
            found = re.search(r"Emoji Version (\d+\.\d+)", line)
            if found:
                return found.group(1) + ".0"
            if not line.startswith("#"):
                break
    return None


def cpp_name(value):
    """The enumerator of a property value: Regional_Indicator is RegionalIndicator."""
    return value.replace("_", "")


def property_array(ranges, names):
    values = bytearray(CODE_POINTS)
    for first, last, value in ranges:
        if value not in names:
            continue
        index = names.index(value)
        for cp in range(first, last + 1):
            values[cp] = index
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd", default="/usr/share/unicode")
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()

    grapheme_ranges, grapheme_version = read_ranges(
        os.path.join(args.ucd, "auxiliary", "GraphemeBreakProperty.txt"))
    word_ranges, word_version = read_ranges(os.path.join(args.ucd, "auxiliary", "WordBreakProperty.txt"))
    emoji_path = os.path.join(args.ucd, "emoji", "emoji-data.txt")
    emoji_ranges, _ = read_ranges(emoji_path)
    emoji = emoji_version(emoji_path) or grapheme_version
    versions = {grapheme_version, word_version, emoji}
    if len(versions) != 1 or None in versions:
        sys.exit(f"the property files are of different Unicode versions: {sorted(map(str, versions))}")
    version = grapheme_version

    grapheme = property_array(grapheme_ranges, GRAPHEME)
    word = property_array(word_ranges, WORD)
    pictographic = property_array([r for r in emoji_ranges if r[2] == "Extended_Pictographic"],
                                  ["", "Extended_Pictographic"])

    # Each code point's combination as one byte: its index in the list of combinations.
    combinations = [(0, 0, 0)]
    combination_index = {(0, 0, 0): 0}
    per_code_point = bytearray(CODE_POINTS)
    for cp in range(CODE_POINTS):
        key = (grapheme[cp], word[cp], pictographic[cp])
        index = combination_index.get(key)
        if index is None:
            index = len(combinations)
            combination_index[key] = index
            combinations.append(key)
        per_code_point[cp] = index
    if len(combinations) > 256:
        sys.exit("more than 256 property combinations: widen the table's entries")

    # The runs of code points with one combination, each packed as its first code point and
    # the combination's index; below DIRECT every code point's index directly.
    runs = []
    for cp in range(CODE_POINTS):
        if cp == 0 or per_code_point[cp] != per_code_point[cp - 1]:
            runs.append((cp << COMBINATION_BITS) | per_code_point[cp])
    if len(combinations) > (1 << COMBINATION_BITS):
        sys.exit("too many property combinations for the packed runs")

    out = []
    out.append("// Segmentation properties of every code point, from the Unicode Character Database "
               f"{version}.")
    out.append("// Generated by tools/unicode/make_segmentation_tables.py from GraphemeBreakProperty.txt,")
    out.append("// WordBreakProperty.txt and emoji-data.txt; do not edit by hand.")
    out.append("// clang-format off")
    out.append('#include "UnicodeProperties.h"')
    out.append("")
    out.append("#include <algorithm>")
    out.append("#include <cstdint>")
    out.append("#include <iterator>")
    out.append("")
    out.append("namespace huesway::textview {")
    out.append("namespace {")
    out.append("")
    out.append("// Each distinct combination: grapheme break, word break, extended pictographic.")
    out.append("constexpr UnicodeProperties kCombinations[] = {")
    for g, w, p in combinations:
        out.append(f"    {{GraphemeBreak::{cpp_name(GRAPHEME[g])}, WordBreak::{cpp_name(WORD[w])}, "
                   f"{'true' if p else 'false'}}},")
    out.append("};")
    out.append("")
    out.append(f"constexpr unsigned kCombinationBits = {COMBINATION_BITS};")
    out.append(f"constexpr char32_t kDirect = 0x{DIRECT:X};")
    out.append("")
    out.append("// The combination of each code point below kDirect.")
    out.append("constexpr std::uint8_t kDirectCombination[] = {")
    for i in range(0, DIRECT, 32):
        out.append("    " + ", ".join(str(v) for v in per_code_point[i:i + 32]) + ",")
    out.append("};")
    out.append("")
    out.append("// Each run of code points with one combination: its first code point, shifted left by")
    out.append("// kCombinationBits, and the combination's index.")
    out.append("constexpr std::uint32_t kRuns[] = {")
    for i in range(0, len(runs), 8):
        out.append("    " + ", ".join(f"0x{v:07X}" for v in runs[i:i + 8]) + ",")
    out.append("};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append(f'const char kUnicodeVersion[] = "{version}";')
    out.append("")
    out.append("UnicodeProperties PropertiesOf(char32_t c) {")
    out.append("  if (c < kDirect) return kCombinations[kDirectCombination[c]];")
    out.append("  if (c >= 0x110000) return kCombinations[0];")
    out.append("  // The last run that starts at or before c.")
    out.append("  const std::uint32_t key = (static_cast<std::uint32_t>(c) << kCombinationBits) |")
    out.append("                            ((1u << kCombinationBits) - 1);")
    out.append("  const std::uint32_t* run = std::upper_bound(std::begin(kRuns), std::end(kRuns), key) - 1;")
    out.append("  return kCombinations[*run & ((1u << kCombinationBits) - 1)];")
    out.append("}")
    out.append("")
    out.append("}  // namespace huesway::textview")
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    size = DIRECT + 4 * len(runs)
    print(f"Unicode {version}: {len(combinations)} combinations, {len(runs)} runs, {size} bytes "
          f"-> {os.path.relpath(args.out)}")


if __name__ == "__main__":
    main()
