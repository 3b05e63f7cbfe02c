"""Writes clip files: parts, and sequences built from keyed poses."""
import json
import os

FIELDS = ('x', 'y', 'rotation', 'scaleX', 'scaleY', 'alpha')


def r(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


class Clip:
    def __init__(self, name, parts, rest, frame_rate=30, ppu=200):
        self.name = name
        self.parts = parts
        self.rest = rest
        self.frame_rate = frame_rate
        self.ppu = ppu
        self.sequences = []

    def add(self, name, frames, keys):
        """keys: (frame, transforms, ease) with transforms part -> fields, e.g. from Rig.solve."""
        tracks = {}
        for p in self.parts:
            n = p['name']
            used = [f for f in FIELDS if any(abs(k[1][n][f] - self.rest[n][f]) > 1e-6 for k in keys)]
            if not used:
                continue
            track = []
            for (frame, t, ease) in keys:
                key = {'frame': frame}
                for f in used:
                    key[f] = r(t[n][f])
                if ease and ease != 'linear':
                    key['ease'] = ease
                track.append(key)
            tracks[n] = track
        self.sequences.append({'name': name, 'frames': frames, 'tracks': tracks})
        self.frames = getattr(self, 'frames', {})
        self.frames[name] = frames

    def write(self, root):
        parts = []
        for p in self.parts:
            q = dict(p)
            for f in ('x', 'y', 'rotation'):
                if f in q:
                    q[f] = r(q[f])
            parts.append(q)
        doc = {'frameRate': self.frame_rate, 'pixelsPerUnit': self.ppu, 'parts': parts, 'sequences': self.sequences}
        path = os.path.join(root, self.name + '.clip.json')
        with open(path, 'w') as f:
            f.write('{\n  "frameRate": %s,\n  "pixelsPerUnit": %s,\n  "parts": [\n' % (self.frame_rate, self.ppu))
            f.write(',\n'.join('    ' + json.dumps(p) for p in parts))
            f.write('\n  ],\n  "sequences": [\n')
            seqs = []
            for s in self.sequences:
                lines = ['    { "name": %s, "frames": %d, "tracks": {' % (json.dumps(s['name']), s['frames'])]
                tr = ['      %s: %s' % (json.dumps(n), json.dumps(k)) for n, k in s['tracks'].items()]
                lines.append(',\n'.join(tr))
                lines.append('    } }')
                seqs.append('\n'.join(lines))
            f.write(',\n'.join(seqs))
            f.write('\n  ]\n}\n')


def loop(rig, frames, poses, ease='inOutSine'):
    """A looping sequence through `poses` evenly, back to the first on the last frame."""
    n = len(poses)
    keys = []
    for i, p in enumerate(poses):
        keys.append((round(i * (frames - 1) / n), rig.solve(p), ease))
    keys.append((frames - 1, rig.solve(poses[0]), None))
    return keys


def timed(rig, items):
    """Explicit keys: (frame, pose, ease)."""
    return [(f, rig.solve(p), e) for (f, p, e) in items]


def static(rig, p):
    return [(0, rig.solve(p), None)]
