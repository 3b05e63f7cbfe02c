"""The figure rig every character shares: a torso at the hips with a big head, two-piece arms and
legs, face overlays that switch by alpha, optional long hair, halo and a prop in the right hand.
Positions are clip pixels (y up, origin on the ground between the feet), 200 pixels a unit."""
import math

import svg
from svg import circle, ellipse, path, capsule, rect, poly, stroke_path, shade, star

PPU = 200
THIGH, SHIN = 26, 31          # hip to knee, knee to sole
HIP_X, SHOULDER_X = 10, 21

# Each picture: (width, height, joint x, joint y) in its own pixels (y down).
BOX = {
    'torso': (72, 80, 36, 72),
    'head': (84, 84, 42, 80),
    'upper': (26, 42, 13, 10),
    'lower': (36, 48, 18, 9),
    'thigh': (32, 46, 16, 10),
    'shin': (36, 48, 18, 9),
    'hair_back': (100, 150, 50, 40),
    'halo': (150, 150, 75, 75),
    'prop': (60, 60, 30, 50),
    'tear': (12, 16, 6, 8),
}


def pivot(kind):
    w, h, jx, jy = BOX[kind]
    return [round(jx / w, 4), round(jy / h, 4)]


# ----------------------------------------------------------------------------------------- art

def draw_torso(look):
    top, trim, obi = look['top'], look['trim'], look['obi']
    b = []
    if look.get('skirt'):
        b.append(path('M12,52 L4,78 Q36,84 68,78 L60,52 Z', look['skirt']))
    b.append(path('M16,22 Q16,12 26,11 L46,11 Q56,12 56,22 L61,70 Q61,74 57,74 L15,74 Q11,74 11,70 Z', top))
    # Under-collar and the left-over-right lapels.
    b.append(path('M27,11 L36,32 L45,11 Z', look.get('collar', '#fffaf0'), True, 2))
    b.append(stroke_path('M26,11 L40,40', trim, 4))
    b.append(stroke_path('M46,11 L34,34', trim, 4))
    b.append(rect(11, 46, 50, 13, obi, 3))
    b.append(stroke_path('M13,52.5 L59,52.5', shade(obi, 0.7), 2))
    if look.get('obi_knot'):
        b.append(poly([(36, 52), (26, 45), (26, 60)], look['obi_knot'], True, 2))
        b.append(poly([(36, 52), (46, 45), (46, 60)], look['obi_knot'], True, 2))
        b.append(circle(36, 52, 3.5, look['obi_knot'], True, 2))
    return b


def draw_torso_back(look):
    """The torso seen from behind: no collar, and the sash tied in a big bow."""
    top, obi = look['top'], look['obi']
    knot = look.get('obi_knot', shade(obi, 0.85))
    b = []
    if look.get('skirt'):
        b.append(path('M12,52 L4,78 Q36,84 68,78 L60,52 Z', look['skirt']))
    b.append(path('M16,22 Q16,12 26,11 L46,11 Q56,12 56,22 L61,70 Q61,74 57,74 L15,74 Q11,74 11,70 Z', top))
    b.append(path('M26,11 Q36,16 46,11 L46,14 Q36,20 26,14 Z', shade(top, 0.9), False))
    b.append(rect(11, 46, 50, 13, obi, 3))
    b.append(path('M36,52 L18,40 Q12,52 18,64 Z', knot, True, 2))
    b.append(path('M36,52 L54,40 Q60,52 54,64 Z', knot, True, 2))
    b.append(rect(31, 46, 10, 13, knot, 2, True, 2))
    return b


def draw_upper(look):
    return [capsule(13, 10, 13, 32, 8, 7.5, look['top'])]


