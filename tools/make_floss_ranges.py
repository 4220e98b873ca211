#!/usr/bin/env python3
"""Writes the supplied floss range files into resources/ from the public
thread colour tables (number,name,red,green,blue[,anchor]):

    tools/make_floss_ranges.py <folder holding dmc.csv and anchor.csv>

  DMCCottonFloss.csv      every DMC thread, its Anchor equivalent in field 7
  DMCMonochromeFloss.csv  the neutral greys of the DMC list (largest and
                          smallest of red, green, blue at most 4 apart),
                          lightest first
  AnchorFloss.csv         every Anchor thread, its own number in field 7

The blend files depend on the thread positions, so make them afresh after
running this (tool_threads_makeblends, see tools/threads_makeblends.cpp):

    cd resources && for r in DMCCottonFloss DMCMonochromeFloss AnchorFloss; do
        ../build/tools/tool_threads_makeblends $r.csv; done
"""
import csv
import os
import sys

SKEIN = [
    ("CountIndividually", "0"),
    ("SkeinLengthmm", "8000"),
    ("NumberOfStrandsInSkein", "6"),
    ("ThreadWidthmm", "0.4535714"),
    ("CanBeBlended", "1"),
    ("SmallestFabricCount", "56"),
    ("DefaultDisplayStyle", "2"),
    ("SkeinName", "Skein"),
    ("StitchName", "Stitch"),
    ("FixedSize", "0"),
    ("StitchSize", "2.54"),
]


def header(title):
    lines = ["# %s Colours" % title,
             "# DO NOT DELETE THIS LINE Short Title=%s" % title,
             "# Colour Definitions for the Ostravellinor Cross Stitch Chart Creator Program",
             "# Data defining the skein behaviour"]
    lines += ["# DO NOT DELETE THIS LINE %s=%s" % kv for kv in SKEIN]
    lines += ["# File format as in the next line.",
              "# ColourNumber,Description,Red,Green,Blue,RGB Value,Comment (ignored)"]
    return lines


def thread_line(row, equivalent):
    r, g, b = int(row["red"]), int(row["green"]), int(row["blue"])
    for text in (row["number"], row["name"], equivalent):
        if "," in text:
            sys.exit("a comma in %r would break the line's fields" % text)
    fields = [row["number"], row["name"], str(r), str(g), str(b), str(r + 256 * g + 65536 * b)]
    # A thread without an equivalent ends after its colour value: the seventh
    # field then reads as empty.
    if equivalent:
        fields.append(equivalent)
    return ",".join(fields)


def write(path, lines):
    with open(path, "w", encoding="cp1252", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")


def read(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def neutral(row):
    c = (int(row["red"]), int(row["green"]), int(row["blue"]))
    return max(c) - min(c) <= 4


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source = sys.argv[1]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    dmc = read(os.path.join(source, "dmc.csv"))
    anchor = read(os.path.join(source, "anchor.csv"))

    write(os.path.join(out, "DMCCottonFloss.csv"),
          header("DMC") + [thread_line(r, r["anchor"]) for r in dmc])

    greys = [r for r in dmc if neutral(r)]
    # Lightest first; equal brightness keeps the list's order.
    greys.sort(key=lambda r: -(int(r["red"]) + int(r["green"]) + int(r["blue"])))
    write(os.path.join(out, "DMCMonochromeFloss.csv"),
          header("DMC") + [thread_line(r, r["anchor"]) for r in greys])

    write(os.path.join(out, "AnchorFloss.csv"),
          header("Anchor") + [thread_line(r, r["number"]) for r in anchor])
    print("DMC %d, monochrome %d, Anchor %d threads" % (len(dmc), len(greys), len(anchor)))


if __name__ == "__main__":
    main()
