#!/usr/bin/python3
"""Writes the font sets of the benchmarks into a folder.

The scaling benchmark's: renamed copies of one free font, each copy a family of its own, a
thousand files per subfolder. For each requested count of families, COUNT/fonts.conf lists just
enough subfolders and, of the system's fonts, only the program's interface face (Liberation), so
that a benchmark started with FONTCONFIG_FILE pointing there sees COUNT generated families.

The heavy fonts': two families whose every glyph is one outline of as many points as FreeType
draws at the size it is measured at. FreeType refuses an outline of more than 32,767 points, and
with the stem darkening Qt has it apply, its CFF engine refuses one of more than about 18,500
points below 20 pixels and of more than about 30,000 below 32: the family measured at 30 points
(40 pixels), named to sort first in the list so that its row shows after every "Visualiser", has
30,000 points a glyph; the one among the installed families, measured at 10 points (13 pixels),
18,000. heavy/fonts.conf adds them to the system's fonts.

Fontconfig's cache for each set is built at once.

Usage: make_font_families.py FOLDER COUNT...
"""

import io
import multiprocessing
import os
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

from heavy_font import write_heavy_font

SOURCE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# The program's windows draw "MS Sans Serif" with Liberation Sans; without an installed stand-in,
# Qt's search for a replacement runs through every family for every window font.
INTERFACE_FONTS = "/usr/share/fonts/truetype/liberation"
SAMPLE_TEXT = "WgPortez ce vieux whisky au juge blond qui fume"
FILES_PER_FOLDER = 1000
# The heavy families and the points of each of their glyphs.
HEAVY_FAMILIES = {"Aa Glyphora Heavy": 30000, "Glyphora Heavy": 18000}


def small_font():
    """The source font cut down to the sample's glyphs, so that 20,000 copies stay small."""
    options = subset.Options()
    options.name_IDs = [1, 2, 3, 4, 6]
    options.hinting = False
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "FFTM", "MATH"]
    font = subset.load_font(SOURCE_FONT, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=SAMPLE_TEXT)
    subsetter.subset(font)
    data = io.BytesIO()
    font.save(data)
    return data.getvalue()


def family_name(number):
    return "Glyphora Scale %05d" % number


def write_copy(source, number, path):
    font = TTFont(io.BytesIO(source))
    names = font["name"]
    family = family_name(number)
    for record in list(names.names):
        if record.nameID in (16, 17, 21, 22):
            names.removeNames(nameID=record.nameID)
    names.setName(family, 1, 3, 1, 0x409)
    names.setName("Regular", 2, 3, 1, 0x409)
    names.setName(family + " Regular", 3, 3, 1, 0x409)
    names.setName(family, 4, 3, 1, 0x409)
    names.setName(family.replace(" ", "") + "-Regular", 6, 3, 1, 0x409)
    for record in list(names.names):
        if record.platformID != 3:
            names.names.remove(record)
    font.save(path)


def write_folder(job):
    source, folder, first, last = job
    os.makedirs(folder, exist_ok=True)
    for number in range(first, last):
        path = os.path.join(folder, "family-%05d.ttf" % number)
        if not os.path.exists(path):
            write_copy(source, number, path)


def folder_for(root, index):
    return os.path.join(root, "folder-%02d" % index)


def build_cache(configuration, lines):
    with open(configuration, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    environment = dict(os.environ, FONTCONFIG_FILE=configuration)
    subprocess.run(["fc-cache"], env=environment, check=True)


def write_configuration(root, count):
    set_folder = os.path.join(root, str(count))
    os.makedirs(set_folder, exist_ok=True)
    folders = (count + FILES_PER_FOLDER - 1) // FILES_PER_FOLDER
    lines = ['<?xml version="1.0"?>', '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">',
             "<fontconfig>"]
    lines += ["  <dir>%s</dir>" % folder_for(root, index) for index in range(folders)]
    lines += ["  <dir>%s</dir>" % INTERFACE_FONTS]
    lines += ["  <cachedir>%s</cachedir>" % os.path.join(set_folder, "cache"), "</fontconfig>", ""]
    build_cache(os.path.join(set_folder, "fonts.conf"), lines)


def write_heavy_set(root):
    folder = os.path.join(root, "heavy")
    fonts = os.path.join(folder, "fonts")
    os.makedirs(fonts, exist_ok=True)
    for family, corners in HEAVY_FAMILIES.items():
        path = os.path.join(fonts, "%s-%d.otf" % (family.replace(" ", ""), corners))
        if not os.path.exists(path):
            write_heavy_font(family, corners, path)
    lines = ['<?xml version="1.0"?>', '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">',
             "<fontconfig>", "  <cachedir>%s</cachedir>" % os.path.join(folder, "cache"),
             "  <include>/etc/fonts/fonts.conf</include>", "  <dir>%s</dir>" % fonts,
             "</fontconfig>", ""]
    build_cache(os.path.join(folder, "fonts.conf"), lines)


def main(arguments):
    if len(arguments) < 2 or not all(argument.isdigit() for argument in arguments[1:]):
        sys.exit(__doc__)
    root = os.path.abspath(arguments[0])
    counts = sorted(int(argument) for argument in arguments[1:])
    for count in counts:
        if count % FILES_PER_FOLDER:
            sys.exit("each count must be a multiple of %d" % FILES_PER_FOLDER)
    source = small_font()
    jobs = [(source, folder_for(root, index), index * FILES_PER_FOLDER,
             (index + 1) * FILES_PER_FOLDER) for index in range(counts[-1] // FILES_PER_FOLDER)]
    with multiprocessing.Pool() as pool:
        pool.map(write_folder, jobs)
    for count in counts:
        write_configuration(root, count)
    write_heavy_set(root)


if __name__ == "__main__":
    main(sys.argv[1:])
