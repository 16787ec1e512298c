#!/usr/bin/env python3
"""Writes a project of large generated scenes for timing loads and frames with `waymark run`.

    python3 bench/make_stress_scenes.py [OUT_DIR]      (default build/stress)

For 10k, 100k and 300k objects it writes these scenes, each with a project file of its own
(OUT_DIR/timers-100k.json, ...) whose build order holds that scene alone:

  timers-N   N objects, each with a running CouldDown (a timer) whose customEvent restarts a
             neighbour's timer; one starter object per 1000 timers starts them with OnStart
  three-N    N objects, each with a transform (position, rotation, scale), a Renderer and a
             CouldDown with a one-entry customEvent: the figure the load benchmark measures

Objects sit in groups of 100 under a root, as a level's props do. Nothing here is checked by the
tests: the scenes are for measuring, e.g.

    time build/release/apps/waymark/waymark-headless run build/stress/three-100k.json --frames 1
"""

import json
import os
import sys

SIZES = [("10k", 10_000), ("100k", 100_000), ("300k", 300_000)]
GROUP = 100  # a root and its 99 children


def group_paths(i):
    root = i // GROUP
    return f"Group{root}" if i % GROUP == 0 else f"Group{root}/Item{i % GROUP}"


def placed(i):
    g, k = divmod(i, GROUP)
    o = {
        "name": f"Group{g}" if k == 0 else f"Item{k}",
        "position": [k * 0.5, 0, g * 2.0],
        "rotation": [0, (k * 3.6) % 360, 0],
        "scale": [1, 1, 1],
    }
    if k:
        o["parent"] = f"Group{g}"
    return o


def timer_scene(n):
    objects = []
    for i in range(n):
        o = placed(i)
        # Delays spread over 1 to 5 s, so that a few timers fire on most frames.
        o["components"] = [{
            "type": "CouldDown",
            "TimeDelay": 1 + (i * 7919 % 400) / 100,
            "customEvent": [{"target": group_paths((i + 1) % n), "component": "CouldDown",
                             "operation": "_StartTimer"}],
        }]
        objects.append(o)
    for s in range(0, n, 1000):
        objects.append({
            "name": f"Starter{s // 1000}",
            "components": [{
                "type": "OnStart",
                "customEvent": [{"target": group_paths(i), "component": "CouldDown",
                                 "operation": "_StartTimer"} for i in range(s, min(s + 1000, n))],
            }],
        })
    return {"objects": objects}


def three_scene(n):
    objects = []
    for i in range(n):
        o = placed(i)
        o["components"] = [
            {"type": "Renderer", "mesh": "Box", "castShadows": i % 2 == 0},
            {"type": "CouldDown", "TimeDelay": 1.5 + i % GROUP,
             "customEvent": [{"target": group_paths(i - i % GROUP), "component": "CouldDown",
                              "operation": "_ResetTimer"}]},
        ]
        objects.append(o)
    return {"objects": objects}


def write_scene(f, scene):
    # One object a line: readable, and not padded out to several times its size.
    f.write('{"objects": [\n')
    objects = scene["objects"]
    for i, o in enumerate(objects):
        f.write(json.dumps(o, separators=(", ", ": ")))
        f.write(",\n" if i + 1 < len(objects) else "\n")
    f.write("]}\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "stress")
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    for label, n in SIZES:
        for kind, make in (("timers", timer_scene), ("three", three_scene)):
            name = f"{kind}-{label}"
            path = f"scenes/{name}.scene.json"
            with open(os.path.join(out, path), "w") as f:
                write_scene(f, make(n))
            with open(os.path.join(out, name + ".json"), "w") as f:
                json.dump({"title": f"Stress: {name}", "version": "1", "scenes": [path]}, f,
                          indent=2)
            print(f"wrote {os.path.join(out, name + '.json')} and {path}")


if __name__ == "__main__":
    main()
