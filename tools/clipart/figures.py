"""The goddess and the four dancers: looks and sequences."""
from rig import Rig
from clip import Clip, loop, timed, static

SKIN = '#f8d0a8'

# Stand: arms hanging a little out, feet a little apart.
STAND = {'l_raise': 8, 'r_raise': 8, 'l_bend': 6, 'r_bend': 6, 'l_out': 3, 'r_out': 3}


def P(base=None, **kw):
    p = dict(STAND if base is None else base)
    p.update(kw)
    return p


def breathe(rig, frames=40):
    return loop(rig, frames, [P(), P(sy=1.02, head=2, l_raise=10, r_raise=10)])


# ---------------------------------------------------------------------------------- the goddess

GODDESS = {
    'skin': SKIN, 'hair': '#2a1b22', 'top': '#fffaf2', 'trim': '#e0503a', 'obi': '#f2b33d',
    'obi_knot': '#e0503a', 'bottom': '#d8362f', 'wide_legs': True, 'shoe': '#ffffff',
    'hair_style': 'long', 'accessory': 'comb', 'halo': True, 'tears': True,
    'faces': ['normal', 'happy', 'cry', 'side', 'back'],
}


def goddess(root):
    rig = Rig(root, 'amaterasu', GODDESS)
    c = Clip('amaterasu', rig.parts, rig.rest)
    c.add('stop', 40, breathe(rig))

    # Walking to the left in profile: the near arm swings in front of her, the far one (drawn behind
    # the body) the other way; legs striding.
    side = dict(face='side', hip_x=3, shoulder_x=4)
    stepA = P(side, l_out=-36, l_knee=-5, r_out=24, r_knee=40, l_raise=-34, l_bend=-20, r_raise=-30, r_bend=-15,
              head=-4, tr=-4)
    stepB = P(side, l_out=24, l_knee=40, r_out=-36, r_knee=-5, l_raise=34, l_bend=10, r_raise=30, r_bend=10,
              head=-4, tr=-4, lift=2)
    c.add('walk_left', 24, loop(rig, 24, [stepA, P(side, lift=4, tr=-4), stepB, P(side, lift=4, tr=-4)], 'inOutSine'))

    # Walking away into the cave: seen from behind, stepping and swaying.
    back = dict(face='back', extra={'halo': {'alpha': 0.9}})
    c.add('walk_back', 24, loop(rig, 24, [
        P(back, l_knee=40, l_out=-6, r_out=4, tr=3, l_raise=14, r_raise=4, lift=3),
        P(back, tr=0, lift=1),
        P(back, r_knee=40, r_out=-6, l_out=4, tr=-3, r_raise=14, l_raise=4, lift=3),
        P(back, tr=0, lift=1)]))

    # Crying: sleeves to the eyes, shoulders shaking, tears falling.
    def cry(tr, head, tear_y, tear_a, sy=1):
        # Elbows up and out, the forearms back in to rub the eyes.
        return P(face='cry', l_raise=145 + tr, l_bend=85, r_raise=145 - tr, r_bend=85, tr=tr, head=head,
                 sy=sy, l_out=2, r_out=2,
                 extra={'tear_l': {'y': tear_y, 'alpha': tear_a, 'x': -24},
                        'tear_r': {'y': tear_y - 4, 'alpha': tear_a, 'x': 24}})
    c.add('cry', 30, timed(rig, [
        (0, cry(2, -6, 30, 1), 'inQuad'),
        (7, cry(-2, 4, 18, 1, 0.97), 'inQuad'),
        (14, cry(2, -6, 6, 0.6), 'inQuad'),
        (21, cry(-2, 4, -6, 0), 'hold'),
        (29, cry(2, -6, 30, 1), None)]))

    # Dancing out of the cave: arms up waving, hips swaying, little hops.
    c.add('dance', 32, loop(rig, 32, [
        P(face='happy', l_raise=150, l_bend=20, r_raise=100, r_bend=60, tr=-8, head=-8, l_out=10, r_out=2, lift=0),
        P(face='happy', l_raise=120, l_bend=40, r_raise=150, r_bend=20, tr=0, head=0, l_out=6, r_out=6, lift=10),
        P(face='happy', l_raise=100, l_bend=60, r_raise=150, r_bend=20, tr=8, head=8, l_out=2, r_out=10, lift=0),
        P(face='happy', l_raise=150, l_bend=20, r_raise=120, r_bend=40, tr=0, head=0, l_out=6, r_out=6, lift=10)],
        'inOutSine'))
    c.add('stand_wait', 40, breathe(rig))
    return c


