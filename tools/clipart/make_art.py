#!/usr/bin/env python3
"""Writes Lumivale's character and stage art: the SVG parts and clip files in assets/clips/ and the
stage pictures in assets/stage/. Run from anywhere: python3 tools/clipart/make_art.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import figures  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..', 'assets'))


def main():
    clips_dir = os.path.join(ROOT, 'clips')
    clips = [figures.goddess(clips_dir)] + figures.dancers(clips_dir)
    import others  # noqa: E402
    clips += others.clips(clips_dir)
    others.stage(os.path.join(ROOT, 'stage'))
    for c in clips:
        c.write(clips_dir)
    for c in clips:
        print('%-16s %s' % (c.name, ', '.join('%s (%d)' % (s['name'], s['frames']) for s in c.sequences)))


if __name__ == '__main__':
    main()
