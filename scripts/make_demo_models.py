#!/usr/bin/env python3
"""Writes the demo's models as binary glTF (.glb) files into demo/assets/models/.

The demo has no artist, so its models are built here from boxes: a skinned humanoid with a
20-joint skeleton and the clips the character scenes use (idle, talk, smile, angry, handsBehind,
point), a door on a hinge with an "open" clip, a crate and a claw hammer. The door and the crate
wear textures of scripts/make_demo_textures.py (run that first). Only the
Python standard library is used. Run it again after changing it and commit its outputs:

    python3 scripts/make_demo_models.py

Coordinates are glTF's: right-handed, Y up, the model facing +Z, its left side at +X.
"""

import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "demo", "assets", "models")

FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125


class Gltf:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "waymark make_demo_models.py"},
                    "buffers": [], "bufferViews": [], "accessors": [], "meshes": [],
                    "materials": [], "nodes": [], "scenes": [{"nodes": []}], "scene": 0}

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, ctype=FLOAT, target=None, bounds=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        fmt = {FLOAT: "f", UBYTE: "B", USHORT: "H", UINT: "I"}[ctype]
        flat = [c for v in values for c in (v if isinstance(v, (list, tuple)) else [v])]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        acc = {"bufferView": self._view(data, target), "componentType": ctype,
               "count": len(values), "type": kind}
        if bounds:
            acc["min"] = [min(v[i] for v in values) for i in range(width)]
            acc["max"] = [max(v[i] for v in values) for i in range(width)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def material(self, name, color, texture=None):
        pbr = {"baseColorFactor": list(color), "metallicFactor": 0.0, "roughnessFactor": 0.9}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        self.doc["materials"].append({"name": name, "pbrMetallicRoughness": pbr})
        return len(self.doc["materials"]) - 1

    def texture_png(self, png):
        view = self._view(png)
        self.doc.setdefault("images", []).append({"bufferView": view, "mimeType": "image/png"})
        self.doc.setdefault("samplers", []).append({"magFilter": 9729, "minFilter": 9987})
        self.doc.setdefault("textures", []).append(
            {"source": len(self.doc["images"]) - 1, "sampler": len(self.doc["samplers"]) - 1})
        return len(self.doc["textures"]) - 1

    def node(self, name, **fields):
        n = {"name": name}
        n.update(fields)
        self.doc["nodes"].append(n)
        return len(self.doc["nodes"]) - 1

    def write(self, path):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        for key in ("images", "samplers", "textures", "skins", "animations"):
            if key in self.doc and not self.doc[key]:
                del self.doc[key]
        js = json.dumps(self.doc, separators=(",", ":")).encode()
        js += b" " * (-len(js) % 4)
        total = 12 + 8 + len(js) + 8 + len(self.bin)
        with open(path, "wb") as f:
            f.write(struct.pack("<4sII", b"glTF", 2, total))
            f.write(struct.pack("<I4s", len(js), b"JSON") + js)
            f.write(struct.pack("<I4s", len(self.bin), b"BIN\0") + bytes(self.bin))


# Faces of a box: outward normal and two edge directions u, v with u x v = normal, so that the
# corners -u-v, +u-v, +u+v, -u+v run counter-clockwise seen from outside (glTF's front faces).
FACES = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
         ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
         ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0))]


def box(center, size, joint=None):
    """Vertices (position, normal, uv, joint) and triangles of a box."""
    verts, tris = [], []
    h = [s / 2 for s in size]
    for n, u, v in FACES:
        base = len(verts)
        for su, sv, uv in ((-1, -1, (0, 1)), (1, -1, (1, 1)), (1, 1, (1, 0)), (-1, 1, (0, 0))):
            p = [center[i] + (n[i] + su * u[i] + sv * v[i]) * h[i] for i in range(3)]
            verts.append((p, list(n), uv, joint))
        tris += [base, base + 1, base + 2, base, base + 2, base + 3]
    return verts, tris