# ----------------------------------------------------------------------------------- the dancers

DANCERS = [
    {'name': 'dancer1', 'skin': SKIN, 'hair': '#3a2420', 'top': '#ff8fa3', 'trim': '#ffffff', 'obi': '#ffd166',
     'bottom': '#ff8fa3', 'leg': SKIN, 'shoe': '#d8362f', 'skirt': '#e85a78', 'hair_style': 'buns',
     'accessory': 'flower', 'flower': '#ffffff', 'prop': 'fan', 'prop_colour': '#e84a3c',
     'look': 'pink kimono dress, hair in two buns with a white flower, a red fan'},
    {'name': 'dancer2', 'skin': '#eebb8e', 'hair': '#1f2430', 'top': '#39a0c8', 'trim': '#f6f1e0', 'obi': '#f2efe6',
     'bottom': '#28557a', 'leg': '#28557a', 'shoe': '#f6f1e0', 'hair_style': 'spiky', 'accessory': 'headband',
     'short_sleeves': True, 'prop': 'bells',
     'look': 'blue festival coat, spiky hair and a white headband, a bunch of bells'},
    {'name': 'dancer3', 'skin': SKIN, 'hair': '#7a3b1c', 'top': '#ffb23f', 'trim': '#d9432f', 'obi': '#d9432f',
     'bottom': '#5c9c4a', 'wide_legs': True, 'shoe': '#ffffff', 'hair_style': 'ponytail', 'tie': '#d9432f',
     'prop': 'ribbon', 'prop_colour': '#d9432f',
     'look': 'orange top and green wide trousers, auburn ponytail, a red ribbon'},
    {'name': 'dancer4', 'skin': '#f2c49b', 'hair': '#2a1b36', 'top': '#9b6fd6', 'trim': '#ffd166', 'obi': '#ffd166',
     'bottom': '#5b3f96', 'leg': '#5b3f96', 'shoe': '#ffd166', 'skirt': '#7b52b8', 'hair_style': 'braid',
     'accessory': 'crown', 'tie': '#ffd166', 'prop': 'sakaki',
     'look': 'violet kimono dress, a long braid and a little gold crown, a sacred branch'},
]