def draw_lower(look):
    top, trim, skin = look['top'], look['trim'], look['skin']
    b = []
    b.append(circle(18, 37, 6.5, skin))
    if look.get('short_sleeves'):
        b.append(capsule(18, 8, 18, 31, 6, 5.5, skin))
        b.append(path('M11,4 L25,4 L26,14 L10,14 Z', top, True, 2))
    else:
        b.append(path('M12,5 Q18,1 24,5 L30,29 Q18,34 6,29 Z', top))
        b.append(path('M6,27 Q18,33 30,27 L30.5,31 Q18,37 5.5,31 Z', trim, True, 1.5))
    return b


def draw_thigh(look):
    r = 12 if look.get('wide_legs') else 8
    return [capsule(16, 10, 16, 34, r, r - 0.5, look['bottom'])]


def draw_shin(look):
    b = []
    if look.get('wide_legs'):
        b.append(ellipse(18, 40, 8, 5, look['shoe']))
        b.append(path('M6,6 Q18,0 30,6 L33,36 Q18,41 3,36 Z', look['bottom']))
    else:
        b.append(ellipse(19, 40, 8, 5.5, look['shoe']))
        b.append(capsule(18, 9, 18, 33, 7.5, 6.5, look.get('leg', look['bottom'])))
    return b


def draw_head(look):
    hair, skin = look['hair'], look['skin']
    b = []
    style = look.get('hair_style', 'bob')
    if style == 'buns':
        b += [circle(15, 24, 12, hair), circle(69, 24, 12, hair)]
    if style == 'spiky':
        b.append(poly([(14, 34), (10, 12), (26, 22), (30, 2), (42, 18), (56, 2), (58, 22), (74, 12), (70, 34)], hair))
    b.append(circle(42, 46, 30, skin))
    # Ears under the hair line.
    b.append(ellipse(12.5, 50, 4, 6, skin))
    b.append(ellipse(71.5, 50, 4, 6, skin))
    # The hair cap with its fringe.
    if style == 'spiky':
        cap = 'M11,48 Q8,18 42,15 Q76,18 73,48 L66,36 L60,42 L52,32 L44,40 L36,31 L28,41 L22,35 L17,46 Z'
    else:
        cap = 'M11,50 Q8,14 42,14 Q76,14 73,50 Q70,40 64,34 Q56,42 46,34 Q38,43 28,34 Q20,40 11,50 Z'
    if style == 'bald':
        b.append(path('M10,52 Q8,36 16,32 Q18,44 16,58 Z', hair))
        b.append(path('M74,52 Q76,36 68,32 Q66,44 68,58 Z', hair))
        b.append(stroke_path('M30,24 Q38,19 46,21', '#ffffff', 3, 'opacity="0.5"'))
    else:
        b.append(path(cap, hair))
        b.append(stroke_path('M24,22 Q34,17 44,19', shade(hair, 1.5), 2.5, 'opacity="0.6"'))
    if look.get('beard'):
        b.append(path('M18,58 Q22,84 42,84 Q62,84 66,58 Q56,68 42,68 Q28,68 18,58 Z', look['beard']))
        b.append(path('M30,62 Q42,56 54,62 Q48,66 42,64 Q36,66 30,62 Z', look['beard'], True, 2))
    if look.get('brows'):
        b.append(stroke_path('M24,38 L36,41 M60,38 L48,41', look['brows'], 3.5))
    acc = look.get('accessory')
    if acc == 'headband':
        b.append(path('M11,38 Q42,22 73,38 L73,44 Q42,29 11,44 Z', look['trim'], True, 2))
        b.append(path('M73,40 L82,30 L80,44 Z', look['trim'], True, 2))
    elif acc == 'flower':
        for i in range(5):
            a = math.radians(i * 72 - 90)
            b.append(circle(66 + 6 * math.cos(a), 22 + 6 * math.sin(a), 5, look['flower']))
        b.append(circle(66, 22, 3.5, '#ffd23f'))
    elif acc == 'crown':
        b.append(poly([(26, 20), (30, 6), (36, 15), (42, 2), (48, 15), (54, 6), (58, 20)], '#f5c542', True, 2))
        b.append(circle(42, 13, 3, '#e2452e', True, 1.5))
    elif acc == 'comb':
        b.append(path('M30,16 Q42,6 54,16 L52,20 Q42,12 32,20 Z', '#f5c542', True, 2))
        b.append(circle(42, 11, 3.5, '#e2452e', True, 1.5))
    return b


