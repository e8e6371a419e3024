"""Writes assets/Images/Text_Data.txt from the tables in texts_a.py, texts_b.py and texts_c.py.

Usage: python3 tools/texts/make_text_data.py [--check]
With --check nothing is written; the exit code says whether the committed file is up to date.
Lines longer than the place a text is shown in are reported (a rough width estimate).
"""
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "Images", "Text_Data.txt")
sys.path.insert(0, HERE)
T = {}
for m in ("texts_a", "texts_b", "texts_c"):
    mod = __import__(m)
    for k, v in mod.T.items():
        assert k not in T, k
        T[k] = v
# Column order of the file: language index 0..15.
COLS = ["ko", "ja", "fr", "ru", "pt", "de", "es", "th", "it", "id", "vi", "zs", "zt", "en", "hi", "tr"]
HEAD = ["ID", "Korean", "Japanese", "French", "Russian", "Portuguese", "German", "Spanish", "Thai",
        "Italian", "Indonesian", "Vietnamese", "Chinese_Simplified", "Chinese_Traditional", "English",
        "Hindi", "Turkish"]

# Where each text is shown: (font size, usable width in screen units, lines that fit).
PLACE = {}


def place(ids, size, width, lines=1):
    for i in ids:
        PLACE[i] = (size, width, lines)


place([0], 26, 330)
place([1], 33, 220)
place([2, 3, 4], 20, 400)
place([5], 24, 180)
place([6, 161], 20, 130)
place([7, 13, 18, 19, 35, 36, 40, 44, 79, 108, 111, 113, 114, 115, 151], 20, 380)
place([8, 12], 20, 320)
place([9], 20, 260)
place([10], 22, 160)
place([11, 42, 43, 61, 62, 63, 64, 155], 20, 200)
place([14, 15], 20, 400, 2)
place([16], 24, 140)
place([17], 24, 160)
place([20, 24, 27], 48, 460)
place([21], 18, 400)
place([22, 80, 81, 82, 83, 84, 85, 86, 87, 88, 90, 91, 92, 93], 18, 410)
place([23], 18, 460)
place([25], 20, 460)
place([26], 20, 160)
place([28, 31, 32], 20, 400, 2)
place([29, 30, 34, 41, 117, 118], 24, 230)
place([33], 20, 320)
place([37], 24, 120)
place([38], 20, 400, 2)
place([39], 14, 120)
place(range(45, 61), 18, 160)
place([65, 67, 69, 71, 73, 75, 77], 20, 380)
place([66, 68, 70, 72, 74, 76, 78], 20, 400, 2)
place([89, 94, 148, 149, 150, 152, 163], 20, 460, 2)
place([95, 96, 97, 98], 18, 460)
place([99], 18, 200, 2)
place([100], 20, 380)
place(range(101, 108), 20, 380)
place([109], 18, 370)
place([110, 116], 20, 400, 2)
place([112], 18, 400, 2)
place(range(119, 141), 24, 470, 4)
place([129, 130], 18, 470, 3)
place([141], 32, 460)
place([142], 22, 460, 2)
place([143], 22, 400)
place([144], 22, 400, 2)
place([145, 146, 147], 20, 240)
place([153, 154], 14, 180, 2)
place([156], 22, 380)
place([157, 158], 22, 400, 3)
place([159, 160], 22, 400, 2)
place([162], 26, 280)


def char_width(c, size):
    """A rough advance of one character in a proportional system font."""
    if unicodedata.category(c) in ("Mn", "Me", "Cf"):
        return 0
    if unicodedata.east_asian_width(c) in ("W", "F"):
        return size
    if 0x0E00 <= ord(c) <= 0x0E7F or 0x0900 <= ord(c) <= 0x097F:
        return 0.55 * size
    if c == " ":
        return 0.28 * size
    if c in "iljtf.,:;!'()":
        return 0.3 * size
    if c in "mwMW":
        return 0.85 * size
    if c.isupper():
        return 0.68 * size
    return 0.56 * size


def line_width(line, size):
    # A sender name can be long: count it as ten wide letters.
    line = line.replace("%s", "M" * 10).replace("%d", "0")
    return sum(char_width(c, size) for c in line)


warnings = 0
for i in range(164):
    assert i in T and i in PLACE, i
    size, usable, max_lines = PLACE[i]
    for k in COLS:
        s = T[i][k]
        assert s and not any(c in s for c in "\t\r\n\\"), (i, k)
        lines = s.split("|")
        if len(lines) > max_lines:
            print("%3d %s: %d lines, %d fit: %s" % (i, k, len(lines), max_lines, s))
            warnings += 1
        for ln in lines:
            w = line_width(ln, size)
            if w > usable:
                print("%3d %s: about %.0f wide, %d fit: %s" % (i, k, w, usable, ln))
                warnings += 1

rows = ["Text_Data\t164", "\t".join(HEAD)]
for i in range(164):
    texts = [T[i][k].replace("|", "\\n") for k in COLS]
    assert all(len(t.encode("utf-8")) <= 511 for t in texts), i
    rows.append("\t".join([str(i)] + texts))
data = ("\r\n".join(rows) + "\r\n").encode("utf-8")

if "--check" in sys.argv[1:]:
    with open(OUT, "rb") as f:
        same = f.read() == data
    print("up to date" if same else "Text_Data.txt differs from the tables")
    sys.exit(0 if same else 1)
with open(OUT, "wb") as f:
    f.write(data)
print("wrote %d bytes, %d width warnings" % (len(data), warnings))
