"""The actors, the stage pictures, the props and the effect clips."""
import math
import random

import svg
from svg import circle, ellipse, path, rect, poly, stroke_path, shade, star, capsule
from rig import Rig, part
from clip import Clip, loop, timed, static
from figures import P, SKIN, breathe

STAGE_PPU = 108  # stage pictures: 1920 pixels are the 17.8 units of the view


# ------------------------------------------------------------------------------------- helpers

def picture(root, rel, w, h, body, defs='', size=None):
    svg.write(root, rel, w, h, body, defs, size)
    return rel


def simple_clip(name, parts, frame_rate=30):
    rest = {}
    for p in parts:
        rest[p['name']] = {'x': p.get('x', 0), 'y': p.get('y', 0), 'rotation': p.get('rotation', 0),
                           'scaleX': p.get('scaleX', 1), 'scaleY': p.get('scaleY', 1), 'alpha': p.get('alpha', 1)}
    return Clip(name, parts, rest, frame_rate)


def pose_of(clip, changes):
    t = {k: dict(v) for k, v in clip.rest.items()}
    for n, f in changes.items():
        t[n].update(f)
    return t


def keys(clip, items):
    return [(f, pose_of(clip, ch), e) for (f, ch, e) in items]


# --------------------------------------------------------------------------------- extra parts

def vehicle_scooter(root, folder):
    body = [
        stroke_path('M40,88 L150,88', '#3b3f4a', 9),
        stroke_path('M40,88 L52,10', '#c0c6d0', 6),
        stroke_path('M38,10 L66,10', '#3b3f4a', 8),
        rect(36, 82, 112, 12, '#2fb5a8', 5),
        circle(44, 100, 12, '#3b3f4a'), circle(44, 100, 5, '#dfe4ea', False),
        circle(142, 100, 12, '#3b3f4a'), circle(142, 100, 5, '#dfe4ea', False),
    ]
    rel = picture(root, folder + '/scooter.svg', 180, 116, body)
    return part('scooter', rel, 'prop', None, 0, 0), rel


def vehicle_board(root, folder):
    body = [
        path('M14,20 Q8,10 20,10 L160,10 Q172,10 166,20 Q160,26 150,26 L30,26 Q20,26 14,20 Z', '#e2452e'),
        stroke_path('M30,17 L150,17', '#ffd166', 4),
        circle(40, 34, 8, '#ffd166'), circle(140, 34, 8, '#ffd166'),
    ]
    rel = picture(root, folder + '/board.svg', 180, 46, body)
    return rel


def mark_picture(root, folder, kind):
    if kind == 'hatena':
        body = [circle(30, 30, 26, '#fff6d8'),
                stroke_path('M20,22 Q20,10 30,10 Q42,10 42,22 Q42,30 32,33 L31,40', '#e2452e', 7),
                circle(31, 50, 4.5, '#e2452e', False)]
        return picture(root, folder + '/hatena.svg', 60, 60, body)
    if kind == 'puff':
        body = [circle(22, 34, 14, '#f4f4f8'), circle(38, 26, 16, '#f4f4f8'), circle(52, 36, 12, '#f4f4f8'),
                ellipse(36, 40, 20, 10, '#f4f4f8', False)]
        return picture(root, folder + '/puff.svg', 70, 56, body)
    if kind == 'note':
        body = [ellipse(18, 44, 10, 7, '#ffd166'), stroke_path('M27,42 L27,8 L44,14', '#ffd166', 5)]
        return picture(root, folder + '/note.svg', 50, 56, body)
    if kind == 'boulder':
        body = [path('M10,60 Q2,30 24,14 Q46,2 70,12 Q94,24 90,52 Q86,74 56,76 Q20,78 10,60 Z', '#9a8f86'),
                path('M26,30 Q36,22 48,26', '#c2b8ae', False), ellipse(64, 50, 10, 6, '#7f756d', False)]
        return picture(root, folder + '/boulder.svg', 96, 84, body)
    if kind == 'taiko':
        body = [path('M14,20 Q8,54 14,88 L106,88 Q112,54 106,20 Z', '#b5532a'),
                ellipse(60, 20, 46, 12, '#f6ead0'),
                stroke_path('M18,40 L102,40 M18,70 L102,70', '#3b2a20', 3),
                circle(30, 40, 3, '#f5c542', False), circle(60, 40, 3, '#f5c542', False), circle(90, 40, 3, '#f5c542', False),
                circle(30, 70, 3, '#f5c542', False), circle(60, 70, 3, '#f5c542', False), circle(90, 70, 3, '#f5c542', False),
                stroke_path('M22,88 L14,104 M98,88 L106,104', '#5a3a22', 6)]
        return picture(root, folder + '/taiko.svg', 120, 108, body)
    raise ValueError(kind)


def shide(x, y, k):
    """A folded paper streamer hanging from a sacred rope: three broad steps."""
    w, h = 16 * k, 14 * k
    pts = [(x, y), (x + w, y), (x + w, y + h), (x + w * 1.6, y + h), (x + w * 1.6, y + 2 * h), (x + w * 0.9, y + 2 * h),
           (x + w * 0.9, y + 3 * h), (x - w * 0.1, y + 3 * h), (x - w * 0.1, y + 2 * h), (x + w * 0.6, y + 2 * h),
           (x + w * 0.6, y + h), (x, y + h)]
    return poly(pts, '#fffdf6', True, 2)


