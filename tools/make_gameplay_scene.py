#!/usr/bin/env python3
"""Writes the gameplay scene and the files that go with it.

    python3 tools/make_gameplay_scene.py [CONTENT_DIR]

Writes, under CONTENT_DIR (default: the content/ folder next to tools/):

    scenes/gameplay.yaml        the gameplay scene (build index 4)
    stored/Ambulance0..3.yaml   the four ground ambulances
    assets/assets.yaml          the asset catalogue (every sprite and sound named)

The 20 rescue level records are repetitive, so their per-level data (places,
props, texts, timers) lives in the tables below and the scene is built from
them. What the player sees (the city, the jungle, the models, the materials)
comes from tools/scenery.py, and the pictures it names from
tools/make_sprites.py. The output is deterministic: the same tables give the
same bytes.
Python 3 standard library only.
"""

import math
import os
import re
import sys

import scenery

TOOL = "tools/make_gameplay_scene.py"

# ---------------------------------------------------------------------------
# A small YAML writer: block maps and lists, flow lists for vectors, flow maps
# for bindings. Text is quoted whenever it could read as anything but text.


class Flow:
    """A value written on one line: a list ([1, 2, 3]) or a map ({a: b})."""

    def __init__(self, value):
        self.value = value


def vec(*values):
    return Flow(list(values))


_PLAIN = re.compile(r"[A-Za-z_][A-Za-z0-9_./\-]*\Z")
_RESERVED = {"true", "false", "null", "yes", "no", "on", "off", "y", "n", "~"}


def scalar(value):
    if value is None:
        return "null"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        rounded = round(value, 3)
        if rounded == 0:
            return "0"
        if rounded == int(rounded):
            return str(int(rounded))
        return ("%.3f" % rounded).rstrip("0").rstrip(".")
    text = str(value)
    if _PLAIN.match(text) and text.lower() not in _RESERVED:
        return text
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def flow(value):
    if isinstance(value, Flow):
        value = value.value
    if isinstance(value, dict):
        return "{" + ", ".join("%s: %s" % (k, flow(v)) for k, v in value.items()) + "}"
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(flow(v) for v in value) + "]"
    return scalar(value)


def is_inline(value):
    if isinstance(value, Flow):
        return True
    if isinstance(value, (dict, list, tuple)):
        return len(value) == 0
    return True


def emit(value, indent, out):
    """Writes a map or list block at `indent` spaces."""
    pad = " " * indent
    if isinstance(value, dict):
        for k, v in value.items():
            if is_inline(v):
                out.append("%s%s: %s" % (pad, k, flow(v)))
            elif isinstance(v, dict):
                out.append("%s%s:" % (pad, k))
                emit(v, indent + 2, out)
            else:
                out.append("%s%s:" % (pad, k))
                emit(v, indent + 2, out)
    else:
        for item in value:
            if is_inline(item):
                out.append("%s- %s" % (pad, flow(item)))
            elif isinstance(item, dict):
                lines = []
                emit(item, indent + 2, lines)
                lines[0] = pad + "- " + lines[0][indent + 2:]
                out.extend(lines)
            else:
                out.append("%s-" % pad)
                emit(item, indent + 2, out)


def document(header, body):
    out = ["# " + line if line else "#" for line in header]
    emit(body, 0, out)
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# Objects and components