def dancer_poses(rig, c):
    # pose1: both arms up in a V, up on the toes.
    c.add('pose1', 20, loop(rig, 20, [
        P(face='happy', l_raise=150, r_raise=150, l_bend=-10, r_bend=-10, lift=6, l_out=6, r_out=6),
        P(face='happy', l_raise=165, r_raise=165, l_bend=0, r_bend=0, lift=0, l_out=4, r_out=4, head=4)]))
    # pose2: one fist punched up, the other hand on the hip, a knee lifted.
    c.add('pose2', 20, loop(rig, 20, [
        P(face='happy', r_raise=175, r_bend=0, l_raise=45, l_bend=-115, l_out=4, r_out=35, r_knee=-80, tr=-6, head=-6),
        P(face='happy', r_raise=160, r_bend=15, l_raise=45, l_bend=-115, l_out=4, r_out=30, r_knee=-70, tr=-3, head=-2,
          lift=3)]))
    # pose3: a deep crouch, knees wide, arms flung out and up from low down.
    c.add('pose3', 20, loop(rig, 20, [
        P(face='happy', l_out=84, l_knee=150, r_out=84, r_knee=150, l_raise=112, r_raise=112, l_bend=-25,
          r_bend=-25, hip_x=16, head=-6),
        P(face='happy', l_out=78, l_knee=136, r_out=78, r_knee=136, l_raise=122, r_raise=122, l_bend=-15,
          r_bend=-15, head=6, hip_x=16, lift=2)]))
    # pose4: a spin, arms spread, turning through the back.
    spin = dict(l_raise=110, r_raise=110, l_bend=20, r_bend=20, face='happy', lift=4)
    # Most of the time full width (front, then back), the turns between quick.
    c.add('pose4', 24, timed(rig, [
        (0, P(spin, sx=1), 'linear'),
        (4, P(spin, sx=1, lift=6), 'inSine'),
        (6, P(spin, sx=0.3), 'hold'),
        (7, P(spin, sx=-0.3, face='back'), 'outSine'),
        (9, P(spin, sx=-1, face='back', lift=8), 'linear'),
        (15, P(spin, sx=-1, face='back', lift=6), 'inSine'),
        (17, P(spin, sx=-0.3, face='back'), 'hold'),
        (18, P(spin, sx=0.3), 'outSine'),
        (20, P(spin, sx=1), 'linear'),
        (23, P(spin, sx=1), None)]))
    # pose5: leaning to one side, the arms in one line like wings, one leg stretched out.
    c.add('pose5', 20, loop(rig, 20, [
        P(face='happy', tr=-22, head=10, l_raise=70, r_raise=110, l_bend=0, r_bend=0, l_out=40, r_out=2),
        P(face='happy', tr=-16, head=14, l_raise=80, r_raise=120, l_bend=10, r_bend=10, l_out=34, r_out=4, lift=3)]))
    # pose6, the long-note pose: spinning on and on with both arms straight up.
    up = dict(l_raise=172, r_raise=172, face='happy', lift=8, l_out=2, r_out=12, r_knee=-60)
    c.add('pose6', 16, timed(rig, [
        (0, P(up, sx=1), 'inSine'),
        (3, P(up, sx=0.3), 'hold'),
        (4, P(up, sx=-0.3, face='back'), 'outSine'),
        (7, P(up, sx=-1, face='back'), 'inSine'),
        (11, P(up, sx=-0.3, face='back'), 'hold'),
        (12, P(up, sx=0.3), 'outSine'),
        (15, P(up, sx=1), None)]))
    # fail1: tripping backwards, arms flung up.
    c.add('fail1', 20, timed(rig, [
        (0, P(face='fail', tr=18, head=14, l_raise=130, r_raise=60, l_bend=40, r_bend=-30, r_out=30, r_knee=-40),
         'inOutSine'),
        (10, P(face='fail', tr=24, head=20, l_raise=100, r_raise=80, l_bend=60, r_bend=-10, r_out=36, r_knee=-50),
         'inOutSine'),
        (19, P(face='fail', tr=18, head=14, l_raise=130, r_raise=60, l_bend=40, r_bend=-30, r_out=30, r_knee=-40),
         None)]))
    # fail2: slumped and dizzy, head hanging, arms dangling.
    c.add('fail2', 20, loop(rig, 20, [
        P(face='fail', tr=6, head=-22, l_raise=2, r_raise=2, l_bend=-4, r_bend=-4, l_out=8, r_out=8, l_knee=25,
          r_knee=25, sy=0.96),
        P(face='fail', tr=-6, head=-16, l_raise=6, r_raise=2, l_bend=0, r_bend=-4, l_out=8, r_out=8, l_knee=25,
          r_knee=25, sy=0.96)]))


def dancers(root):
    out = []
    for look in DANCERS:
        rig = Rig(root, look['name'], look)
        c = Clip(look['name'], rig.parts, rig.rest)
        c.add('stop', 40, breathe(rig))
        dancer_poses(rig, c)
        c.look = look['look']
        out.append(c)
    return out