def pivot_of(w, h, x, y):
    return [round(x / w, 4), round(y / h, 4)]


# -------------------------------------------------------------------------------------- actors

def actor_scooter(root):
    folder = 'actor_scooter'
    sc, _ = vehicle_scooter(root, folder)
    sc['pivot'] = pivot_of(180, 116, 90, 112)
    look = {'skin': SKIN, 'hair': '#5a3420', 'top': '#ffd23f', 'trim': '#2fb5a8', 'obi': '#2fb5a8',
            'bottom': '#3d6fb5', 'leg': '#3d6fb5', 'shoe': '#e2452e', 'hair_style': 'bob', 'short_sleeves': True,
            'accessory': 'headband', 'faces': ['normal', 'happy', 'side'],
            'behind': [sc], 'root': ('scooter', 34), 'scale': 0.85}
    rig = Rig(root, folder, look)
    c = Clip(folder, rig.parts, rig.rest)
    ride = dict(face='side', hip_x=3, shoulder_x=4, extra={'arm_r_up': {'alpha': 0}}, l_raise=60, l_bend=30,
                r_out=-8, l_out=6, l_knee=10)
    # Rolls in from the right, kicking, and stops with a little lean.
    frames = 60
    items = []
    for i, f in enumerate(range(0, 48, 8)):
        x = 420 * (1 - f / 48.0)
        kick = P(ride, r_out=-35 if i % 2 else 10, r_knee=20 if i % 2 else 0, extra={'arm_r_up': {'alpha': 0},
                                                                                   'scooter': {'x': x}})
        items.append((f, kick, 'outSine' if f >= 40 else 'linear'))
    items.append((48, P(ride, tr=-8, extra={'arm_r_up': {'alpha': 0}, 'scooter': {'x': 0}}), 'outSine'))
    items.append((frames - 1, P(ride, extra={'arm_r_up': {'alpha': 0}, 'scooter': {'x': 0}}), None))
    c.add('ride_scooter', frames, timed(rig, items))
    c.add('stand_wait', 30, loop(rig, 30, [P(ride, lift=0), P(ride, lift=3, head=-4)]))
    c.add('hand_front', 20, loop(rig, 20, [P(face='happy', r_raise=150, r_bend=30, l_raise=20),
                                           P(face='happy', r_raise=150, r_bend=-30, l_raise=20)]))
    add_dance(rig, c)
    return c


def add_dance(rig, c, **base):
    """A happy bouncing dance every human actor has: arms pumping in turn, hips swaying."""
    c.add('dance', 20, loop(rig, 20, [
        P(face='happy', l_raise=150, l_bend=30, r_raise=40, r_bend=60, tr=-6, lift=4, **base),
        P(face='happy', l_raise=40, l_bend=60, r_raise=150, r_bend=30, tr=6, lift=0, **base)]))


def actor_skater(root):
    folder = 'actor_skater'
    rel = vehicle_board(root, folder)
    board = part('board', rel, 'prop', None, 0, 0)
    board['pivot'] = pivot_of(180, 46, 90, 44)
    look = {'skin': '#e9b48a', 'hair': '#f0c04a', 'top': '#5c5f6e', 'trim': '#e2452e', 'obi': '#e2452e',
            'bottom': '#2d3a5a', 'leg': '#2d3a5a', 'shoe': '#ffffff', 'hair_style': 'spiky', 'short_sleeves': True,
            'faces': ['normal', 'happy', 'side'], 'behind': [board], 'root': ('board', 30)}
    rig = Rig(root, folder, look)
    c = Clip(folder, rig.parts, rig.rest)
    crouch = dict(face='side', hip_x=3, shoulder_x=4, extra={'arm_r_up': {'alpha': 0}})

    def at(x, y=0, rot=0, **kw):
        q = P(crouch, **kw)
        q['extra'] = {'arm_r_up': {'alpha': 0}, 'board': {'x': x, 'y': y, 'rotation': rot}}
        return q
    c.add('ride_sketeboard', 60, timed(rig, [
        (0, at(420, l_raise=40, l_out=20, r_out=-20), 'linear'),
        (24, at(120, l_raise=40, l_out=30, r_out=-30, l_knee=40, r_knee=40), 'outQuad'),
        (32, at(40, 60, -14, l_raise=120, l_out=20, r_out=-20, l_knee=70, r_knee=70, face='happy'), 'inQuad'),
        (40, at(0, 0, 0, l_raise=60, l_out=25, r_out=-25, l_knee=30, r_knee=30), 'outSine'),
        (59, at(0, l_raise=20, l_out=20, r_out=-20), None)]))
    c.add('stand_wait', 30, loop(rig, 30, [at(0, l_raise=20, l_out=20, r_out=-20),
                                           at(0, l_raise=26, l_out=20, r_out=-20, lift=2, head=-3)]))
    c.add('age', 20, loop(rig, 20, [P(face='happy', l_raise=160, r_raise=160, l_out=8, r_out=8, lift=6),
                                    P(face='happy', l_raise=140, r_raise=140, l_bend=30, r_bend=30, l_out=8, r_out=8)]))
    add_dance(rig, c)
    return c