def eyes_open(look, dx=0):
    e = look.get('eye', '#2b1d1a')
    b = []
    for x in (31 + dx, 53 + dx):
        b.append(ellipse(x, 49, 4, 5.5, e, False))
        b.append(circle(x + 1.3, 47, 1.6, '#ffffff', False))
    return b


def cheeks():
    return [ellipse(23, 58, 5, 3, '#f08a7a', False, extra='opacity="0.55"'),
            ellipse(61, 58, 5, 3, '#f08a7a', False, extra='opacity="0.55"')]


def draw_face(look, kind):
    e = look.get('eye', '#2b1d1a')
    mouth = '#b8403a'
    b = []
    if kind == 'normal':
        b += eyes_open(look) + cheeks()
        b.append(stroke_path('M37,62 Q42,66 47,62', e, 2.5))
    elif kind == 'happy':
        b += cheeks()
        b.append(stroke_path('M26,50 Q31,43 36,50', e, 3))
        b.append(stroke_path('M48,50 Q53,43 58,50', e, 3))
        b.append(path('M35,60 Q42,60 49,60 Q48,70 42,70 Q36,70 35,60 Z', mouth, True, 1.5))
    elif kind == 'cry':
        b.append(stroke_path('M25,48 Q31,53 37,48', e, 3))
        b.append(stroke_path('M47,48 Q53,53 59,48', e, 3))
        b.append(path('M29,52 Q27,62 29,74 L33,74 Q34,62 33,52 Z', '#8fd3ff', False, extra='opacity="0.85"'))
        b.append(path('M51,52 Q50,62 51,74 L55,74 Q57,62 55,52 Z', '#8fd3ff', False, extra='opacity="0.85"'))
        b.append(ellipse(42, 64, 6, 5, mouth, True, 1.5))
        b.append(stroke_path('M26,40 L35,43', e, 2))
        b.append(stroke_path('M58,40 L49,43', e, 2))
    elif kind == 'fail':
        for x in (31, 53):
            b.append(stroke_path('M%d,45 L%d,53 M%d,45 L%d,53' % (x - 4, x + 4, x + 4, x - 4), e, 2.8))
        b.append(stroke_path('M34,64 Q38,60 42,64 Q46,68 50,64', e, 2.5))
        b.append(path('M70,26 Q76,36 70,38 Q64,36 70,26 Z', '#8fd3ff', True, 1.5))
    elif kind == 'surprised':
        b += eyes_open(look) + cheeks()
        b.append(ellipse(42, 63, 4, 5, mouth, True, 1.5))
    elif kind == 'side':
        # Looking left: one eye, the nose and mouth on the left, the hair over the back.
        b.append(ellipse(24, 49, 3.5, 5.5, e, False))
        b.append(circle(25, 47, 1.5, '#ffffff', False))
        b.append(ellipse(21, 58, 4.5, 3, '#f08a7a', False, extra='opacity="0.55"'))
        b.append(stroke_path('M15,62 Q19,64 23,62', e, 2.3))
        b.append(path('M44,17 Q74,14 74,50 Q74,70 60,74 Q52,60 48,44 Q46,30 44,17 Z', look['hair']))
    elif kind == 'back':
        b.append(circle(42, 46, 31, look['hair']))
        b.append(stroke_path('M30,30 Q36,50 32,70 M42,22 L42,74 M54,30 Q48,50 52,70', shade(look['hair'], 1.4), 2,
                             'opacity="0.5"'))
    return b