def add_primitives(g, parts, skinned):
    """One mesh with a primitive per material; parts are (material, [boxes])."""
    prims = []
    for material, boxes in parts:
        verts, tris = [], []
        for b in boxes:
            bv, bt = box(*b)
            tris += [len(verts) + i for i in bt]
            verts += bv
        attrs = {"POSITION": g.accessor([v[0] for v in verts], "VEC3", target=34962, bounds=True),
                 "NORMAL": g.accessor([v[1] for v in verts], "VEC3", target=34962),
                 "TEXCOORD_0": g.accessor([v[2] for v in verts], "VEC2", target=34962)}
        if skinned:
            attrs["JOINTS_0"] = g.accessor([[v[3], 0, 0, 0] for v in verts], "VEC4", UBYTE, 34962)
            attrs["WEIGHTS_0"] = g.accessor([[1.0, 0.0, 0.0, 0.0] for _ in verts], "VEC4", target=34962)
        prims.append({"attributes": attrs, "material": material,
                      "indices": g.accessor(tris, "SCALAR", USHORT, 34963)})
    return prims


def quat(axis, degrees):
    a = math.radians(degrees) / 2
    s = math.sin(a)
    return [axis[0] * s, axis[1] * s, axis[2] * s, math.cos(a)]


X, Y, Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)


def add_clip(g, name, channels):
    """channels: (node, path, interpolation, times, values)."""
    anim = {"name": name, "samplers": [], "channels": []}
    for node, path, interp, times, values in channels:
        kind = "VEC4" if path == "rotation" else "VEC3"
        anim["samplers"].append({"input": g.accessor(times, "SCALAR", bounds=False),
                                 "output": g.accessor(values, kind), "interpolation": interp})
        acc = g.doc["accessors"][anim["samplers"][-1]["input"]]
        acc["min"], acc["max"] = [min(times)], [max(times)]
        anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                 "target": {"node": node, "path": path}})
    g.doc.setdefault("animations", []).append(anim)


def swing(node, axis, degrees, period, keys=5):
    """A looping swing of `degrees` either way about `axis`, over `period` seconds."""
    times = [period * i / (keys - 1) for i in range(keys)]
    values = [quat(axis, degrees * math.sin(2 * math.pi * t / period)) for t in times]
    return (node, "rotation", "LINEAR", times, values)


def hold(node, axis, degrees, duration=1.0):
    """Turns to a pose in a quarter of the clip and holds it."""
    times = [0.0, duration / 4, duration]
    values = [quat(axis, 0), quat(axis, degrees), quat(axis, degrees)]
    return (node, "rotation", "LINEAR", times, values)


# (name, parent, global bind position)
SKELETON = [
    ("Root", None, (0, 0, 0)),
    ("Hips", "Root", (0, 1.0, 0)),
    ("Spine", "Hips", (0, 1.15, 0)),
    ("Chest", "Spine", (0, 1.35, 0)),
    ("Neck", "Chest", (0, 1.55, 0)),
    ("Head", "Neck", (0, 1.65, 0)),
]
for side, sx in (("L", 1), ("R", -1)):
    SKELETON += [
        ("Shoulder." + side, "Chest", (0.1 * sx, 1.5, 0)),
        ("UpperArm." + side, "Shoulder." + side, (0.22 * sx, 1.5, 0)),
        ("LowerArm." + side, "UpperArm." + side, (0.22 * sx, 1.23, 0)),
        ("Hand." + side, "LowerArm." + side, (0.22 * sx, 0.98, 0)),
        ("UpperLeg." + side, "Hips", (0.1 * sx, 0.95, 0)),
        ("LowerLeg." + side, "UpperLeg." + side, (0.1 * sx, 0.5, 0)),
        ("Foot." + side, "LowerLeg." + side, (0.1 * sx, 0.08, 0)),
    ]