def actor_elder(root):
    folder = 'actor_elder'
    hat = mark_picture(root, folder, 'hatena')
    puff = mark_picture(root, folder, 'puff')
    marks = [part('hatena', hat, 'prop', 'head', 34, 70, 0, 0), part('puff', puff, 'prop', 'head', -30, 10, 0, 0)]
    marks[0]['pivot'] = pivot_of(60, 60, 30, 58)
    marks[1]['pivot'] = pivot_of(70, 56, 60, 40)
    look = {'skin': '#eec39a', 'hair': '#e8e4dc', 'top': '#8a5a3c', 'trim': '#d8b27a', 'obi': '#3b5a3c',
            'bottom': '#5a4a3c', 'leg': '#5a4a3c', 'shoe': '#d8b27a', 'wide_legs': True, 'hair_style': 'bald',
            'beard': '#f4f1ea', 'brows': '#f4f1ea', 'prop': 'cane', 'faces': ['normal', 'surprised', 'side', 'happy'],
            'front': marks}
    rig = Rig(root, folder, look)
    c = Clip(folder, rig.parts, rig.rest)
    stoop = dict(tr=6, head=-4, r_raise=20, r_bend=-20, prop_rot=190, l_raise=20, l_bend=-60)
    c.add('stand_wait', 40, loop(rig, 40, [P(stoop), P(stoop, head=-8, sy=0.98)]))
    c.add('tameiki', 40, timed(rig, [
        (0, P(stoop), 'inOutSine'),
        (10, P(stoop, sy=1.03, head=6), 'inOutSine'),
        (22, P(stoop, tr=12, head=-16, sy=0.95, extra={'puff': {'alpha': 1, 'scaleX': 0.6, 'scaleY': 0.6}}), 'outSine'),
        (39, P(stoop, tr=12, head=-16, sy=0.95, extra={'puff': {'alpha': 0, 'scaleX': 1.4, 'scaleY': 1.4, 'x': -60}}),
         None)]))
    c.add('hatena', 30, timed(rig, [
        (0, P(stoop, face='surprised'), 'outQuad'),
        (8, P(stoop, face='surprised', head=14, extra={'hatena': {'alpha': 1, 'scaleX': 1.3, 'scaleY': 1.3}}), 'inOutSine'),
        (14, P(stoop, face='surprised', head=14, extra={'hatena': {'alpha': 1}}), None),
        (29, P(stoop, face='surprised', head=14, extra={'hatena': {'alpha': 1}}), None)]))
    side = dict(face='side', hip_x=3, shoulder_x=4, extra={'arm_l_up': {'alpha': 0}}, tr=6, r_raise=30, r_bend=-30,
                prop_rot=200)
    c.add('walk_left', 30, loop(rig, 30, [P(side, l_out=-18, r_out=18, r_knee=20), P(side, lift=2),
                                          P(side, l_out=18, r_out=-18, l_knee=20), P(side, lift=2)]))
    add_dance(rig, c, prop_rot=150)
    return c


def actor_strongman(root):
    folder = 'actor_strongman'
    rel = mark_picture(root, folder, 'boulder')
    rock = part('rock', rel, 'prop', 'torso', 0, 150, 0, 0)
    rock['pivot'] = pivot_of(96, 84, 48, 80)
    look = {'skin': '#d99a6c', 'hair': '#1e1a1a', 'top': '#f6f1e0', 'trim': '#3b6fb5', 'obi': '#3b6fb5',
            'bottom': '#f6f1e0', 'wide_legs': True, 'shoe': '#5a3a22', 'hair_style': 'spiky', 'accessory': 'headband',
            'short_sleeves': True, 'brows': '#1e1a1a', 'collar': '#d99a6c', 'scale': 1.25,
            'faces': ['normal', 'happy'], 'front': [rock]}
    rig = Rig(root, folder, look)
    c = Clip(folder, rig.parts, rig.rest)
    wide = dict(l_out=12, r_out=12, l_raise=25, r_raise=25, l_bend=-40, r_bend=-40)
    c.add('stand_wait', 40, loop(rig, 40, [P(wide), P(wide, sy=1.02)]))
    flex = dict(face='happy', l_out=14, r_out=14)
    c.add('age', 24, loop(rig, 24, [P(flex, l_raise=90, l_bend=95, r_raise=90, r_bend=95),
                                    P(flex, l_raise=100, l_bend=110, r_raise=100, r_bend=110, sy=1.03, lift=2)]))
    c.add('get_item', 50, timed(rig, [
        (0, P(wide), 'inOutSine'),
        (12, P(wide, l_out=40, r_out=40, l_knee=80, r_knee=80, l_raise=20, r_raise=20, l_bend=20, r_bend=20,
               extra={'rock': {'alpha': 1, 'y': -10}}), 'inOutSine'),
        (30, P(wide, face='happy', l_raise=170, r_raise=170, l_bend=0, r_bend=0, extra={'rock': {'alpha': 1, 'y': 150}}),
         'outSine'),
        (49, P(wide, face='happy', l_raise=165, r_raise=165, l_bend=5, r_bend=5, lift=2,
               extra={'rock': {'alpha': 1, 'y': 152}}), None)]))
    add_dance(rig, c, l_out=12, r_out=12)
    return c


