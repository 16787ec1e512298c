#!/usr/bin/env python3
"""Writes a project of large generated scenes for timing loads and frames with `waymark run`.

    python3 bench/make_stress_scenes.py [OUT_DIR] [NAME...]   (default build/stress, every scene)

For 10k, 100k and 300k objects it writes these scenes, each with a project file of its own
(OUT_DIR/timers-100k.json, ...) whose build order holds that scene alone:

  timers-N   N objects, each with a running CouldDown (a timer) whose customEvent restarts a
             neighbour's timer; one starter object per 1000 timers starts them with OnStart
  three-N    N objects, each with a transform (position, rotation, scale), a Renderer and a
             CouldDown with a one-entry customEvent: the figure the load benchmark measures

and these, for loads whose cost must grow in step with their size:

  colliders-100k, colliders-200k   static BoxColliders in groups of 100, laid out as a grid
  line-16k, grid-16k               16,000 static BoxColliders in one line, and in a square grid
  mixer-100k                       an AudioManager whose mixer exposes 100,000 parameters
  states-40k                       an AnimParams whose state machine has 40,000 parameters,
                                   states and transitions (on the demo's Humanoid.glb)

Objects sit in groups of 100 under a root, as a level's props do. Nothing here is checked by the
tests: the scenes are for measuring, e.g.

    time build/release/apps/waymark/waymark-headless run build/stress/three-100k.json --frames 1
    time build/release/apps/waymark/waymark-headless lint build/stress/mixer-100k.json
"""

import json
import os
import shutil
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


def collider_scene(n):
    objects = []
    for i in range(n):
        o = placed(i)
        o["components"] = [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]
        objects.append(o)
    return {"objects": objects}


def line_scene(n):
    return {"objects": [{"name": f"Post{i}", "position": [i * 1.0, 0, 0],
                         "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}
                        for i in range(n)]}


def grid_scene(n):
    side = int(n ** 0.5 + 0.999)
    return {"objects": [{"name": f"Post{i}", "position": [(i % side) * 1.0, 0, (i // side) * 1.0],
                         "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}
                        for i in range(n)]}


def mixer_scene(n, out):
    params = {"MasterVolume": 0}
    for i in range(1, n):
        params[f"Bus{i}"] = -(i % 80)
    with open(os.path.join(out, "scenes", f"mixer-{n // 1000}k.mixer.json"), "w") as f:
        json.dump({"name": "Big", "exposedParameters": params}, f, indent=0)
    return {"objects": [{"name": "Audio", "components": [
        {"type": "AudioManager", "audioMixer": f"scenes/mixer-{n // 1000}k.mixer.json"}]}]}


def states_scene(n, out):
    # A chain of states, each left for the next when its own bool is set; the last returns to
    # the first. Clips are the demo model's.
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "assets",
                       "models", "Humanoid.glb")
    shutil.copyfile(src, os.path.join(out, "scenes", "Humanoid.glb"))
    clips = ["idle", "talk", "smile", "angry", "handsBehind"]
    machine = {
        "model": "scenes/Humanoid.glb",
        "parameters": [{"name": f"Go{i}", "type": "bool"} for i in range(n)],
        "defaultState": "State0",
        "states": [{"name": f"State{i}", "clip": clips[i % len(clips)]} for i in range(n)],
        "transitions": [{"from": f"State{i}", "to": f"State{(i + 1) % n}",
                         "when": [{"parameter": f"Go{i}", "is": True}], "duration": 0.1}
                        for i in range(n)],
    }
    name = f"states-{n // 1000}k.animparams.json"
    with open(os.path.join(out, "scenes", name), "w") as f:
        json.dump(machine, f, indent=0)
    return {"objects": [{"name": "Character", "components": [
        {"type": "Model", "model": "scenes/Humanoid.glb"},
        {"type": "AnimParams", "controller": f"scenes/{name}"}]}]}


def write_scene(f, scene):
    # One object a line: readable, and not padded out to several times its size.
    f.write('{"objects": [\n')
    objects = scene["objects"]
    for i, o in enumerate(objects):
        f.write(json.dumps(o, separators=(", ", ": ")))
        f.write(",\n" if i + 1 < len(objects) else "\n")
    f.write("]}\n")


def scenes():
    for label, n in SIZES:
        yield f"timers-{label}", lambda out, n=n: timer_scene(n)
        yield f"three-{label}", lambda out, n=n: three_scene(n)
    yield "colliders-100k", lambda out: collider_scene(100_000)
    yield "colliders-200k", lambda out: collider_scene(200_000)
    yield "line-16k", lambda out: line_scene(16_000)
    yield "grid-16k", lambda out: grid_scene(16_000)
    yield "mixer-100k", lambda out: mixer_scene(100_000, out)
    yield "states-40k", lambda out: states_scene(40_000, out)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "stress")
    wanted = set(sys.argv[2:])
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    for name, make in scenes():
        if wanted and name not in wanted:
            continue
        path = f"scenes/{name}.scene.json"
        scene = make(out)
        with open(os.path.join(out, path), "w") as f:
            write_scene(f, scene)
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump({"title": f"Stress: {name}", "version": "1", "scenes": [path]}, f, indent=2)
        print(f"wrote {os.path.join(out, name + '.json')} and {path}")


if __name__ == "__main__":
    main()
