#!/usr/bin/env python3
"""Random sessions on Main, each ridden to its end (a death or the arrival), then played back
headless from the run's kept replay: any run that plays back otherwise is printed with the input
file that rode it.

Sessions vary: with and without --dev; from a fresh folder, through the map into the ride (the
music player comes along from the map), and from a folder where a ride has arrived (a ride or a
race against the best run from the map); taps of the ride's controls, Space, the focus ring's keys
and a controller's buttons; every few frames a new time step between 0.012 and 0.03 s.

    scripts/replay-sweep.py [--toad build/toad] [--first 1] [--count 100] [--jobs 2] [--keep DIR]
"""
import os
import random
import shutil
import subprocess
import tempfile

from sessions import ENV, each_session, options

RIDE_CONTROLS = ['ActionButton', 'DialogNextButton', 'ChoiceFirstButton', 'ChoiceSecondButton',
                 'PopupOkButton', 'FreeLifeButton', 'UseLifeButton', 'BuyLifeButton', 'SkipButton',
                 'WatchReplayButton', 'RestartButton']
MENU_CONTROLS = ['FeedButton', 'ToadsButton', 'ShopButton', 'RussianButton', 'EnglishButton',
                 'PopupOkButton', 'BackButton']
RING_KEYS = ['Left', 'Right', 'Up', 'Down', 'Return', 'Escape']
PAD = ['pad:a', 'pad:b', 'pad:dpup', 'pad:dpdown', 'pad:dpleft', 'pad:dpright', 'pad:start', 'pad:x']


def talk_past(until):
    lines = []
    for f in range(30, until, 30):
        lines += [f'{f} tap DialogNextButton', f'{f + 5} tap ChoiceSecondButton', f'{f + 10} tap PopupOkButton']
    return lines


def arrived_folder(toad, root):
    """A folder where the toad rode from Da to Lork and back, so both routes have a best run."""
    folder = os.path.join(root, 'arrived')
    script = os.path.join(root, 'there.txt')
    lines = ['10 tap PlayButton', '3000 tap DaButton', '3060 tap RideButton', '3100 tap PlayButton']
    with open(script, 'w') as out:
        out.write('\n'.join(lines + talk_past(6300)) + '\n')
    subprocess.run([toad, '--headless', '--frames', '6300', '--seed', '3', '--dev', '--data-dir', folder,
                    '--input', script], check=True, capture_output=True, env=ENV)
    for name in ('toad.lock', 'last-run.replay'):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    return folder


def held(r, frame, name, longest):
    return [f'{frame} down {name}', f'{frame + r.randint(1, longest)} up {name}']


def session_input(r, start_from):
    dev = r.random() < 0.4
    style = r.choice(['taps', 'ring', 'pad', 'mixed'])
    ev, f = [], 10
    if start_from == 'map':
        ev += [f'{f} tap MapButton', f'{f + 40} tap {r.choice(["LorkButton", "DaButton", "ZingButton"])}',
               f'{f + 70} tap TutorialCloseButton', f'{f + 80} tap RideButton']
        f += 140
    elif start_from in ('arrived', 'race'):
        ev.append(f'{f} tap TutorialCloseButton')
        f += 10
        if start_from == 'race':
            ev += [f'{f} tap LorkButton', f'{f + 30} tap RaceBestButton']
        else:
            ev += [f'{f} tap {r.choice(["LorkButton", "ZingButton", "QrertonButton"])}', f'{f + 30} tap RideButton']
        f += 90
    if start_from != 'race':
        for _ in range(r.randint(0, 4)):
            ev.append(f'{f} tap {r.choice(MENU_CONTROLS)}')
            f += r.randint(5, 40)
        if r.random() < 0.3:
            ev += held(r, f, 'Return', 3)
            f += 10
        ev.append(f'{f} tap PlayButton')
    frames = f + (r.randint(7000, 9000) if dev else r.randint(2500, 5000))
    step_frame = 0
    while step_frame < frames:
        ev.append(f'{step_frame} step {r.uniform(0.012, 0.03):.4f}')
        step_frame += r.randint(1, 40)
    t = f + 5
    while t < frames:
        kind = r.random()
        if kind < 0.4:
            ev += held(r, t, 'Space', 120)
        elif kind < 0.47:
            ev += [f'{t} press ActionButton 0.5', f'{t + r.randint(1, 100)} release ActionButton']
        elif kind < 0.5:
            ev += [f'{t} window away', f'{t + r.randint(1, 30)} window back']
        elif kind < 0.7 or style == 'taps':
            ev.append(f'{t} tap {r.choice(RIDE_CONTROLS)}')
        elif style == 'ring' or (style == 'mixed' and r.random() < 0.5):
            ev += held(r, t, r.choice(RING_KEYS), 8)
        else:
            ev += held(r, t, r.choice(PAD), 8)
        t += r.randint(3, 90)
    return dev, style, frames, ev


def session(toad, seed, root, arrived, keep):
    r = random.Random(seed)
    start_from = r.choice(['fresh', 'fresh', 'map', 'arrived', 'race'])
    dev, style, frames, ev = session_input(r, start_from)
    d = os.path.join(root, f's{seed}')
    os.makedirs(d)
    data = os.path.join(d, 'data')
    if start_from in ('arrived', 'race'):
        shutil.copytree(arrived, data)
    with open(os.path.join(d, 'input.txt'), 'w') as out:
        out.write('\n'.join(ev) + '\n')
    args = [toad, '--headless', '--frames', str(frames), '--seed', str(seed), '--data-dir', data,
            '--input', os.path.join(d, 'input.txt')]
    args += ['--dev'] if dev else []
    args += ['--scene', 'Map'] if start_from in ('arrived', 'race') else []
    what = f'seed {seed}: from {start_from}, {style}{", --dev" if dev else ""}, {frames} frames'
    ride = subprocess.run(args, capture_output=True, text=True, env=ENV)
    replay = os.path.join(data, 'last-run.replay')
    if ride.returncode != 0:
        status, detail = 'ride failed', ride.stderr[-1500:]
    elif not os.path.exists(replay):
        status, detail = 'run not ended', ''
    else:
        play = subprocess.run([toad, '--headless', '--replay', replay], capture_output=True, text=True, env=ENV)
        status, detail = ('ok', '') if play.returncode == 0 else ('diverged', play.stderr[-1500:])
    if status not in ('ok', 'run not ended') and keep:
        shutil.copytree(d, os.path.join(keep, f's{seed}'))
    shutil.rmtree(d)
    return status, what, detail


def main():
    a = options(__doc__, 'build/toad')
    toad = a.toad
    counts = {}
    with tempfile.TemporaryDirectory(prefix='toad-replay-sweep-') as root:
        arrived = arrived_folder(toad, root)
        for status, what, detail in each_session(a, lambda s: session(toad, s, root, arrived, a.keep)):
            counts[status] = counts.get(status, 0) + 1
            if status != 'ok':
                print(f'{status}: {what}' + ('\n  ' + detail.strip().replace('\n', '\n  ') if detail else ''),
                      flush=True)
    print('sessions:', a.count, ', '.join(f'{k} {v}' for k, v in sorted(counts.items())))
    return 1 if set(counts) - {'ok', 'run not ended'} else 0


if __name__ == '__main__':
    raise SystemExit(main())