def actor_drummer(root):
    folder = 'actor_drummer'
    rel = mark_picture(root, folder, 'taiko')
    drum = part('taiko', rel, 'prop', None, 0, 0)
    drum['pivot'] = pivot_of(120, 108, 60, 104)
    look = {'skin': SKIN, 'hair': '#2a1b1a', 'top': '#e2452e', 'trim': '#ffffff', 'obi': '#ffffff',
            'bottom': '#2a2a3a', 'leg': '#2a2a3a', 'shoe': '#ffffff', 'hair_style': 'bob', 'accessory': 'headband',
            'short_sleeves': True, 'prop': 'drumstick', 'prop_l': 'drumstick', 'faces': ['normal', 'happy'],
            'front': [drum]}
    rig = Rig(root, folder, look)
    c = Clip(folder, rig.parts, rig.rest)
    rest = dict(l_out=10, r_out=10, l_raise=40, r_raise=40, l_bend=40, r_bend=40, prop_rot=100, prop_l_rot=260)
    c.add('stand_wait', 40, loop(rig, 40, [P(rest), P(rest, l_raise=44, r_raise=44, sy=1.02)]))
    c.add('age', 16, loop(rig, 16, [
        P(face='happy', l_out=14, r_out=14, l_raise=150, l_bend=30, r_raise=50, r_bend=60, prop_rot=150),
        P(face='happy', l_out=14, r_out=14, l_raise=50, l_bend=60, r_raise=150, r_bend=30, prop_l_rot=210)], 'inOutQuad'))
    c.add('hand_front', 20, loop(rig, 20, [P(face='happy', r_raise=150, r_bend=30, l_raise=40, l_bend=40),
                                           P(face='happy', r_raise=150, r_bend=-30, l_raise=40, l_bend=40)]))
    add_dance(rig, c, prop_rot=150, prop_l_rot=210)
    return c


def actor_rooster(root):
    folder = 'actor_rooster'
    W = lambda n, w, h, body: picture(root, '%s/%s.svg' % (folder, n), w, h, body)
    body = W('body', 120, 100, [path('M14,50 Q10,20 50,18 Q96,16 106,46 Q112,80 70,90 Q24,94 14,50 Z', '#f4efe6'),
                                path('M40,60 Q60,84 88,62', '#e8ddc8', False)])
    tail = W('tail', 110, 120, [path('M90,100 Q40,90 20,40 Q50,60 70,70 Q40,30 50,6 Q70,50 96,70 Q90,40 100,20 '
                                     'Q110,70 96,100 Z', '#2b3a5a'),
                                stroke_path('M90,96 Q60,70 54,22', '#4a6a9a', 3)])
    wing = W('wing', 80, 60, [path('M10,12 Q40,2 70,14 Q76,40 50,52 Q24,54 10,12 Z', '#e8ddc8'),
                              stroke_path('M24,22 Q44,30 56,42 M20,32 Q36,40 44,48', '#c9b99a', 2.5)])
    head = W('head', 70, 90, [path('M18,8 Q24,-2 30,8 Q36,-4 42,8 Q48,0 50,14 L20,18 Z', '#e2452e'),
                              path('M20,74 Q14,40 22,22 Q34,10 48,20 Q58,34 52,60 L46,80 Z', '#f4efe6'),
                              poly([(14, 34), (2, 40), (14, 44)], '#f5b82e'),
                              path('M16,46 Q12,62 22,62 Q26,54 20,46 Z', '#e2452e'),
                              circle(26, 32, 4, '#2b1d1a', False), circle(27, 31, 1.4, '#ffffff', False)])
    leg = W('leg', 40, 60, [stroke_path('M20,6 L20,44', '#f5b82e', 6),
                            stroke_path('M20,44 L8,54 M20,44 L32,54 M20,44 L20,56', '#f5b82e', 5)])
    note = W('note', 50, 56, [ellipse(18, 44, 10, 7, '#ffd166'), stroke_path('M27,42 L27,8 L44,14', '#ffd166', 5)])
    parts = [
        dict(part('tail', tail, 'prop', 'body', 40, 30), pivot=pivot_of(110, 120, 90, 100)),
        dict(part('leg_back', leg, 'prop', 'body', 10, -36), pivot=pivot_of(40, 60, 20, 6)),
        dict(part('body', body, 'prop', None, 0, 60), pivot=pivot_of(120, 100, 60, 60)),
        dict(part('leg_front', leg, 'prop', 'body', -8, -34), pivot=pivot_of(40, 60, 20, 6)),
        dict(part('wing', wing, 'prop', 'body', 10, 8), pivot=pivot_of(80, 60, 14, 14)),
        dict(part('head', head, 'prop', 'body', -36, 26), pivot=pivot_of(70, 90, 40, 78)),
        dict(part('note', note, 'prop', 'head', -40, 80, 0, 0), pivot=pivot_of(50, 56, 25, 50)),
    ]
    c = simple_clip(folder, parts)
    c.add('stand_wait', 30, keys(c, [(0, {}, 'inOutSine'), (8, {'head': {'rotation': 30, 'y': 16}}, 'inOutSine'),
                                     (14, {'head': {'rotation': 0}}, 'inOutSine'), (29, {}, None)]))
    c.add('age', 24, keys(c, [
        (0, {'head': {'rotation': -30, 'y': 34}, 'wing': {'rotation': 20}, 'note': {'alpha': 0}}, 'outSine'),
        (6, {'head': {'rotation': -40, 'y': 36}, 'wing': {'rotation': 60}, 'body': {'rotation': -8},
             'note': {'alpha': 1, 'y': 90, 'x': -50}}, 'inOutSine'),
        (12, {'head': {'rotation': -36, 'y': 36}, 'wing': {'rotation': 10}, 'body': {'rotation': -6},
              'note': {'alpha': 1, 'y': 110, 'x': -60}}, 'inOutSine'),
        (18, {'head': {'rotation': -40, 'y': 36}, 'wing': {'rotation': 60}, 'body': {'rotation': -8},
              'note': {'alpha': 0, 'y': 130, 'x': -70}}, 'inOutSine'),
        (23, {'head': {'rotation': -30, 'y': 34}, 'wing': {'rotation': 20}, 'note': {'alpha': 0}}, None)]))
    c.add('walk_right', 20, keys(c, [
        (0, {'leg_front': {'rotation': 25}, 'leg_back': {'rotation': -25}, 'body': {'y': 60, 'scaleX': -1},
             'head': {'rotation': 6}}, 'inOutSine'),
        (10, {'leg_front': {'rotation': -25}, 'leg_back': {'rotation': 25}, 'body': {'y': 64, 'scaleX': -1},
              'head': {'rotation': -6}}, 'inOutSine'),
        (19, {'leg_front': {'rotation': 25}, 'leg_back': {'rotation': -25}, 'body': {'y': 60, 'scaleX': -1},
              'head': {'rotation': 6}}, None)]))
    c.add('dance', 20, keys(c, [
        (0, {'body': {'rotation': -8, 'y': 60}, 'head': {'rotation': -20}, 'wing': {'rotation': 40},
             'leg_front': {'rotation': 15}, 'leg_back': {'rotation': -10}}, 'inOutSine'),
        (10, {'body': {'rotation': 8, 'y': 68}, 'head': {'rotation': 10}, 'wing': {'rotation': 0},
              'leg_front': {'rotation': -10}, 'leg_back': {'rotation': 15}}, 'inOutSine'),
        (19, {'body': {'rotation': -8, 'y': 60}, 'head': {'rotation': -20}, 'wing': {'rotation': 40},
              'leg_front': {'rotation': 15}, 'leg_back': {'rotation': -10}}, None)]))
    return c


