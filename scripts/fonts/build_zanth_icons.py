#!/usr/bin/env python3
"""Builds the ZanthIcons font: the Material Icons glyphs named in the code-point table, each
placed at the code point the application uses, under a fresh cmap and the family "ZanthIcons".

    build_zanth_icons.py MaterialIcons-Regular.ttf icon-codepoints.md OUT.ttf

The table's rows read "| dec | U+XXXX | ... | `material_name` (MATERIAL_HEX) |". Every row must
resolve to a glyph of the source font, or the build stops: a missing icon is a build error, not
a blank square at run time. Ligatures and every glyph not named go.
"""

import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*U\+([0-9A-Fa-f]{4,6})\s*\|.*\|\s*`([a-z0-9_]+)`\s*\(([0-9A-Fa-f]{4,6})\)\s*\|\s*$")
FAMILY = "ZanthIcons"


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = ROW.match(line.strip())
            if not m:
                continue
            dec, hexa, name, source = int(m.group(1)), int(m.group(2), 16), m.group(3), int(m.group(4), 16)
            if dec != hexa:
                sys.exit(f"{path}:{number}: {dec} is not U+{hexa:04X}")
            rows.append((dec, name, source))
    if not rows:
        sys.exit(f"{path}: no code-point rows found")
    seen = set()
    for dec, _, _ in rows:
        if dec in seen:
            sys.exit(f"{path}: code point {dec} listed twice")
        seen.add(dec)
    return rows


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    source_path, table_path, out_path = argv[1:]
    rows = read_table(table_path)

    font = TTFont(source_path, recalcTimestamp=False)
    source_cmap = font.getBestCmap()
    wanted = {}
    for dec, name, source in rows:
        glyph = source_cmap.get(source)
        if glyph is None:
            sys.exit(f"{source_path}: no glyph at U+{source:04X} ({name}) for {dec}")
        wanted[dec] = glyph

    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "morx", "mort"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = True
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(set(wanted.values())))
    subsetter.subset(font)

    table = cmap_format_4(4)
    table.platformID, table.platEncID, table.language = 3, 1, 0
    table.cmap = dict(wanted)
    unicode_table = cmap_format_4(4)
    unicode_table.platformID, unicode_table.platEncID, unicode_table.language = 0, 3, 0
    unicode_table.cmap = dict(wanted)
    cmap = newTable("cmap")
    cmap.tableVersion = 0
    cmap.tables = [unicode_table, table]
    font["cmap"] = cmap

    os2 = font["OS/2"]
    os2.usFirstCharIndex = min(wanted)
    os2.usLastCharIndex = max(wanted)

    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 21, 22):
            names.removeNames(nameID=record.nameID)
    version = names.getDebugName(5) or "Version 1.0"
    names.setName(FAMILY, 1, 3, 1, 0x409)
    names.setName("Regular", 2, 3, 1, 0x409)
    names.setName(f"{FAMILY} Regular; {version}", 3, 3, 1, 0x409)
    names.setName(FAMILY, 4, 3, 1, 0x409)
    names.setName(FAMILY, 6, 3, 1, 0x409)
    names.setName(FAMILY, 1, 1, 0, 0)
    names.setName("Regular", 2, 1, 0, 0)
    names.setName(FAMILY, 4, 1, 0, 0)
    names.setName(FAMILY, 6, 1, 0, 0)
    names.setName(
        "Modified from Material Icons (Apache License 2.0): glyphs subset and re-mapped to the "
        "application's code points, ligatures removed, family renamed.", 10, 3, 1, 0x409)

    font.save(out_path)
    print(f"ZanthIcons: {len(wanted)} code points, {len(set(wanted.values()))} glyphs -> {out_path}")


if __name__ == "__main__":
    main(sys.argv)
