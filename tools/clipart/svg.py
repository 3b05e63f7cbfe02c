"""Small SVG writing helpers shared by the clip art: flat fills, a soft outline in a darker shade
of each fill, round joins."""
import math
import os

STROKE = 3.0


def shade(hex_colour, f):
    """The colour darkened (f < 1) or lightened (f > 1, towards white)."""
    h = hex_colour.lstrip('#')
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if f <= 1:
        r, g, b = (int(c * f) for c in (r, g, b))
    else:
        t = f - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return '#%02x%02x%02x' % (max(0, min(255, r)), max(0, min(255, g)), max(0, min(255, b)))


def outline_of(c):
    """The soft outline of a fill: half its own darker shade, half a warm brown, so light and dark
    parts share one line colour family. Gradient fills get a dark warm line."""
    if not c.startswith('#'):
        return '#3a2626'
    d = shade(c, 0.5).lstrip('#')
    warm = (0x5a, 0x32, 0x28)
    r, g, b = ((int(d[i:i + 2], 16) + w) // 2 for i, w in zip((0, 2, 4), warm))
    return '#%02x%02x%02x' % (r, g, b)


def line(c, w=None):
    """Outline attributes for a shape filled with `c`."""
    return 'stroke="%s" stroke-width="%.1f" stroke-linejoin="round" stroke-linecap="round"' % (
        outline_of(c), STROKE if w is None else w)


def fill(c, outline=True, w=None, extra=''):
    a = 'fill="%s"' % c
    if outline:
        a += ' ' + line(c, w)
    if extra:
        a += ' ' + extra
    return a


def circle(cx, cy, r, c, outline=True, w=None, extra=''):
    return '<circle cx="%.1f" cy="%.1f" r="%.1f" %s/>' % (cx, cy, r, fill(c, outline, w, extra))


def ellipse(cx, cy, rx, ry, c, outline=True, w=None, extra=''):
    return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" %s/>' % (cx, cy, rx, ry, fill(c, outline, w, extra))


def path(d, c, outline=True, w=None, extra=''):
    return '<path d="%s" %s/>' % (d, fill(c, outline, w, extra))


def stroke_path(d, c, w, extra=''):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" '
            'stroke-linejoin="round" %s/>' % (d, c, w, extra))


def rect(x, y, w, h, c, rx=0, outline=True, sw=None, extra=''):
    return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" %s/>' % (
        x, y, w, h, rx, fill(c, outline, sw, extra))


def poly(points, c, outline=True, w=None, extra=''):
    pts = ' '.join('%.1f,%.1f' % p for p in points)
    return '<polygon points="%s" %s/>' % (pts, fill(c, outline, w, extra))


def capsule(x1, y1, x2, y2, r1, r2, c, outline=True):
    """A limb from (x1, y1) radius r1 to (x2, y2) radius r2, round at both ends."""
    dx, dy = x2 - x1, y2 - y1
    L = math.hypot(dx, dy) or 1
    nx, ny = -dy / L, dx / L
    a1 = (x1 + nx * r1, y1 + ny * r1)
    b1 = (x1 - nx * r1, y1 - ny * r1)
    a2 = (x2 + nx * r2, y2 + ny * r2)
    b2 = (x2 - nx * r2, y2 - ny * r2)
    d = 'M%.1f,%.1f L%.1f,%.1f A%.1f,%.1f 0 0 1 %.1f,%.1f L%.1f,%.1f A%.1f,%.1f 0 0 1 %.1f,%.1f Z' % (
        a1[0], a1[1], a2[0], a2[1], r2, r2, b2[0], b2[1], b1[0], b1[1], r1, r1, a1[0], a1[1])
    return path(d, c, outline)


def star(cx, cy, r_out, r_in, n, c, rot=-90, outline=True, w=None):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts, c, outline, w)


def write(root, rel, w, h, body, defs='', size=None):
    """Writes an SVG drawn in a w x h space; `size` (pixels) sets its natural size if not w x h."""
    full = os.path.join(root, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    sw, sh = size if size else (w, h)
    with open(full, 'w') as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (sw, sh, w, h))
        if defs:
            f.write('<defs>%s</defs>\n' % defs)
        if isinstance(body, (list, tuple)):
            body = '\n'.join(body)
        f.write(body + '\n</svg>\n')