# --------------------------------------------------------------------------------- effect clips

def mirror_ball(root):
    folder = 'mirror_ball'
    W = lambda n, w, h, body, defs='': picture(root, '%s/%s.svg' % (folder, n), w, h, body, defs)
    chain = W('chain', 10, 100, [stroke_path('M5,0 L5,100', '#c0c6d0', 3)])

    def ball(shift):
        b = [circle(60, 60, 54, '#9aa6b8')]
        for row in range(-5, 6):
            y = 60 + row * 10
            half = math.sqrt(max(0, 54 ** 2 - (row * 10) ** 2))
            n = max(2, int(half / 8))
            for i in range(-n, n + 1):
                x = 60 + (i + shift) * (half / (n + 0.5))
                if abs(x - 60) < half - 3:
                    light = 1.0 + 0.6 * max(0, math.cos((i + shift) * 0.9 + row * 0.4))
                    b.append(rect(x - 4, y - 4, 8, 8, shade('#b8c4d6', light), 1.5, False))
        b.append(circle(60, 60, 54, '#ffffff', True, 3, 'fill-opacity="0"'))
        b.append(ellipse(40, 36, 12, 8, '#ffffff', False, extra='opacity="0.8"'))
        return b
    a = W('ball_a', 120, 120, ball(0))
    bb = W('ball_b', 120, 120, ball(0.5))
    glint = W('glint', 60, 60, [star(30, 30, 28, 6, 4, '#ffffff', 0, False), circle(30, 30, 6, '#fff6c8', False)])
    parts = [
        dict(part('chain', chain, 'prop', None, 0, 0), pivot=[0.5, 0.0]),
        dict(part('ball_a', a, 'prop', 'chain', 0, -100), pivot=[0.5, 0.0]),
        dict(part('ball_b', bb, 'prop', 'chain', 0, -100, 0, 0), pivot=[0.5, 0.0]),
        dict(part('glint1', glint, 'prop', 'ball_a', -24, -36, 0, 0), pivot=[0.5, 0.5]),
        dict(part('glint2', glint, 'prop', 'ball_a', 26, -80, 0, 0), pivot=[0.5, 0.5]),
    ]
    c = simple_clip('mirror_ball', parts)
    items = []
    for f in range(0, 24, 3):
        on = (f // 3) % 2 == 1
        items.append((f, {'ball_a': {'alpha': 0 if on else 1}, 'ball_b': {'alpha': 1 if on else 0},
                          'glint1': {'alpha': 1 if f in (0, 3) else 0, 'rotation': f * 8},
                          'glint2': {'alpha': 1 if f in (12, 15) else 0, 'rotation': -f * 8},
                          'chain': {'rotation': 3 * math.sin(f / 24 * 2 * math.pi)}}, 'hold'))
    items.append((23, items[0][1], None))
    c.add('spin', 24, keys(c, items))
    c.add('stop', 1, keys(c, [(0, {}, None)]))
    return c


def light_shaft(root, name, width, colour):
    """A light shaft from the opened cave, 4.5 units long, narrow at its origin and fading out."""
    defs = ('<linearGradient id="fade" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="%s" '
            'stop-opacity="0.9"/><stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>'
            % (colour, colour))
    rel = picture(root, 'cave_light/%s.svg' % name, width, 900, [
        path('M%d,900 L0,0 L%d,0 Z' % (width / 2, width), 'url(#fade)', False),
        path('M%d,900 L%d,0 L%d,0 Z' % (width / 2, width * 0.3, width * 0.7), '#ffffff', False,
             extra='fill-opacity="0.3"')], defs)
    p = dict(part('shaft', rel, 'prop', None, 0, 0), pivot=[0.5, 1.0])
    c = simple_clip(name, [p])
    c.add('shine', 90, keys(c, [
        (0, {'shaft': {'rotation': -6, 'scaleX': 1}}, 'inOutSine'),
        (45, {'shaft': {'rotation': 6, 'scaleX': 1.25, 'alpha': 0.8}}, 'inOutSine'),
        (89, {'shaft': {'rotation': -6, 'scaleX': 1}}, None)]))
    return c


def bonfire(root):
    folder = 'bonfire'
    W = lambda n, w, h, body: picture(root, '%s/%s.svg' % (folder, n), w, h, body)
    stand = W('stand', 90, 120, [stroke_path('M20,118 L45,50 L70,118 M28,118 L62,60 M62,118 L28,60', '#4a3a2e', 5),
                                 path('M10,50 L80,50 L70,70 L20,70 Z', '#5a4a3e'),
                                 stroke_path('M14,56 L76,56', '#8a7a6e', 2)])
    flame = W('flame', 90, 110, [path('M45,108 Q6,100 14,62 Q20,40 34,22 Q34,46 46,50 Q44,24 56,4 Q64,34 72,44 '
                                      'Q86,64 78,90 Q70,108 45,108 Z', '#ff8a2a'),
                                 path('M45,104 Q24,96 28,76 Q34,62 42,52 Q46,70 54,72 Q58,58 62,54 Q72,74 66,90 '
                                      'Q60,104 45,104 Z', '#ffd23f', False)])
    parts = [dict(part('stand', stand, 'prop', None, 0, 0), pivot=[0.5, 1.0]),
             dict(part('flame', flame, 'prop', 'stand', 0, 66), pivot=[0.5, 0.98])]
    c = simple_clip('bonfire', parts)
    c.add('burn', 24, keys(c, [
        (0, {'flame': {'scaleX': 1, 'scaleY': 1}}, 'inOutSine'),
        (6, {'flame': {'scaleX': 0.92, 'scaleY': 1.12, 'rotation': 4}}, 'inOutSine'),
        (12, {'flame': {'scaleX': 1.06, 'scaleY': 0.94, 'rotation': -3}}, 'inOutSine'),
        (18, {'flame': {'scaleX': 0.95, 'scaleY': 1.08, 'rotation': -5}}, 'inOutSine'),
        (23, {'flame': {'scaleX': 1, 'scaleY': 1}}, None)]))
    return c


def clips(root):
    out = [actor_scooter(root), actor_skater(root), actor_elder(root), actor_strongman(root), actor_drummer(root),
           actor_rooster(root), mirror_ball(root), bonfire(root)]
    out.append(light_shaft(root, 'light_shaft1', 240, '#fff1b0'))
    out.append(light_shaft(root, 'light_shaft2', 170, '#ffd98a'))
    return out


# --------------------------------------------------------------------------------- the stage

def stage(root):
    random.seed(7)
    # The backdrop: a night sky with stars over wooded hills and the cliff with the cave mouth.
    W, H = 1920, 1080
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#1c1838"/><stop offset="0.55" stop-color="#3a2c56"/>'
            '<stop offset="1" stop-color="#7a4a5a"/></linearGradient>'
            '<radialGradient id="mouth" cx="0.5" cy="0.6" r="0.6">'
            '<stop offset="0" stop-color="#120a10"/><stop offset="1" stop-color="#2a1a22"/></radialGradient>')
    b = [rect(0, 0, W, H, 'url(#sky)', 0, False)]
    for _ in range(90):
        x, y = random.uniform(0, W), random.uniform(0, 420)
        b.append(circle(x, y, random.choice([1.5, 2, 2.5, 3]), '#fff6d8', False,
                        extra='opacity="%.2f"' % random.uniform(0.4, 0.95)))
    b.append(circle(1620, 150, 46, '#fff1c8', False, extra='opacity="0.9"'))
    b.append(circle(1640, 138, 42, '#3a2c56', False))
    # Far hills.
    b.append(path('M0,560 Q240,430 480,520 Q700,600 900,470 Q1180,380 1400,500 Q1650,610 1920,470 L1920,1080 L0,1080 Z',
                  '#2e3a4a', False))
    # Trees on the hills.
    for i in range(26):
        x = i * 78 + random.uniform(-20, 20)
        if 620 < x < 1300:
            continue
        y = 560 + 40 * math.sin(i)
        b.append(poly([(x - 34, y + 60), (x, y - 70), (x + 34, y + 60)], '#25443c'))
    # The cliff with the cave: the mouth sits at world (-0.25, 2.0), 2.2 units wide.
    cx, cy = 960 - 0.25 * 108, 540 - 2.0 * 108
    b.append(path('M520,1080 Q520,640 600,420 Q660,190 860,120 Q1000,70 1160,140 Q1330,230 1380,470 '
                  'Q1430,700 1420,1080 Z', '#6a5a58'))
    b.append(path('M600,420 Q700,300 820,330 Q760,420 700,560 Z', '#7c6a66', False))
    b.append(path('M1180,220 Q1300,320 1330,520 Q1250,420 1200,330 Z', '#5a4a4a', False))
    b.append(path('M%.0f,%.0f Q%.0f,%.0f %.0f,%.0f Q%.0f,%.0f %.0f,%.0f Z' % (
        cx - 120, cy + 130, cx - 130, cy - 150, cx, cy - 150, cx + 130, cy - 150, cx + 120, cy + 130),
        'url(#mouth)'))
    b.append(ellipse(cx, cy + 126, 126, 16, '#3a2c2c', False))
    # Strata in the rock.
    for (d, w) in (('M640,520 Q760,480 840,500', 5), ('M600,700 Q700,660 800,690', 5), ('M1120,300 Q1220,320 1300,380', 5),
                   ('M1160,560 Q1260,540 1370,600', 5), ('M700,300 Q780,250 860,260', 4)):
        b.append(stroke_path(d, '#5a4a48', w, 'opacity="0.7"'))
    # A sacred rope across the top of the mouth, with its paper streamers.
    b.append(stroke_path('M%.0f,%.0f Q%.0f,%.0f %.0f,%.0f' % (cx - 170, cy - 120, cx, cy - 60, cx + 170, cy - 120),
                         '#e8c878', 16))
    b.append(stroke_path('M%.0f,%.0f Q%.0f,%.0f %.0f,%.0f' % (cx - 170, cy - 120, cx, cy - 60, cx + 170, cy - 120),
                         '#b89a58', 4))
    for k in (-0.6, -0.2, 0.2, 0.6):
        x = cx + k * 170
        y = cy - 120 + 60 * (1 - k * k) - 2
        b.append(shide(x - 6, y, 1.2))
    # Moss and stones around the mouth.
    for (dx, dy, r) in ((-150, 90, 40), (150, 100, 46), (-180, -40, 30), (190, -20, 34), (-90, -170, 30), (110, -170, 26)):
        b.append(ellipse(cx + dx, cy + dy, r, r * 0.7, '#7e6e6a'))
    for (dx, dy) in ((-140, -110), (150, -90), (0, -190), (-170, 40), (175, 60)):
        b.append(ellipse(cx + dx, cy + dy, 34, 14, '#5e7a4a', False, extra='opacity="0.9"'))
    # The ground in front, warm earth with a stone path.
    b.append(path('M0,700 Q480,660 960,680 Q1440,660 1920,700 L1920,1080 L0,1080 Z', '#8a5a3c'))
    b.append(path('M820,680 L1100,680 L1320,1080 L600,1080 Z', '#a07a5a', False))
    for i in range(7):
        y = 700 + i * 56
        w = 150 + i * 60
        b.append(rect(960 - 27 - w / 2, y, w, 22, '#b89a7a', 10, False, extra='opacity="0.7"'))
    picture(root, 'backdrop.svg', W, H, b, defs)

    # The wooden stage the dancers stand on: 12 units wide.
    sw, sh = 1300, 340
    s = [path('M60,120 L1240,120 L1300,240 L0,240 Z', '#c98a4a'),
         rect(0, 240, 1300, 90, '#8a5a32', 4)]
    for i in range(1, 14):
        x0 = 60 + i * (1180 / 14.0)
        x1 = i * (1300 / 14.0)
        s.append(stroke_path('M%.0f,122 L%.0f,238' % (x0, x1), '#a86e3a', 3))
    s.append(stroke_path('M0,285 L1300,285', '#6a4226', 3))
    # The sacred rope along the front with its paper zigzags.
    s.append(stroke_path('M0,250 Q162,290 325,250 Q487,290 650,250 Q812,290 975,250 Q1137,290 1300,250', '#e8c878', 12))
    for i in range(8):
        x = 80 + i * 162
        s.append(shide(x, 262, 0.8))
    picture(root, 'stage.svg', sw, sh, s)

    # The rock door: a boulder with a rope across it.
    dw, dh = 290, 300
    d = [path('M10,286 L6,210 Q4,170 22,138 L34,96 Q52,56 88,40 L120,20 Q160,8 196,22 L236,44 Q268,70 276,112 '
              'L286,168 Q292,228 282,288 Q150,298 10,286 Z', '#8c7c74'),
         stroke_path('M120,20 L132,70 L112,110 M236,44 L214,96 M22,138 L64,150 L80,196', '#6e605a', 3),
         path('M60,90 Q110,40 170,50 Q120,70 90,120 Z', '#a8988e', False),
         path('M200,200 Q240,180 250,240 Q220,230 200,200 Z', '#6e605a', False),
         ellipse(90, 210, 40, 20, '#7a6c66', False),
         stroke_path('M18,140 Q150,190 282,130', '#e8c878', 14),
         stroke_path('M18,140 Q150,190 282,130', '#b89a58', 3)]
    for x in (70, 150, 230):
        y = 160 + (10 if x == 150 else 0)
        d.append(shide(x, y, 1.0))
    for (x, y) in ((40, 90), (250, 110), (150, 30), (30, 230), (260, 250)):
        d.append(ellipse(x, y, 26, 10, '#5e7a4a', False, extra='opacity="0.9"'))
    picture(root, 'door.svg', dw, dh, d)

    # The glow of the opened cave.
    g_defs = ('<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/>'
              '<stop offset="0.35" stop-color="#fff1b0"/><stop offset="0.7" stop-color="#ffc850" stop-opacity="0.5"/>'
              '<stop offset="1" stop-color="#ff9a30" stop-opacity="0"/></radialGradient>')
    picture(root, 'glow.svg', 420, 420, [circle(210, 210, 210, 'url(#g)', False)], g_defs)

    # A washtub turned upside down, for the dancers to stand on.
    t = [path('M28,8 L132,8 L146,80 L14,80 Z', '#c98a4a'),
         rect(6, 78, 148, 18, '#b0763a', 6),
         stroke_path('M24,28 L136,28 M20,58 L140,58', '#5a5a66', 6),
         stroke_path('M56,10 L50,78 M80,10 L80,78 M104,10 L110,78', '#a86e3a', 2.5),
         ellipse(80, 8, 52, 5, '#d89a5a', False)]
    picture(root, 'tarai.svg', 160, 104, t)

    # A sacred tree in a pot, with the mirror and jewels hung on it.
    k = [path('M60,240 L100,240 L92,200 L68,200 Z', '#7a4a2a'),
         stroke_path('M80,200 L80,60', '#6a4226', 8)]
    for (x, y, a) in ((50, 80, -30), (110, 70, 30), (40, 130, -20), (120, 120, 20), (80, 40, 0), (60, 170, -10),
                      (100, 165, 10)):
        k.append(ellipse(x, y, 30, 14, '#4c9a4a', True, 2, 'transform="rotate(%d %d %d)"' % (a, x, y)))
    k.append(circle(80, 110, 22, '#dfe8f0'))
    k.append(circle(80, 110, 15, '#f6f8ff', False))
    for (x, y, c) in ((46, 150, '#2fb5a8'), (114, 150, '#e2452e'), (60, 170, '#ffd23f'), (100, 172, '#2fb5a8')):
        k.append(path('M%d,%d q8,-8 8,2 q0,10 -10,10 q4,-4 2,-12 z' % (x, y), c, True, 1.5))
    picture(root, 'sakaki.svg', 160, 250, k)

    # The crowd, seen from behind: heads, shoulders and raised hands, warm tones.
    cw, ch = 1920, 300
    cr = []
    random.seed(11)
    colours = ['#6a4a3a', '#5a3a3a', '#7a5a3a', '#4a3a4a', '#6a5040', '#5a4048']
    hairs = ['#2a1b1a', '#3a2a20', '#5a3a22', '#1e1a22', '#7a4a2a']
    for row, (y0, r) in enumerate(((150, 44), (210, 52))):
        n = 16 if row == 0 else 13
        for i in range(n):
            x = (i + 0.5) * cw / n + random.uniform(-18, 18) + (30 if row == 0 else 0)
            body = random.choice(colours)
            if random.random() < 0.45:
                side = random.choice([-1, 1])
                cr.append(capsule(x + side * r * 0.7, y0 + 10, x + side * r * 1.1, y0 - r * 1.7, 10, 9, body))
                cr.append(circle(x + side * r * 1.1, y0 - r * 1.8, 11, '#e8b48a'))
                if random.random() < 0.5:
                    cr.append(ellipse(x + side * r * 1.1, y0 - r * 2.3, 16, 18, random.choice(
                        ['#ffd23f', '#ff8fa3', '#39a0c8', '#ffffff']), True, 2.5))
            cr.append(path('M%.0f,%d Q%.0f,%.0f %.0f,%.0f Q%.0f,%.0f %.0f,%d Z' % (
                x - r * 1.25, ch, x - r * 1.1, y0 + r * 0.2, x, y0 + r * 0.1, x + r * 1.1, y0 + r * 0.2, x + r * 1.25,
                ch), body))
            cr.append(circle(x, y0 - r * 0.35, r * 0.62, random.choice(hairs)))
    picture(root, 'crowd.svg', cw, ch, cr)

    # The scrolling decoration: festival lanterns on a rope. Two identical halves of 19.2 units
    # each, so it wraps without a seam.
    half = 19.2 * STAGE_PPU
    lw, lh = int(half * 2), 120
    lb = []
    for h in range(2):
        off = h * half
        lb.append(stroke_path('M%.0f,14 Q%.0f,40 %.0f,14 Q%.0f,40 %.0f,14 Q%.0f,40 %.0f,14 Q%.0f,40 %.0f,14' % (
            off, off + half / 8, off + half / 4, off + 3 * half / 8, off + half / 2, off + 5 * half / 8,
            off + 3 * half / 4, off + 7 * half / 8, off + half), '#3a2a20', 4))
        for i in range(16):
            x = off + (i + 0.5) * half / 16
            phase = (i % 4) * half / 16
            y = 14 + 26 * abs(math.sin(math.pi * ((x - off) / (half / 4))))
            col = ['#e2452e', '#fff1d0', '#ffb23f', '#e2452e'][i % 4]
            lb.append(stroke_path('M%.0f,%.0f L%.0f,%.0f' % (x, y, x, y + 12), '#3a2a20', 3))
            lb.append(rect(x - 12, y + 10, 24, 6, '#2a1b1a', 2, False))
            lb.append(ellipse(x, y + 40, 20, 26, col))
            lb.append(stroke_path('M%.0f,%.0f Q%.0f,%.0f %.0f,%.0f' % (x - 18, y + 32, x, y + 28, x + 18, y + 32),
                                  shade(col, 0.7), 2))
            lb.append(stroke_path('M%.0f,%.0f Q%.0f,%.0f %.0f,%.0f' % (x - 18, y + 48, x, y + 52, x + 18, y + 48),
                                  shade(col, 0.7), 2))
            lb.append(rect(x - 12, y + 64, 24, 6, '#2a1b1a', 2, False))
    picture(root, 'lanterns.svg', lw, lh, lb)