def obj(name, *, tag=None, active=True, pos=None, rot=None, scale=None, comps=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None and any(abs(c) > 1e-9 for c in pos):
        o["position"] = vec(*[float(c) for c in pos])
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        o["rotation"] = vec(*[float(c) for c in rot])
    if scale is not None:
        o["scale"] = vec(*[float(c) for c in scale])
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


scenery.use(obj, comp, vec)


def binding(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return Flow(b)


def rect(anchor, size, at=(0.0, 0.0)):
    """A UiRect of `size` reference pixels centred `at` pixels from an anchor point."""
    ax, ay = anchor
    w, h = size
    x, y = at
    return comp("UiRect", anchor_min=vec(float(ax), float(ay)), anchor_max=vec(float(ax), float(ay)),
                offset_min=vec(float(x - w / 2), float(y - h / 2)), offset_max=vec(float(x + w / 2), float(y + h / 2)))


def stretch(anchor_min=(0.0, 0.0), anchor_max=(1.0, 1.0)):
    return comp("UiRect", anchor_min=vec(*[float(c) for c in anchor_min]), anchor_max=vec(*[float(c) for c in anchor_max]))


def label(text, size=24.0, align=1, color=(1.0, 1.0, 1.0, 1.0)):
    return comp("TextLabel", text=text, font_size=float(size), color=vec(*color), alignment=align)


def image(sprite=None, color=(1.0, 1.0, 1.0, 1.0), **extra):
    c = comp("Image")
    if sprite:
        c["sprite"] = sprite
    c["color"] = vec(*color)
    c.update(extra)
    return c


def yaw_towards(frm, to):
    dx, dz = to[0] - frm[0], to[2] - frm[2]
    return round(math.degrees(math.atan2(dx, dz)), 1)


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


# ---------------------------------------------------------------------------
# Assets

SPRITES = [
    "soundOn", "soundOff", "instrumentImg", "extinguisherImg", "musicImg",
    "joystickBase", "joystickKnob", "jumpImg", "sprintImg", "flyImg", "groundImg",
    "accelerateImg", "brakeImg", "leftImg", "rightImg", "panelImg", "buttonImg",
    "progressBarImg", "skipImg", "minimapFrame", "mapWorkingPoint", "mapPickUp", "mapDropOff",
    "mapCasualty", "pullImg", "openDoorsImg", "cuttingImg", "pickPatientImg", "stretcherImg", "getInImg",
    "checkUpImg", "pumpHeartImg", "standUpImg", "sprayImg", "coneImg",
    "pauseImg",
]
CITY_MUSIC = ["music_city_%d" % n for n in range(10)]
JUNGLE_MUSIC = ["music_jungle_%d" % n for n in range(10)]
# Every sound is a WAV of content/sounds/, written by tools/make_sounds.py.
SOUNDS = ["siren", "open_lock", "crash", "phone_ring", "click"] + CITY_MUSIC + JUNGLE_MUSIC

# ---------------------------------------------------------------------------
# The world layout (metres; y up, +z north). The city lies north of the
# origin around its hospital, the jungle to the south around its animal
# rescue centre.

CITY_HOSPITAL_DROP = (0.0, 0.0, 24.0)
CITY_AMBULANCE_BAY = (12.0, 0.0, 26.0)
JUNGLE_CENTRE_DROP = (0.0, 0.0, -292.0)
JUNGLE_AMBULANCE_BAY = (12.0, 0.0, -290.0)

ON_FOOT = {1, 3, 6}

# Per level: world place of the casualty, briefing, time limit, and the lines
# of the hint label by step counter value (entry 0: the driving hint).
LEVELS = [
    dict(name="City 0 - Car crash", site=(120, 0, 160), timer=360,
         instruction="A car has crashed on Main Street and the driver is trapped behind a jammed door. "
                     "Drive to the crash, force the door open and get the driver to the hospital.",
         text=["Drive the ambulance to the crashed car",
               "Walk to the jammed car door and pull it",
               "Go to the back of the ambulance and open the doors",
               "Take the cutter",
               "Walk back to the car door and cut it open",
               "Lift the driver out of the car",
               "Carry the driver to the ambulance and load the stretcher",
               "Get in and drive to the hospital"]),
    dict(name="City 1 - Heart attack", site=(-40, 0, 70), timer=240,
         instruction="A man has collapsed with a heart attack in the park. "
                     "Run to him, restart his heart and carry him to the hospital.",
         text=["Run to the man who collapsed",
               "Walk to the patient and check him",
               "Hold the button to pump his heart until the bar is full",
               "His heart is beating again: lift the patient",
               "Carry the patient to the hospital",
               "Carry the patient to the hospital entrance"]),
    dict(name="City 2 - Sparks and fire", site=(-150, 0, 220), timer=400,
         instruction="Sparks from a power line have set the street on fire and a worker is down. "
                     "Put out both fires, restart his heart and rush him to the hospital.",
         text=["Drive the ambulance to the fire",
               "Go to the back of the ambulance and open the doors",
               "Take the fire extinguisher",
               "Walk to the first fire",
               "Hold the button to spray the fire",
               "Walk to the second fire",
               "Hold the button to put out the second fire",
               "Both fires are out",
               "Both fires are out",
               "Walk to the injured worker",
               "Check the patient",
               "Hold the button to pump his heart until the bar is full",
               "Lift the patient",
               "Carry the patient to the ambulance",
               "Carry the patient to the ambulance and load the stretcher",
               "Get in and drive to the hospital"]),
    dict(name="City 3 - Lost tyre", site=(45, 0, 80), timer=240,
         instruction="A tyre came off a car and knocked a woman down in the market square. "
                     "Reach her on foot, check her and carry her to the hospital.",
         text=["Run to the injured woman",
               "Walk to the patient and check her",
               "Lift the patient",
               "Carry the patient to the hospital",
               "Carry the patient to the hospital entrance"]),
    dict(name="City 4 - Runaway cars", site=(200, 0, 60), timer=300,
         instruction="Speeding cars have knocked down a man at the crossroads. "
                     "Drive to him, check him and bring him to the hospital.",
         text=None),
    dict(name="City 5 - Burning car", site=(-220, 0, 120), timer=360,
         instruction="A car has caught fire outside a restaurant and its driver is hurt. "
                     "Put out the fire, check the driver and take him to the hospital.",
         text=["Drive the ambulance to the burning car",
               "Go to the back of the ambulance and open the doors",
               "Take the fire extinguisher",
               "Walk to the fire",
               "Hold the button to spray the fire",
               "The fire is out",
               "Walk to the driver and check him",
               "Lift the patient",
               "Carry the patient to the ambulance",
               "Carry the patient to the ambulance and load the stretcher",
               "Get in and drive to the hospital"]),
    dict(name="City 6 - Shooting", site=(-60, 0, 20), timer=240,
         instruction="A passer-by was hit in a shooting outside the bank. "
                     "Reach him on foot, check him and carry him to the hospital.",
         text=["Run to the wounded man",
               "Walk to the patient and check him",
               "Lift the patient",
               "Carry the patient to the hospital",
               "Carry the patient to the hospital entrance"]),
    dict(name="City 7 - Tower shock", site=(160, 0, 300), timer=300,
         instruction="A worker has been struck by a power surge at the radio tower. "
                     "Drive there, check him and get him to the hospital.",
         text=None),
    dict(name="City 8 - Street accident", site=(-90, 0, 320), timer=300,
         instruction="A pedestrian has been hit by a car on the ring road. "
                     "Drive to the scene, treat her and bring her to the hospital.",
         text=None),
    dict(name="City 9 - Missile attack", site=(260, 0, 240), timer=400,
         instruction="A missile has hit the highway: a wreck is burning and a soldier is wounded. "
                     "Put out the fire, set up the safety cones, treat the soldier and drive him to the hospital.",
         text=["Drive the ambulance to the burning wreck",
               "Go to the back of the ambulance and open the doors",
               "Take the fire extinguisher",
               "Walk to the fire",
               "Hold the button to spray the fire",
               "Go back to the ambulance doors for the safety cones",
               "Place a safety cone on each marker around the soldier",
               "Walk to the soldier and check him",
               "Lift the patient",
               "Carry the patient to the ambulance",
               "Carry the patient to the ambulance and load the stretcher",
               "Get in and drive to the hospital"]),
    dict(name="Jungle 0 - Bear hit by a truck", site=(150, 0, -420), timer=300, animal="bear",
         instruction="A bear has been hit by a logging truck on the jungle road. "
                     "Drive to it, check its wounds and take it to the rescue centre.", text=None),
    dict(name="Jungle 1 - Crocodile hit by a boat", site=(-120, 0, -480), timer=300, animal="crocodile",
         instruction="A crocodile has been hurt by a boat at the river bank. "
                     "Drive out, check it and bring it to the rescue centre.", text=None),
    dict(name="Jungle 2 - Dog hit by a car", site=(80, 0, -520), timer=320, animal="dog",
         instruction="A village dog has been hit by a car. "
                     "Drive to it, check it and take it to the rescue centre.", text=None),
    dict(name="Jungle 3 - Dog attack", site=(-200, 0, -380), timer=300, animal="goat",
         instruction="Wild dogs have attacked a goat near the village. "
                     "Drive to it, check its bites and bring it to the rescue centre.", text=None),
    dict(name="Jungle 4 - Tiger and lion fight", site=(220, 0, -560), timer=320, animal="lion",
         instruction="A lion has been badly hurt in a fight with a tiger. "
                     "Drive to it, treat it and carry it to the rescue centre.", text=None),
    dict(name="Jungle 5 - Stuck sheep", site=(-60, 0, -620), timer=280, animal="sheep",
         drop_local=(-25.0, 0.0, -25.0), family="Flock", family_offset=(5.8, 0.0, 1.6),
         instruction="A sheep has slid down the muddy slope and is stuck. "
                     "Drive to it, pick it up and carry it back to its flock.",
         text=["Drive the ambulance to the stuck sheep",
               "Walk to the sheep and pick it up",
               "Carry the sheep back to its flock",
               "Carry the sheep back to its flock"]),
    dict(name="Jungle 6 - Deer shot by a hunter", site=(180, 0, -680), timer=320, animal="deer",
         instruction="A hunter has shot a deer in the forest. "
                     "Drive to it, check the wound and bring it to the rescue centre.", text=None),
    dict(name="Jungle 7 - Gazelle and tiger", site=(40, 0, -740), timer=280, animal="gazelle",
         drop_local=(25.0, 0.0, -25.0), family="GazelleHerd", family_offset=(0.0, 0.0, 6.0),
         instruction="A gazelle has escaped a hunting tiger but is hurt and alone. "
                     "Drive to it, pick it up and carry it back to its herd.",
         text=["Drive the ambulance to the injured gazelle",
               "Walk to the gazelle and pick it up",
               "Carry the gazelle back to its herd",
               "Carry the gazelle back to its herd"]),
    dict(name="Jungle 8 - Fallen climber", site=(-180, 0, -560), timer=340, animal="man",
         instruction="A man has fallen from a tree while picking fruit. "
                     "Drive to him, check him and bring him to the rescue centre.", text=None),
    dict(name="Jungle 9 - Collapsed elephant", site=(-260, 0, -700), timer=360, animal="elephant",
         instruction="An elephant has collapsed from the heat by the dry waterhole. "
                     "Drive to it, check it and bring it to the rescue centre.", text=None),
]


def shape_text(level, who):
    """Hint lines of the levels that share the five-step shape (steps 0 to 6)."""
    if level < 10:
        return ["Drive the ambulance to the casualty",
                "Walk to the casualty and check the patient",
                "Lift the patient",
                "Carry the patient to the ambulance",
                "Go to the back of the ambulance and open the doors",
                "Load the stretcher",
                "Get in and drive to the hospital"]
    them = "him" if who == "man" else "it"
    return ["Drive the ambulance to the injured %s" % who,
            "Walk to the %s and check %s" % (who, them),
            "Lift the %s" % who,
            "Carry the %s to the ambulance" % who,
            "Go to the back of the ambulance and open the doors",
            "Load the %s on the stretcher" % who,
            "Get in and drive to the rescue centre"]


# The props each level's steps switch (fires, the jammed door, the cones,
# the animal family), with the record's Objects list as paths in the level.
def level_props(i, lv):
    """Returns (props under GamePlayObject, Objects paths relative to the level,
    WP0..WP2 local places with yaw, PatientVlc local places)."""
    patient = (0.0, 0.0, 0.0)
    wp = [((1.2, 0.0, 0.0), -90.0), ((-5.0, 0.0, 5.0), 135.0), ((-4.0, 0.0, -5.0), 40.0)]
    # On foot the check-up camera looks along heading 94 (City 1, 6) or 0
    # (City 3): the hero kneels on the near side, so it sees him and the
    # casualty over his shoulder.
    if i in (1, 6):
        wp[0] = ((-1.2, 0.0, 0.0), 90.0)
    elif i == 3:
        wp[0] = ((0.0, 0.0, -1.2), 0.0)
    props, objects, vlc = [], [], []

    def fire(name, at):
        # Child 0 (the flames) is what the extinguisher dims first; the prop's
        # own particles are the smoke and embers that die down after it.
        return obj(name, pos=at, comps=[comp("ParticleSystem", start_lifetime=2.0, max_particles=150, emission_rate=40.0,
                                             start_speed=1.2, cone_angle_deg=20.0, start_size=0.5, gravity=-1.5)],
                   children=[obj("Flames", pos=(0.0, 0.6, 0.0)), obj("Smoke", pos=(0.0, 2.0, 0.0))])

    def facing(stand, target):
        return (stand, yaw_towards(stand, target))

    if i == 0:
        car = obj("CrashedCar", pos=(-0.6, 0.0, 0.0), rot=(0.0, 0.0, 0.0), children=[
            obj("CarDoor", pos=(1.2, 0.8, 0.0), comps=[comp("Animator", controller="CarDoorProp")]),
            obj("DoorLock", pos=(1.3, 1.0, 0.45)),
            obj("DoorClosed", pos=(1.2, 0.8, 0.0)),
            obj("DoorOpened", active=False, pos=(1.6, 0.8, 0.9), rot=(0.0, 70.0, 0.0)),
        ])
        props.append(car)
        objects = ["GamePlayObject/CrashedCar/" + n for n in ("CarDoor", "DoorLock", "DoorClosed", "DoorOpened")]
        wp[0] = ((2.4, 0.0, 0.0), -90.0)
    elif i == 2:
        fa, fb = (-10.0, 0.0, 8.0), (-16.0, 0.0, -6.0)
        props += [fire("FireA", fa), fire("FireB", fb)]
        objects = ["GamePlayObject/FireA", "GamePlayObject/FireB"]
        wp = [facing((-8.0, 0.0, 6.5), fa), facing((-14.0, 0.0, -4.5), fb), ((1.2, 0.0, 0.0), -90.0)]
    elif i == 5:
        f = (-10.0, 0.0, 7.0)
        props.append(fire("CarFire", f))
        objects = ["GamePlayObject/CarFire"]
        wp[1] = facing((-8.0, 0.0, 5.5), f)
    elif i == 9:
        f = (-10.0, 0.0, 8.0)
        props.append(fire("WreckFire", f))
        # The cone the Vlc action copies onto each place; a spare by the ambulance.
        props.append(obj("SafetyCone", pos=(9.0, 0.0, -6.0), scale=(0.35, 0.6, 0.35)))
        objects = ["GamePlayObject/WreckFire", "GamePlayObject/SafetyCone"]
        wp[1] = facing((-8.0, 0.0, 6.5), f)
        vlc = [(0.0, 0.0, 2.5), (-2.5, 0.0, 0.0), (0.0, 0.0, -2.5)]
    elif i in (15, 17):
        drop = lv["drop_local"]
        # Beyond the drop zone as the camera of the last step looks at it, so the
        # family that appears there is in view.
        off = lv["family_offset"]
        at = (drop[0] + off[0], 0.0, drop[2] + off[2])
        members = [obj("%s%d" % (lv["animal"].capitalize(), n), pos=(1.5 * n - 1.5, 0.0, (n % 2) * 1.2)) for n in range(3)]
        props.append(obj(lv["family"], active=False, pos=at, rot=(0.0, yaw_towards(at, drop), 0.0), children=members))
        objects = ["GamePlayObject/" + lv["family"]]
        wp[0] = ((1.4, 0.0, 0.0), -90.0)
    return props, objects, wp, vlc, patient


def build_level(i, lv):
    city = i < 10
    n = i if city else i - 10
    site = tuple(float(c) for c in lv["site"])
    props, objects_rel, wp, vlc, patient = level_props(i, lv)
    root = "Levels/Level%02d" % i

    pick = (7.0, 0.0, 0.0)
    park = (7.0, 0.0, -1.0)
    if i in ON_FOOT:
        start_local = (-18.0, 0.0, -14.0)
    else:
        bay = CITY_AMBULANCE_BAY if city else JUNGLE_AMBULANCE_BAY
        start_local = sub(bay, site)
    if "drop_local" in lv:
        drop_local = lv["drop_local"]
    else:
        drop_local = sub(CITY_HOSPITAL_DROP if city else JUNGLE_CENTRE_DROP, site)

    route_from = start_local
    route_to = patient if i in ON_FOOT else pick
    start_yaw = yaw_towards(start_local, route_to)
    guides_pick = [obj("Guide%d" % k, pos=lerp(route_from, route_to, (k + 1) / 4.0)) for k in range(3)]
    guides_drop = [obj("Guide%d" % k, pos=lerp(patient, drop_local, (k + 1) / 4.0)) for k in range(3)]

    children = [
        obj("VehiclePoint", pos=start_local, rot=(0.0, start_yaw, 0.0)),
        obj("PatientPoint", pos=pick),
        obj("HospitalPoint", pos=drop_local, rot=(0.0, yaw_towards(drop_local, patient), 0.0)),
        obj("vehiclePickPoint", pos=park),
    ]
    for k, (place, yaw) in enumerate(wp):
        children.append(obj("WP%d" % k, pos=place, rot=(0.0, yaw, 0.0)))
    # The casualty shows on the mini-map until the hero takes it up.
    children.append(obj("Patient", pos=patient, comps=[comp("MapItem", icon="mapCasualty", icon_size=1.3), comp("MapIconCheck")],
                        children=[obj("LookTarget", pos=(0.0, 0.3, 0.0))]))
    if vlc:
        children.append(obj("PatientVlc", children=[obj("ConePlace%d" % k, pos=p) for k, p in enumerate(vlc)]))
    cam_at = (-6.0, 5.0, -10.0)
    # The cut-scene camera stands on its marker whenever the cut scene shows and keeps the casualty in view.
    children.append(obj("CutSceneView", pos=cam_at, rot=(22.0, yaw_towards(cam_at, patient), 0.0)))
    play_comps = None
    if i not in ON_FOOT:
        # When play starts the driving camera begins behind the ambulance, not where the cut scene left it.
        behind = math.radians(start_yaw)
        cam_point = (start_local[0] - 9.0 * math.sin(behind), 3.6, start_local[2] - 9.0 * math.cos(behind))
        children.append(obj("VehicleCamPoint", pos=cam_point, rot=(18.0, start_yaw, 0.0)))
        play_comps = [comp("KX_VehicleCamPos", cam="VehicleCamera", camPos=root + "/VehicleCamPoint")]
    children += [
        obj("CutScene", active=False, children=[
            obj("CutSceneCamera", pos=cam_at, rot=(22.0, yaw_towards(cam_at, patient), 0.0),
                comps=[comp("Camera", field_of_view=55.0), comp("SetRoboPos", roboPos=root + "/CutSceneView"),
                       comp("LookAtPatient")]),
        ]),
        obj("GamePlayObject", active=False, comps=play_comps, children=props or None),
        obj("WayToPick", active=False, children=guides_pick),
        obj("WaytoDrop", active=False, children=guides_drop),
        obj("CallButton", active=False),
    ]

    if lv["text"] is not None:
        text = lv["text"]
    else:
        text = shape_text(i, lv.get("animal", ""))
    record = {
        "Name": lv["name"],
        "VehiclePoint": root + "/VehiclePoint",
        "PatientPoint": root + "/PatientPoint",
        "HospitalPoint": root + "/HospitalPoint",
        "vehiclePickPoint": root + "/vehiclePickPoint",
        "WorkingPoints": [root + "/WP%d" % k for k in range(3)],
        "Patient": root + "/Patient",
        "WorkingText": text,
        "levelInstruction": lv["instruction"],
        "Objects": [root + "/" + p for p in objects_rel],
        "PatientVlc": [root + "/PatientVlc/ConePlace%d" % k for k in range(len(vlc))],
        "CutScene": root + "/CutScene",
        "GamePlayObject": root + "/GamePlayObject",
        "WayToPick": root + "/WayToPick",
        "WaytoDrop": root + "/WaytoDrop",
        "CallButton": root + "/CallButton",
        "Timer": float(lv["timer"]),
    }
    level_obj = scenery.dress_level(i, obj("Level%02d" % i, pos=site, children=children), lv.get("animal"))
    return level_obj, record


# Highest step counter value each level reaches (its hint lines run 0..max).
MAX_STEP = {0: 7, 1: 5, 2: 15, 3: 4, 5: 10, 6: 4, 9: 11, 15: 3, 17: 3}


def check_tables():
    for i, lv in enumerate(LEVELS):
        text = lv["text"] if lv["text"] is not None else shape_text(i, lv.get("animal", ""))
        want = MAX_STEP.get(i, 6) + 1
        if len(text) != want:
            raise SystemExit("level %d: %d hint lines, want %d" % (i, len(text), want))
    if len(LEVELS) != 20:
        raise SystemExit("want 20 levels")


# ---------------------------------------------------------------------------
# The scene

# Each action button: object name, caption, sprite, and the rescue manager's
# operations it calls: one on a tap, or a pair on press and release (the hold
# actions). One-shot buttons that the operation itself leaves shown hide
# themselves on the tap, so an action cannot run twice.
ACTION_BUTTONS = [
    ("Pullbutton", "Pull", "pullImg", "PullButtonFun"),
    ("OpenVanDoor", "Open doors", "openDoorsImg", "GrabButtonFun"),
    ("PickInstrument", "Take", "extinguisherImg", "PickButtonFun"),
    ("CuttingButton", "Cut", "cuttingImg", "Cutting"),
    ("pickpatient", "Lift", "pickPatientImg", "PickPatientFun"),
    ("StraitcherButton", "Stretcher", "stretcherImg", "Straitcher"),
    ("DoorButton", "Get in", "getInImg", "DoorButtonFun"),
    ("StandtoSitButton", "Check up", "checkUpImg", "StandtositFun"),
    ("PumpHeartButton", "Hold to pump", "pumpHeartImg", ("PumpHeartFun", "PumheartFalse")),
    ("StandUpButton", "Lift", "standUpImg", "StandUpFun"),
    ("DoorOpenButton", "Open doors", "openDoorsImg", "DoorOpenFun"),
    ("ActiveSprayButton", "Extinguisher", "sprayImg", "ActiveSprayingFun"),
    ("SprayingButton", "Hold to spray", "sprayImg", ("SprayingFun", "SprayingFalse")),
    ("VlcButton", "Place cone", "coneImg", "VlcPlayerFun"),
]
SELF_HIDING = {"Pullbutton", "OpenVanDoor", "DoorButton"}

INSTRUMENTS = [("Cutter", "Sparks"), ("FirstAidKit", "Glow"), ("FireExtinguisher", "Spray"), ("SafetyCones", "Glow")]
# The box each instrument rests on once dropped (centre, size in metres of its
# look); disabled while the hero holds it.
INSTRUMENT_BOXES = {
    "Cutter": ((0.0, 0.0, 0.12), (0.14, 0.14, 0.56)),
    "FirstAidKit": ((0.0, 0.0, 0.0), (0.36, 0.26, 0.14)),
    "FireExtinguisher": ((0.0, 0.04, 0.03), (0.18, 0.6, 0.22)),
    "SafetyCones": ((0.0, 0.3, 0.0), (0.4, 0.6, 0.4)),
}


def instrument_box(name):
    centre, size = INSTRUMENT_BOXES[name]
    return comp("BoxCollider", enabled=False, is_trigger=False, center=vec(*centre), size=vec(*size))


def button(name, caption, sprite, *, active=False, at=(0.0, 0.0), anchor=(1.0, 0.5), size=(190.0, 190.0),
           on_click=None, on_press=None, on_release=None, hide_on_click=False, extra_children=None,
           caption_inside=False):
    """An interface button; its caption under its picture (an icon button) or on it (a text button)."""
    fields = {"interactable": True}
    if on_click is not None:
        fields["on_click"] = [on_click]
    if on_press is not None:
        fields["on_press"] = [on_press]
    if on_release is not None:
        fields["on_release"] = [on_release]
    if hide_on_click:
        fields["hide_on_click"] = True
    if caption_inside:
        children = [obj("Label", comps=[stretch(), label(caption, 28.0)])]
    else:
        children = [obj("Label", comps=[rect((0.5, 0.0), (size[0], 40.0), (0.0, -26.0)), label(caption, 24.0)])]
    if extra_children:
        children = extra_children + children
    return obj(name, active=active, comps=[rect(anchor, size, at), image(sprite), comp("Button", **fields)],
               children=children)


def control(name, value, sprite, anchor, at, size):
    return obj(name, comps=[rect(anchor, (size, size), at), image(sprite, (1.0, 1.0, 1.0, 0.8)), comp("OnScreenButton", control=value)])


FLY = "FlyingCarController"


def build_canvas():
    gm = "GameManager"
    player_canvas = obj("PlayerCanvas", active=False, comps=[stretch()], children=[
        obj("Joystick", comps=[rect((0.0, 0.0), (260.0, 260.0), (190.0, 190.0)), image("joystickBase"), comp("OnScreenJoystick"),
                               comp("JoystickBindingOnOff")],
            children=[obj("Knob", comps=[rect((0.5, 0.5), (110.0, 110.0)), image("joystickKnob")])]),
        control("JumpButton", "jump", "jumpImg", (1.0, 0.0), (-140.0, 150.0), 130.0),
        control("SprintButton", "sprint", "sprintImg", (1.0, 0.0), (-300.0, 110.0), 110.0),
        control("FlyToggleButton", "fly", "flyImg", (1.0, 0.0), (-140.0, 310.0), 110.0),
    ])
    vehicle_canvas = obj("VehicleCanvas", active=False, comps=[stretch()], children=[
        control("Accelerate", "accelerate", "accelerateImg", (1.0, 0.0), (-130.0, 140.0), 150.0),
        control("Brake", "brake", "brakeImg", (1.0, 0.0), (-300.0, 110.0), 120.0),
        control("Left", "left", "leftImg", (0.0, 0.0), (120.0, 130.0), 140.0),
        control("Right", "right", "rightImg", (0.0, 0.0), (290.0, 130.0), 140.0),
        obj("FlyButton", comps=[rect((1.0, 0.0), (110.0, 110.0), (-130.0, 320.0)), image("flyImg"),
                                comp("Button", interactable=True, on_click=[binding(FLY, "KX_FlyingCarController", "FlyControlsHandler")])]),
        obj("GroundButton", active=False, comps=[rect((1.0, 0.0), (110.0, 110.0), (-130.0, 320.0)), image("groundImg"),
                                                 comp("Button", interactable=True, on_click=[binding(FLY, "KX_FlyingCarController", "GroundControlsHandler")])]),
        obj("FlyControls", active=False, comps=[stretch(), comp("FlyInputDisable", flyController=FLY)], children=[
            obj("FlyJoystick", comps=[rect((0.0, 0.0), (260.0, 260.0), (190.0, 190.0)), image("joystickBase"), comp("OnScreenJoystick"),
                                      comp("JoystickBindingOnOff")],
                children=[obj("Knob", comps=[rect((0.5, 0.5), (110.0, 110.0)), image("joystickKnob")])]),
            obj("FlyForward", comps=[rect((1.0, 0.0), (150.0, 150.0), (-130.0, 140.0)), image("accelerateImg", (1.0, 1.0, 1.0, 0.8)),
                                     comp("Button", interactable=True,
                                          on_press=[binding(FLY, "KX_FlyingCarController", "move_forward", True)],
                                          on_release=[binding(FLY, "KX_FlyingCarController", "move_forward", False)])]),
        ]),
        obj("FlyTutorial", comps=[rect((0.5, 0.0), (600.0, 40.0), (0.0, 95.0)), label("Tap the wings to fly over the traffic", 22.0)]),
        obj("SirenButton", comps=[rect((0.0, 1.0), (90.0, 90.0), (70.0, -170.0)), image("soundOff"),
                                  comp("Button", interactable=True, on_click=[binding(gm, "KX_GameManager", "AmbulanceSound")])]),
    ])
    pick_icon = obj("Icon", comps=[rect((0.5, 0.5), (120.0, 120.0)), image("extinguisherImg")])
    action_buttons = []
    for name, caption, sprite, ops in ACTION_BUTTONS:
        extra = [pick_icon] if name == "PickInstrument" else None
        calls = {}
        if isinstance(ops, tuple):
            calls["on_press"] = binding(gm, "KX_GameManager", ops[0])
            calls["on_release"] = binding(gm, "KX_GameManager", ops[1])
        else:
            calls["on_click"] = binding(gm, "KX_GameManager", ops)
        action_buttons.append(button(name, caption, sprite if name != "PickInstrument" else "buttonImg",
                                     at=(-200.0, 0.0), extra_children=extra, hide_on_click=name in SELF_HIDING, **calls))
    children = [
        player_canvas,
        vehicle_canvas,
        obj("VehicleMinimap", active=False, comps=[rect((1.0, 1.0), (230.0, 230.0), (-135.0, -135.0)), image("minimapFrame"),
                                                   comp("MiniMapController", follow=None, zoom=1.0)]),
        obj("TouchPad", active=False, comps=[stretch((0.45, 0.0), (1.0, 1.0))]),
        obj("InstructionPannel", active=False, comps=[rect((0.5, 0.5), (780.0, 440.0)), image("panelImg", (0.05, 0.1, 0.2, 0.92))], children=[
            obj("Title", comps=[rect((0.5, 1.0), (700.0, 50.0), (0.0, -45.0)), label("Emergency", 34.0)]),
            obj("InstructionText", comps=[rect((0.5, 0.5), (700.0, 220.0), (0.0, 20.0)), label("", 28.0)]),
            button("ConfirmButton", "Start", "buttonImg", active=True, anchor=(0.5, 0.0), size=(240.0, 80.0), at=(0.0, 70.0),
                   on_click=binding(gm, "KX_GameManager", "GamePlay"), caption_inside=True),
        ]),
        obj("Workingpannel", active=False, comps=[rect((0.5, 0.5), (560.0, 160.0), (0.0, 120.0)), image("panelImg", (0.05, 0.3, 0.1, 0.9)), comp("OffWorkingPanel")],
            children=[obj("Message", comps=[stretch(), label("Well done! Get ready for the next step.", 28.0)])]),
        obj("WorkingText", comps=[rect((0.5, 1.0), (900.0, 60.0), (0.0, -50.0)), label("", 28.0)]),
        # The hand-over fade: shown black by an action, it clears itself.
        obj("fadingPanel", active=False, comps=[stretch(), image(None, (0.0, 0.0, 0.0, 1.0)),
                                                comp("ImageFade", from_alpha=1.0, to_alpha=0.0, hold_seconds=0.15,
                                                     fade_seconds=0.6, hide_when_done=True)]),
        obj("skipbutton", comps=[rect((1.0, 0.0), (160.0, 70.0), (-100.0, 60.0)), image("skipImg"),
                                 comp("Button", interactable=True, on_click=[binding(gm, "KX_GameManager", "skip")])],
            children=[obj("Label", comps=[stretch(), label("Skip", 26.0)])]),
        obj("ParkingImage", comps=[rect((0.5, 1.0), (500.0, 30.0), (0.0, -170.0)),
                                   image("progressBarImg", (0.2, 0.85, 0.3, 1.0), filled=True, fill_amount=0.0, fill_method=0)]),
    ] + action_buttons + [
        obj("MusicButton", comps=[rect((0.0, 1.0), (90.0, 90.0), (70.0, -60.0)), image("musicImg"),
                                  comp("Button", interactable=True, on_click=[binding(gm, "KX_GameManager", "ShuffleSound")])]),
    ] + build_outcome_hud()
    return obj("Canvas", comps=[comp("Canvas", reference_size=vec(1280.0, 720.0), sort_order=0)], children=children)


# ---------------------------------------------------------------------------
# Level outcome: the banner, the level timer, the pause button, the complete,
# fail and pause panels with the handler their buttons call, and the water
# that fails a level.

UI = "UiHandler"


def panel(name, title, message, tint, fail_or_success_ad, buttons):
    """An outcome panel (hidden until the handler shows it) with a row of buttons."""
    width = 220.0
    row = []
    for k, (button_name, caption, op) in enumerate(buttons):
        x = (k - (len(buttons) - 1) / 2.0) * (width + 30.0)
        row.append(button(button_name, caption, "buttonImg", active=True, anchor=(0.5, 0.0), size=(width, 80.0),
                          at=(x, 80.0), on_click=binding(UI, "KX_Ui_Handler", op), caption_inside=True))
    return obj(name, active=False, comps=[rect((0.5, 0.5), (780.0, 440.0)), image("panelImg", tint),
                                          comp("Int_F_S_Ads", F_S_Check=fail_or_success_ad)], children=[
        obj("Title", comps=[rect((0.5, 1.0), (700.0, 60.0), (0.0, -55.0)), label(title, 40.0)]),
        obj("Message", comps=[rect((0.5, 0.5), (700.0, 120.0), (0.0, 40.0)), label(message, 28.0)]),
    ] + row)


def build_outcome_hud():
    """Canvas children of the level outcome; the panels come last so they cover the rest."""
    restart, home = ("RestartButton", "Restart", "GameRestart"), ("HomeButton", "Home", "MainMenu")
    return [
        obj("Banner", comps=[rect((0.5, 0.0), (468.0, 60.0), (0.0, 30.0)), image(None, (0.12, 0.12, 0.12, 0.85))]),
        obj("Timer", comps=[rect((0.5, 1.0), (220.0, 60.0), (0.0, -115.0)), label("", 40.0),
                            comp("TimerScript", timerText="Canvas/Timer", timeCount=0.0)]),
        button("PauseButton", "Pause", "pauseImg", active=True, anchor=(0.0, 1.0), size=(90.0, 90.0), at=(180.0, -60.0),
               on_click=binding(UI, "KX_Ui_Handler", "GamePause")),
        panel("Complete_Pannel", "Level complete", "Well done! You earned 1800 coins.", (0.05, 0.3, 0.1, 0.95), True,
              [("NextButton", "Next", "Next"), restart, home]),
        panel("Fail_Pannel", "Level failed", "Better luck next time. Try again!", (0.35, 0.05, 0.05, 0.95), True,
              [restart, home]),
        panel("Pause_Pannel", "Paused", "", (0.05, 0.1, 0.2, 0.95), False,
              [("ResumeButton", "Resume", "Resume"), restart, home]),
    ]


def build_ui_handler():
    c = "Canvas/"
    return obj(UI, comps=[comp("KX_Ui_Handler", Complete_Pannel=c + "Complete_Pannel", Fail_Pannel=c + "Fail_Pannel",
                                   Pause_Pannel=c + "Pause_Pannel", Banner=c + "Banner")])


# The river west of the jungle, clear of every level's routes; the hero's
# water check meets it. The volume stands on the ground (height 0 to 1.5):
# under the ground's collider no body could ever reach it.
RIVER = dict(pos=(-300.0, 0.75, -600.0), size=(20.0, 1.5, 400.0))


def build_water():
    return obj("River", tag="Water", pos=RIVER["pos"],
               comps=[comp("BoxCollider", is_trigger=True, center=vec(0.0, 0.0, 0.0), size=vec(*RIVER["size"]))])


def build():
    check_tables()
    levels, records = [], []
    for i, lv in enumerate(LEVELS):
        o, r = build_level(i, lv)
        levels.append(o)
        records.append(r)

    music = []
    for k in range(20):
        clip = CITY_MUSIC[k] if k < 10 else JUNGLE_MUSIC[k - 10]
        music.append(obj("Music%02d" % k, active=False,
                         comps=[comp("AudioSource", clip=clip, loop=True, volume=0.6, play_on_enable=True)]))

    hero = obj("Hero", tag="Player", active=False, pos=(0.0, 0.0, 30.0), comps=[
        comp("RobotController",
             Instruments=["Hero/Instruments/" + n for n, _ in INSTRUMENTS],
             patient=["Hero/Carried/Patient%02d" % k for k in range(20)],
             Arrow="Hero/Arrow"),
        comp("Rigidbody", mass=80.0, is_kinematic=True, use_gravity=False),
        comp("CapsuleCollider", is_trigger=False, center=vec(0.0, 0.9, 0.0), radius=0.35, height=1.8, direction=1),
        comp("CharacterController", camera="PlayerCamera", joystick="Canvas/PlayerCanvas/Joystick",
             walk_speed_mps=4.0, run_speed_mps=8.0, fly_speed_mps=12.0, walking_flag="Walking"),
        comp("Animator", controller="Hero"),
        comp("FailCheck"),
        comp("AssignMapTarget"),
    ], children=[
        obj("Arrow", pos=(0.0, 2.4, 0.0), comps=[comp("AmbulanceArrow", target=None)]),
        obj("Instruments", pos=(0.35, 1.0, 0.3), children=[
            obj(n, active=False, comps=[instrument_box(n)], children=[obj(effect, active=False, pos=(0.0, 0.0, 0.4))])
            for n, effect in INSTRUMENTS]),
        obj("Carried", pos=(0.0, 1.2, 0.35), children=[obj("Patient%02d" % k, active=False) for k in range(20)]),
    ])
    scenery.dress_hero(hero, INSTRUMENTS)

    flying_root = "FlyingAmbulance/"
    flying = obj("FlyingAmbulance", active=False, comps=[
        ambulance_controller(flying_root),
        # Low enough that the body (2.4 m tall) dips into the 3 m high zones on the ground.
        comp("FlightSystem", speed=0.0, turn_rate_dps=70.0, climb_rate_mps=6.0, min_altitude=1.0, max_altitude=60.0,
             joystick="Canvas/VehicleCanvas/FlyControls/FlyJoystick"),
        comp("Rigidbody", mass=1200.0, is_kinematic=True, use_gravity=False),
        comp("BoxCollider", is_trigger=False, center=vec(0.0, 1.2, 0.0), size=vec(2.2, 2.4, 5.6)),
    ], children=[
        obj("FlyingAmbulance%d" % k, active=False, children=[obj("Body", scale=(2.2, 2.4, 5.6)), obj("Rotors", pos=(0.0, 2.6, 0.0))])
        for k in range(4)] + ambulance_parts("FlyingAmbulance", (2.2, 2.4, 5.6)))
    scenery.dress_flying(flying, (2.2, 2.4, 5.6))
    switcher = obj("FlyingCarController", comps=[comp(
        "KX_FlyingCarController",
        MianGroundAmbulance=None,
        MianFlyingAmbulance="FlyingAmbulance",
        ambulance=["Canvas/VehicleCanvas/FlyTutorial"],
        GroundControls=["Canvas/VehicleCanvas/" + n for n in ("Accelerate", "Brake", "Left", "Right")],
        FlyingAmbulance=["FlyingAmbulance/FlyingAmbulance%d" % k for k in range(4)],
        FlyControls=["Canvas/VehicleCanvas/FlyControls"],
        FlyButton="Canvas/VehicleCanvas/FlyButton",
        GroundButton="Canvas/VehicleCanvas/GroundButton",
        flyingspeed=25.0,
        ismoving=False)])

    c = "Canvas/"
    manager = comp(
        "KX_GameManager",
        flyController="FlyingCarController",
        Ambulance=None,
        Player="Hero",
        Vehicles=["Ambulance%d" % k for k in range(4)],
        AccidentCollider="AccidentCollider",
        HospitalCollide="HospitalCollide",
        WorkingCollider="WorkingCollider",
        VlcCollider="VlcCollider",
        VehicleCanvas=c + "VehicleCanvas",
        VehicleCamera="VehicleCamera",
        VehicleMinimap=c + "VehicleMinimap",
        PlayerCanvas=c + "PlayerCanvas",
        PlayerCamera="PlayerCamera",
        TouchPad=c + "TouchPad",
        InstructionPannel=c + "InstructionPannel",
        Workingpannel=c + "Workingpannel",
        InstructionText=c + "InstructionPannel/InstructionText",
        WorkingText=c + "WorkingText",
        fadingPanel=c + "fadingPanel",
        skipbutton=c + "skipbutton",
        ParkingImage=c + "ParkingImage",
    )
    for name, _, _, _ in ACTION_BUTTONS:
        manager[name] = c + name
    manager.update(
        ambulanceSoundClip="Siren",
        ambulanceBt=c + "VehicleCanvas/SirenButton",
        soundOn="soundOn",
        soundOff="soundOff",
        instrumentBt=c + "PickInstrument/Icon",
        instrumentImg="instrumentImg",
        Audios=["Music/Music%02d" % k for k in range(20)],
        soundCounter=0,
        LevelCount=0,
        VehicleCount=0,
        WorkingCount=0,
        VlcCount=0,
        InstrumentCount=0,
        FireCount=0,
        PumpHeart=False,
        SprayingFire=False,
        currentAngle=vec(0.0, 0.0, 0.0),
        targetAngle=vec(0.0, 0.0, 0.0),
        newWorkingCollider=None,
        TimeCount=False,
        _ambulanceLevels=records,
    )

    objects = [
        obj("GameManager", comps=[manager]),
        obj("Ground", pos=(0.0, 0.0, -250.0), scale=(800.0, 1.0, 1500.0),
            comps=[comp("BoxCollider", is_trigger=False, center=vec(0.0, -0.5, 0.0), size=vec(1.0, 1.0, 1.0))],
            children=scenery.ground()),
        hero,
        switcher,
        flying,
        obj("PlayerCamera", active=False, pos=(0.0, 3.0, 26.0), comps=[
            comp("Camera", field_of_view=60.0, near_clip=0.3, far_clip=1000.0),
            comp("OrbitCamera", angleH=0.0, angleV=-20.0, player="Hero", distance=4.5, height=1.6, smoothing=0.15,
                 mouse_x_turn_deg=2.0)]),
        obj("VehicleCamera", active=False, pos=(12.0, 6.0, 16.0), rot=(18.0, 0.0, 0.0), comps=[
            comp("Camera", field_of_view=60.0, near_clip=0.3, far_clip=1500.0),
            comp("VehicleFollowCamera", distance=9.0, height=3.6, look_height=1.2)]),
        build_canvas(),
        build_ui_handler(),
        build_water(),
        obj("Siren", comps=[comp("AudioSource", clip="siren", loop=True, volume=0.8, play_on_enable=False)]),
        obj("OpenLockSound", comps=[comp("AudioSource", clip="open_lock", loop=False, volume=1.0, play_on_enable=False)]),
        obj("Music", children=music),
        obj("Levels", children=levels),
        scenery.world(levels, RIVER, [CITY_AMBULANCE_BAY, JUNGLE_AMBULANCE_BAY]),
    ] + scenery.environment()
    return {"objects": objects}


# ---------------------------------------------------------------------------
# Stored ambulances

AMBULANCES = [
    ("Ambulance0", "the city van", (2.2, 2.5, 5.6)),
    ("Ambulance1", "the rapid response car", (2.0, 1.7, 4.8)),
    ("Ambulance2", "the off-road truck", (2.5, 2.9, 6.2)),
    ("Ambulance3", "the heavy rescue truck", (2.6, 3.2, 7.0)),
]


def ambulance_controller(r):
    """The AmbulanceController of an ambulance whose parts (ambulance_parts) lie under the path `r`."""
    return comp(
        "AmbulanceController",
        PlayerPoint=r + "PlayerPoint",
        DoorPosition=[r + "DoorPosition0", r + "DoorPosition1", r + "DoorPosition2"],
        Straitcher=r + "Straitcher",
        Patients=[r + "Patients/Patient%02d" % k for k in range(20)],
        AmbulanceObjects=[r + "AmbulanceObjects/" + n for n, _ in INSTRUMENTS],
        Arrow=r + "Arrow",
        lights=r + "lights",
        doors=[r + "Doors/DoorLeft", r + "Doors/DoorRight"])


def ambulance_parts(name, scale):
    """The markers, doors, stretcher and load of an ambulance of outer size `scale`."""
    half = scale[2] / 2.0
    side = scale[0] / 2.0 + 0.6
    door = lambda n, x: obj(n, pos=(x, scale[1] / 2.0, -half), comps=[comp("Animator", controller="AmbulanceDoor")])
    return scenery.dress_parts(name, scale, [
        obj("PlayerPoint", pos=(-side, 0.0, 1.0), rot=(0.0, -90.0, 0.0)),
        # Behind the rear doors, facing them: opening the doors and the stretcher.
        obj("DoorPosition0", pos=(-0.5, 0.0, -half - 1.2)),
        obj("DoorPosition1", pos=(0.5, 0.0, -half - 1.4)),
        # Beside the driver's door, facing it: getting in.
        obj("DoorPosition2", pos=(-side, 0.0, half - 1.4), rot=(0.0, 90.0, 0.0)),
        obj("Doors", children=[door("DoorLeft", -scale[0] / 4.0), door("DoorRight", scale[0] / 4.0)]),
        obj("Straitcher", pos=(0.0, 0.6, -half + 1.6), comps=[comp("Animator", controller="Stretcher")]),
        obj("Patients", pos=(0.0, 1.0, -half + 1.6), children=[obj("Patient%02d" % k, active=False) for k in range(20)]),
        # Instruments lying in the back; the one the hero takes is hidden.
        obj("AmbulanceObjects", pos=(0.6, 0.9, -half + 1.0),
            children=[obj(n, pos=(0.0, 0.0, 0.4 * k)) for k, (n, _) in enumerate(INSTRUMENTS)]),
        obj("Arrow", pos=(0.0, scale[1] + 0.8, 0.0), comps=[comp("AmbulanceArrow", target=None)]),
        obj("lights", active=False, pos=(0.0, scale[1], half - 1.0),
            children=[obj("LightLeft", pos=(-0.5, 0.0, 0.0)), obj("LightRight", pos=(0.5, 0.0, 0.0))]),
    ])


def build_ambulance(name, scale):
    width, height, length = scale
    clearance = 0.45  # the chassis box starts above the wheels' reach
    chassis = (width, height - clearance, length)
    components = [
        ambulance_controller(name + "/"),
        comp("Rigidbody", mass=1800.0, drag=0.05, angular_drag=0.5, is_kinematic=False, use_gravity=True),
        comp("BoxCollider", is_trigger=False, center=vec(0.0, clearance + chassis[1] / 2.0, 0.0), size=vec(*chassis)),
        comp("CarController", wheel_radius=0.42, track=width - 0.3, wheelbase=length * 0.62, wheel_height=0.7,
             suspension_rest=0.35, max_speed_kmh=100.0, player_vehicle=True),
        comp("FailCheck"),
        comp("AssignMapTarget"),
    ]
    children = [obj("Body", pos=(0.0, height / 2.0, 0.0), scale=scale)] + ambulance_parts(name, scale)
    children.append(scenery.ambulance_model(name, scale))
    return {"object": obj(name, tag="Vehicle", comps=components, children=children)}


# ---------------------------------------------------------------------------


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    content = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(here), "content")
    generated = "Generated by %s; edit the tables there and run it again, not this file." % TOOL

    scene = build()
    write(os.path.join(content, "scenes", "gameplay.yaml"), document([
        generated,
        "",
        "The gameplay scene (build index 4, KX_GamePlay): the rescue manager with its",
        "20 level records, the hero, cameras, interface, music and the level markers.",
    ], scene))

    for name, what, scale in AMBULANCES:
        write(os.path.join(content, "stored", name + ".yaml"), document([
            generated,
            "",
            "Ambulance %s (%s): a ground ambulance copied by the rescue manager." % (name[-1], what),
        ], build_ambulance(name, scale)))

    write(os.path.join(content, "assets", "assets.yaml"), document([
        generated,
        "",
        "Named assets by kind; the files come with the renderer and the audio output.",
    ], {"sprite": {s: Flow(f) for s, f in scenery.sprite_entries(SPRITES).items()},
        "sound": {s: Flow({"file": "../sounds/%s.wav" % s}) for s in SOUNDS},
        "texture": {t: Flow(f) for t, f in scenery.textures().items()},
        "material": {m: Flow(f) for m, f in scenery.materials().items()},
        "model": {m: Flow(f) for m, f in scenery.models().items()}}))


if __name__ == "__main__":
    main(sys.argv)
