#!/usr/bin/env python3
"""Monkey sessions across every scene: each step plays the session again from the start with one
more event, chosen from what the screen shows then (a scene dump): taps of its controls, presses
along its bars, keys and a controller's buttons, now and then a new time step. Best run on the
sanitizer build (cmake --preset asan). A session whose game exits otherwise than 0, or prints a
sanitizer report or an error, is printed with its input file; warnings are gathered and printed
once each.

    scripts/monkey.py [--toad build-asan/toad] [--first 1] [--count 100] [--jobs 2] [--keep DIR]
"""
import json
import os
import random
import re
import shutil
import subprocess
import tempfile

from sessions import ENV, each_session, options

SCENES = ['Main', 'Map', 'Cargo', 'Tasks', 'Settings']
KEYS = ['Space', 'Return', 'Escape', 'Left', 'Right', 'Up', 'Down', 'Tab']
PAD = ['pad:a', 'pad:b', 'pad:start', 'pad:dpup', 'pad:dpdown', 'pad:dpleft', 'pad:dpright']
FAULT = re.compile(r'AddressSanitizer|LeakSanitizer|runtime error|UndefinedBehaviorSanitizer|^ERROR|terminate',
                   re.MULTILINE)


def shown_controls(dump):
    found = []

    def walk(objects, active):
        for o in objects:
            shown = active and o['active']
            types = {c['type'] for c in o['components']}
            if shown and ('Button' in types or 'Scrollbar' in types):
                found.append((o['name'], 'Scrollbar' in types))
            walk(o['children'], shown)

    walk(dump['objects'], True)
    return found


def next_events(r, frame, shown):
    roll = r.random()
    if shown and roll < 0.6:
        name, bar = r.choice(shown)
        if bar or r.random() < 0.2:
            return [f'{frame} press {name} {r.random():.2f}', f'{frame + r.randint(1, 20)} release {name}']
        return [f'{frame} tap {name} 0.5']
    source = KEYS if roll < 0.85 else PAD
    name = r.choice(source)
    return [f'{frame} down {name}', f'{frame + r.randint(1, 10)} up {name}']


def session(toad, seed, root, keep, warnings):
    r = random.Random(seed)
    scene = r.choice(SCENES)
    d = os.path.join(root, f'm{seed}')
    os.makedirs(d)
    script, dump, data = (os.path.join(d, n) for n in ('input.txt', 'dump.json', 'data'))
    events, frame, fault = [], 5, None
    for _ in range(r.randint(8, 20)):
        shutil.rmtree(data, ignore_errors=True)
        with open(script, 'w') as out:
            out.write('\n'.join(events) + '\n')
        run = subprocess.run([toad, '--headless', '--frames', str(frame), '--scene', scene, '--seed', str(seed),
                              '--data-dir', data, '--input', script, '--dump-scene', dump],
                             capture_output=True, text=True, env=ENV)
        text = run.stdout + run.stderr
        for line in text.splitlines():
            if line.startswith('WARN') and 'no active control' not in line:
                warnings.setdefault(re.sub(r'\d+', 'N', line)[:200], seed)
        if run.returncode != 0 or FAULT.search(text):
            fault = f'exit {run.returncode}\n' + text[-3000:]
            break
        events += next_events(r, frame, shown_controls(json.load(open(dump))))
        if r.random() < 0.2:
            events.append(f'{frame} step {r.uniform(0.012, 0.03):.4f}')
        frame += r.randint(5, 90)
    if fault and keep:
        shutil.copytree(d, os.path.join(keep, f'm{seed}'))
    shutil.rmtree(d)
    return seed, scene, fault


def main():
    a = options(__doc__, 'build-asan/toad')
    toad = a.toad
    warnings, faults = {}, 0
    with tempfile.TemporaryDirectory(prefix='toad-monkey-') as root:
        for seed, scene, fault in each_session(a, lambda s: session(toad, s, root, a.keep, warnings)):
            if fault:
                faults += 1
                print(f'fault: seed {seed}, {scene}: ' + fault.strip().replace('\n', '\n  '), flush=True)
    for line, seed in sorted(warnings.items()):
        print(f'warning (seed {seed}): {line}')
    print(f'sessions: {a.count}, faults {faults}, kinds of warning {len(warnings)}')
    return 1 if faults else 0


if __name__ == '__main__':
    raise SystemExit(main())