def draw_hair_back(look):
    hair = look['hair']
    style = look.get('hair_style')
    if style == 'long':
        hl = shade(hair, 1.35)
        return [path('M14,40 Q10,10 50,8 Q90,10 86,40 L92,128 Q70,142 50,136 Q30,142 8,128 Z', hair),
                stroke_path('M24,50 Q20,90 22,126 M76,50 Q80,90 78,126', hl, 2.5, 'opacity="0.7"'),
                stroke_path('M34,60 Q32,96 36,130 M66,60 Q68,96 64,130', hl, 2, 'opacity="0.5"')]
    if style == 'ponytail':
        return [path('M70,30 Q100,30 92,70 Q86,100 70,110 Q78,80 72,60 Q66,44 60,40 Z', hair),
                stroke_path('M80,40 Q90,66 78,96', shade(hair, 1.35), 2.5, 'opacity="0.7"'),
                circle(68, 32, 6, look.get('tie', look['trim']))]
    if style == 'braid':
        b = []
        # Over the right shoulder, so it shows beside the body.
        for i in range(5):
            b.append(ellipse(78 - i * 1.5, 70 + i * 13, 9 - i * 0.8, 8, hair))
        b.append(circle(72, 136, 5, look.get('tie', look['trim'])))
        return b
    return []


def draw_halo(look):
    b = [star(75, 75, 56, 42, 14, '#ffc94a', outline=True)]
    b.append(circle(75, 75, 42, '#ffdf7e'))
    b.append(circle(75, 75, 32, '#fff1b8', False))
    return b


def draw_prop(kind, look):
    if kind == 'fan':
        b = [path('M30,50 L4,20 Q30,-2 56,20 Z', look.get('prop_colour', '#e84a3c'))]
        b.append(path('M30,50 L14,26 Q30,14 46,26 Z', '#ffe0a0', False, extra='opacity="0.8"'))
        b.append(circle(30, 22, 5, '#ffffff', False))
        b.append(stroke_path('M30,50 L30,58', '#7a4a2a', 4))
        return b
    if kind == 'bells':
        b = [stroke_path('M30,58 L30,36', '#7a4a2a', 4)]
        for (x, y) in ((22, 30), (38, 30), (30, 18), (20, 16), (40, 16)):
            b.append(circle(x, y, 6, '#ffcc3a'))
        b.append(path('M30,36 Q10,40 6,56 M30,36 Q50,40 54,56', '#e84a3c', False))
        b.append(stroke_path('M30,36 Q14,42 10,56 M30,36 Q46,42 50,56', '#e84a3c', 3))
        return b
    if kind == 'ribbon':
        return [stroke_path('M30,56 L30,40', '#7a4a2a', 3.5),
                stroke_path('M30,40 Q10,30 24,18 Q40,6 22,2', look.get('prop_colour', '#ff6fb5'), 6),
                stroke_path('M30,40 Q10,30 24,18 Q40,6 22,2', shade(look.get('prop_colour', '#ff6fb5'), 1.4), 2)]
    if kind == 'sakaki':
        b = [stroke_path('M30,58 Q30,30 32,6', '#7a4a2a', 3.5)]
        for (x, y, a) in ((22, 40, -30), (40, 34, 30), (22, 24, -30), (40, 18, 30), (30, 6, 0)):
            b.append(ellipse(x, y, 8, 4.5, '#4c9a4a', True, 1.5, 'transform="rotate(%d %d %d)"' % (a, x, y)))
        b.append(rect(26, 26, 8, 14, '#ffffff', 0, True, 1.5))
        return b
    if kind == 'drumstick':
        return [capsule(30, 56, 30, 10, 3, 5, '#c98a4a')]
    if kind == 'cane':
        return [stroke_path('M30,58 L30,4 Q30,-4 38,-2', '#8a5a2a', 5)]
    return []


def draw_tear():
    return [path('M6,2 Q11,10 6,14 Q1,10 6,2 Z', '#8fd3ff', True, 1.2)]