def humanoid():
    g = Gltf()
    shirt = g.material("Shirt", (0.2, 0.35, 0.7, 1))
    skin = g.material("Skin", (0.85, 0.65, 0.5, 1))
    dark = g.material("Trousers", (0.18, 0.18, 0.2, 1))
    index = {name: i for i, (name, _, _) in enumerate(SKELETON)}
    J = index.__getitem__
    # The keeper: a shirt with a collar and rounded shoulders, a face with eyes, brows, ears and a
    # nose, dark hair (the trousers' colour) and shoes.
    parts = {shirt: [((0, 1.22, 0), (0.3, 0.2, 0.17), J("Spine")),
                     ((0, 1.43, 0), (0.38, 0.24, 0.2), J("Chest")),
                     ((0, 1.555, 0), (0.16, 0.03, 0.14), J("Chest"))],
             skin: [((0, 1.59, 0), (0.08, 0.1, 0.08), J("Neck")),
                    ((0, 1.77, 0), (0.22, 0.24, 0.22), J("Head")),
                    ((0, 1.75, 0.12), (0.04, 0.06, 0.04), J("Head")),
                    ((0.115, 1.76, -0.01), (0.02, 0.06, 0.04), J("Head")),
                    ((-0.115, 1.76, -0.01), (0.02, 0.06, 0.04), J("Head"))],
             dark: [((0, 1.0, 0), (0.32, 0.14, 0.18), J("Hips")),
                    ((0, 1.9, -0.01), (0.235, 0.05, 0.235), J("Head")),
                    ((0, 1.8, -0.1), (0.235, 0.17, 0.05), J("Head")),
                    ((0.05, 1.8, 0.111), (0.035, 0.025, 0.01), J("Head")),
                    ((-0.05, 1.8, 0.111), (0.035, 0.025, 0.01), J("Head")),
                    ((0.05, 1.835, 0.111), (0.05, 0.012, 0.01), J("Head")),
                    ((-0.05, 1.835, 0.111), (0.05, 0.012, 0.01), J("Head"))]}
    for side, sx in (("L", 1), ("R", -1)):
        parts[shirt] += [((0.22 * sx, 1.37, 0), (0.09, 0.28, 0.09), J("UpperArm." + side)),
                         ((0.22 * sx, 1.1, 0), (0.08, 0.26, 0.08), J("LowerArm." + side)),
                         ((0.2 * sx, 1.5, 0), (0.12, 0.08, 0.16), J("UpperArm." + side))]
        parts[skin] += [((0.22 * sx, 0.93, 0), (0.07, 0.1, 0.05), J("Hand." + side))]
        parts[dark] += [((0.1 * sx, 0.72, 0), (0.13, 0.44, 0.13), J("UpperLeg." + side)),
                        ((0.1 * sx, 0.3, 0), (0.11, 0.42, 0.11), J("LowerLeg." + side)),
                        ((0.1 * sx, 0.04, 0.05), (0.1, 0.08, 0.22), J("Foot." + side)),
                        ((0.1 * sx, 0.02, 0.06), (0.11, 0.04, 0.25), J("Foot." + side))]
    g.doc["meshes"].append({"name": "Body", "primitives": add_primitives(g, sorted(parts.items()), True)})

    for name, parent, pos in SKELETON:
        local = pos if parent is None else [pos[i] - SKELETON[index[parent]][2][i] for i in range(3)]
        g.node(name, translation=[round(c, 6) for c in local])
    for i, (name, parent, _) in enumerate(SKELETON):
        if parent is not None:
            g.doc["nodes"][index[parent]].setdefault("children", []).append(i)
    ibm = []
    for _, _, p in SKELETON:
        ibm.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p[0], -p[1], -p[2], 1])
    g.doc["skins"] = [{"name": "Skeleton", "joints": list(range(len(SKELETON))),
                       "inverseBindMatrices": g.accessor(ibm, "MAT4"), "skeleton": 0}]
    body = g.node("Body", mesh=0, skin=0)
    top = g.node("Humanoid", children=[0, body])
    g.doc["scenes"][0]["nodes"] = [top]

    hips_y = SKELETON[index["Hips"]][2][1]
    add_clip(g, "idle", [
        swing(J("Chest"), X, 3, 2.0),
        swing(J("Head"), Y, 6, 2.0),
        (J("Hips"), "translation", "LINEAR", [0.0, 1.0, 2.0],
         [[0, hips_y, 0], [0, hips_y - 0.015, 0], [0, hips_y, 0]]),
    ])
    # Cubic-spline keys (in tangent, value, out tangent) nod the head while talking.
    nod = []
    for t in (0.0, 0.5, 1.0):
        nod += [[0, 0, 0, 0], quat(X, 10 if t == 0.5 else 0), [0, 0, 0, 0]]
    add_clip(g, "talk", [
        (J("Head"), "rotation", "CUBICSPLINE", [0.0, 0.5, 1.0], nod),
        swing(J("LowerArm.R"), X, -25, 1.0),
        swing(J("UpperArm.R"), Z, 10, 1.0),
    ])
    add_clip(g, "smile", [hold(J("Head"), Z, 10), hold(J("Chest"), X, -4)])
    add_clip(g, "angry", [
        hold(J("Chest"), X, 10),
        hold(J("UpperArm.L"), Z, 35), hold(J("UpperArm.R"), Z, -35),
        hold(J("LowerArm.L"), Z, -80), hold(J("LowerArm.R"), Z, 80),
        # Steps: the head shakes without easing.
        (J("Head"), "rotation", "STEP", [0.0, 0.25, 0.5, 0.75],
         [quat(Y, 0), quat(Y, 8), quat(Y, -8), quat(Y, 0)]),
    ])
    add_clip(g, "handsBehind", [
        hold(J("UpperArm.L"), X, 25), hold(J("UpperArm.R"), X, 25),
        hold(J("LowerArm.L"), X, 70), hold(J("LowerArm.R"), X, 70),
    ])
    # Turning about -X by 80 degrees swings the hanging right arm forward, toward +Z.
    add_clip(g, "point", [hold(J("UpperArm.R"), X, -80), hold(J("Head"), Y, -15)])
    return g


