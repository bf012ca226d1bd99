#!/usr/bin/python3
"""Cuts a font down to the characters the game can show: printable ASCII and Latin-1, and every
other character in the game's sources and content (its texts are written there).
Usage: subset_font.py SOURCE_TREE IN.ttf OUT.ttf"""
import pathlib
import sys

from fontTools import subset


def main() -> int:
    src, font_in, font_out = sys.argv[1:4]
    chars = {chr(c) for c in list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))}
    for folder in ("engine", "game", "content"):
        for path in (pathlib.Path(src) / folder).rglob("*"):
            if path.suffix not in (".h", ".cpp", ".json"):
                continue
            chars.update(ch for ch in path.read_text(encoding="utf-8") if ord(ch) > 0x7F)
    options = subset.Options()
    options.layout_features = ["*"]
    font = subset.load_font(font_in, options)
    sub = subset.Subsetter(options)
    sub.populate(text="".join(sorted(chars)))
    sub.subset(font)
    subset.save_font(font, font_out, options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