def write_parts(root, folder, look):
    """Writes the figure's pictures into clips/<folder>/ and returns the part list."""
    files = {}

    def put(name, kind, body):
        w, h, _, _ = BOX[kind]
        rel = '%s/%s.svg' % (folder, name)
        svg.write(root, rel, w, h, body)
        files[name] = rel

    put('torso', 'torso', draw_torso(look))
    put('head', 'head', draw_head(look))
    put('upper_arm', 'upper', draw_upper(look))
    put('forearm', 'lower', draw_lower(look))
    put('thigh', 'thigh', draw_thigh(look))
    put('shin', 'shin', draw_shin(look))
    faces = look.get('faces', ['normal', 'happy', 'fail', 'back'])
    for f in faces:
        put('face_' + f, 'head', draw_face(look, f))
    if 'back' in faces:
        put('torso_back', 'torso', draw_torso_back(look))
    if draw_hair_back(look):
        put('hair_back', 'hair_back', draw_hair_back(look))
    if look.get('halo'):
        put('halo', 'halo', draw_halo(look))
    if look.get('prop'):
        put('prop', 'prop', draw_prop(look['prop'], look))
    if look.get('prop_l'):
        put('prop_l', 'prop', draw_prop(look['prop_l'], look))
    if look.get('tears'):
        put('tear', 'tear', draw_tear())
    return files, faces


def part(name, image, kind, parent=None, x=0, y=0, rotation=0, alpha=1):
    p = {'name': name, 'image': image, 'pivot': pivot(kind), 'x': x, 'y': y}
    if parent:
        p['parent'] = parent
    if rotation:
        p['rotation'] = rotation
    if alpha != 1:
        p['alpha'] = alpha
    return p