def texture_file(name):
    """The bytes of a texture that scripts/make_demo_textures.py wrote."""
    with open(os.path.join(HERE, "..", "demo", "textures", name), "rb") as f:
        return f.read()


def door():
    g = Gltf()
    # The leaf wears the generated door texture (boards and two panels) on its faces.
    wood = g.material("DoorWood", (1, 1, 1, 1), g.texture_png(texture_file("Door.png")))
    brass = g.material("Handle", (0.8, 0.65, 0.25, 1))
    g.doc["meshes"].append({"name": "Panel", "primitives": add_primitives(g, [
        (wood, [((0.5, 1.0, 0), (1.0, 2.0, 0.08), None)]),
        (brass, [((0.88, 1.0, 0.07), (0.1, 0.04, 0.06), None),
                 ((0.88, 1.0, -0.07), (0.1, 0.04, 0.06), None),
                 ((0.88, 1.0, 0.05), (0.04, 0.12, 0.02), None),
                 ((0.88, 1.0, -0.05), (0.04, 0.12, 0.02), None),
                 ((0.88, 0.9, 0.045), (0.02, 0.03, 0.01), None),
                 ((0.02, 1.7, 0), (0.04, 0.16, 0.1), None),
                 ((0.02, 0.3, 0), (0.04, 0.16, 0.1), None)])], False)})
    panel = g.node("Panel", mesh=0)
    hinge = g.node("Hinge", children=[panel])
    g.doc["scenes"][0]["nodes"] = [g.node("Door", children=[hinge])]
    add_clip(g, "open", [(hinge, "rotation", "LINEAR", [0.0, 1.0], [quat(Y, 0), quat(Y, 90)])])
    return g


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def crate():
    g = Gltf()
    # Each face shows the generated crate texture: a frame of boards and a diagonal brace.
    tex = g.texture_png(texture_file("Crate.png"))
    mat = g.material("Crate", (1, 1, 1, 1), tex)
    g.doc["meshes"].append({"name": "Crate", "primitives": add_primitives(
        g, [(mat, [((0, 0.5, 0), (1, 1, 1), None)])], False)})
    g.doc["scenes"][0]["nodes"] = [g.node("Crate", mesh=0)]
    return g


def tool():
    """A claw hammer: a wooden handle with a grip and a steel head with a face and a split claw."""
    g = Gltf()
    handle = g.material("Handle", (0.5, 0.32, 0.18, 1))
    steel = g.material("Steel", (0.6, 0.62, 0.66, 1))
    g.doc["meshes"].append({"name": "Tool", "primitives": add_primitives(g, [
        (handle, [((0, 0.2, 0), (0.045, 0.4, 0.035), None),
                  ((0, 0.06, 0), (0.055, 0.12, 0.045), None)]),
        (steel, [((0.0, 0.42, 0), (0.1, 0.07, 0.06), None),
                 ((0.075, 0.42, 0), (0.05, 0.055, 0.055), None),
                 ((0.105, 0.42, 0), (0.015, 0.065, 0.065), None),
                 ((-0.08, 0.435, 0.014), (0.08, 0.03, 0.018), None),
                 ((-0.08, 0.435, -0.014), (0.08, 0.03, 0.018), None),
                 ((-0.13, 0.415, 0.014), (0.04, 0.03, 0.018), None),
                 ((-0.13, 0.415, -0.014), (0.04, 0.03, 0.018), None)])], False)})
    g.doc["scenes"][0]["nodes"] = [g.node("Tool", mesh=0)]
    return g


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in (("Humanoid", humanoid), ("Door", door), ("Crate", crate), ("Tool", tool)):
        path = os.path.join(OUT, name + ".glb")
        build().write(path)
        print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


if __name__ == "__main__":
    main()