class Rig:
    """Parts in drawing order and a solver from poses to part transforms."""

    def __init__(self, root, folder, look):
        self.look = look
        files, self.faces = write_parts(root, folder, look)
        f = files
        P = []
        if 'halo' in f:
            P.append(part('halo', f['halo'], 'halo', 'head', 0, 34))
        if 'hair_back' in f:
            P.append(part('hair_back', f['hair_back'], 'hair_back', 'head', 0, 34))
        P.append(part('arm_r_up', f['upper_arm'], 'upper', 'torso', SHOULDER_X, 52))
        P.append(part('arm_r_low', f['forearm'], 'lower', 'arm_r_up', 0, -22))
        if 'prop' in f:
            P.append(part('prop', f['prop'], 'prop', 'arm_r_low', 0, -28, 180))
        for e in look.get('behind', []):
            P.append(e)
        P.append(part('leg_l_up', f['thigh'], 'thigh', 'torso', -HIP_X, 2))
        P.append(part('leg_l_low', f['shin'], 'shin', 'leg_l_up', 0, -THIGH))
        P.append(part('leg_r_up', f['thigh'], 'thigh', 'torso', HIP_X, 2))
        P.append(part('leg_r_low', f['shin'], 'shin', 'leg_r_up', 0, -THIGH))
        P.append(part('torso', f['torso'], 'torso', None, 0, THIGH + SHIN + 2))
        if 'back' in self.faces:
            P.append(part('torso_back', f['torso_back'], 'torso', 'torso', 0, 0, 0, 0))
            if 'hair_back' in f:
                # Seen from behind the hair hangs over the back.
                P.append(part('hair_over', f['hair_back'], 'hair_back', 'head', 0, 34, 0, 0))
        for e in look.get('middle', []):
            P.append(e)
        P.append(part('arm_l_up', f['upper_arm'], 'upper', 'torso', -SHOULDER_X, 52))
        P.append(part('arm_l_low', f['forearm'], 'lower', 'arm_l_up', 0, -22))
        if 'prop_l' in f:
            P.append(part('prop_l', f['prop_l'], 'prop', 'arm_l_low', 0, -28, 180))
        P.append(part('head', f['head'], 'head', 'torso', 0, 60))
        for face in self.faces:
            P.append(part('face_' + face, f['face_' + face], 'head', 'head', 0, 0, 0, 1 if face == 'normal' else 0))
        if 'tear' in f:
            P.append(part('tear_l', f['tear'], 'tear', 'head', -11, 26, 0, 0))
            P.append(part('tear_r', f['tear'], 'tear', 'head', 11, 26, 0, 0))
        for e in look.get('front', []):
            P.append(e)
        if look.get('root'):
            for p in P:
                if p['name'] == 'torso':
                    p['parent'] = look['root'][0]
                    p['y'] = look['root'][1] + p['y']
        if look.get('scale'):
            for p in P:
                if p['name'] == 'torso':
                    p['scaleX'] = p['scaleY'] = look['scale']
        self.parts = P
        self.rest = {p['name']: self._t(p) for p in P}

    @staticmethod
    def _t(p):
        return {'x': p.get('x', 0), 'y': p.get('y', 0), 'rotation': p.get('rotation', 0),
                'scaleX': p.get('scaleX', 1), 'scaleY': p.get('scaleY', 1), 'alpha': p.get('alpha', 1)}

    def solve(self, pose):
        """Pose: a dict of named angles (see `pose`); returns part -> transform."""
        t = {k: dict(v) for k, v in self.rest.items()}
        tr = pose.get('tr', 0)
        # Legs: outward spread and knee bend per side.
        ll_u, ll_l = -pose.get('l_out', 0), pose.get('l_knee', 0)
        lr_u, lr_l = pose.get('r_out', 0), -pose.get('r_knee', 0)
        t['leg_l_up']['rotation'] = ll_u
        t['leg_l_low']['rotation'] = ll_l
        t['leg_r_up']['rotation'] = lr_u
        t['leg_r_low']['rotation'] = lr_l
        hip_x = pose.get('hip_x', HIP_X)
        t['leg_l_up']['x'], t['leg_r_up']['x'] = -hip_x, hip_x
        sx = pose.get('sx', 1)

        def rot(v, a):
            a = math.radians(a)
            return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))

        lows = []
        for (hx, u, l) in ((-hip_x, ll_u, ll_l), (hip_x, lr_u, lr_l)):
            p = rot((hx * sx, 2), tr)
            k = rot((0, -THIGH), tr + u)
            s = rot((0, -SHIN), tr + u + l)
            lows.append(p[1] + k[1] + s[1])
        k = self.look.get('scale', 1)
        ty = (pose.get('lift', 0) - min(lows)) * k + (self.look['root'][1] if self.look.get('root') else 0)
        t['torso']['x'] = pose.get('tx', 0)
        t['torso']['y'] = ty
        t['torso']['rotation'] = tr
        t['torso']['scaleX'] = sx * k
        t['torso']['scaleY'] = pose.get('sy', 1) * k
        if 'prop_l_rot' in pose and 'prop_l' in t:
            t['prop_l']['rotation'] = pose['prop_l_rot']
        t['head']['rotation'] = pose.get('head', 0)
        # Arms: raise (outward and up) and elbow bend per side.
        t['arm_l_up']['rotation'] = -pose.get('l_raise', 0)
        t['arm_l_low']['rotation'] = -pose.get('l_bend', 0)
        t['arm_r_up']['rotation'] = pose.get('r_raise', 0)
        t['arm_r_low']['rotation'] = pose.get('r_bend', 0)
        if 'shoulder_x' in pose:
            t['arm_l_up']['x'], t['arm_r_up']['x'] = -pose['shoulder_x'], pose['shoulder_x']
        if 'prop_rot' in pose and 'prop' in t:
            t['prop']['rotation'] = pose['prop_rot']
        face = pose.get('face', 'normal')
        for f in self.faces:
            t['face_' + f]['alpha'] = 1 if f == face else 0
        for over in ('torso_back', 'hair_over'):
            if over in t:
                t[over]['alpha'] = 1 if face == 'back' else 0
        for name, fields in pose.get('extra', {}).items():
            if name in t:
                t[name].update(fields)
        return t
