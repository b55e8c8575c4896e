"""What the session scripts (monkey.py, replay-sweep.py) share: their options, the environment the
game runs in, and the sessions run side by side."""
import argparse
import os
from concurrent.futures import ThreadPoolExecutor

ENV = dict(os.environ, SDL_AUDIODRIVER='dummy')


def options(doc, default_toad):
    p = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('--toad', default=default_toad)
    p.add_argument('--first', type=int, default=1)
    p.add_argument('--count', type=int, default=100)
    p.add_argument('--jobs', type=int, default=2)
    p.add_argument('--keep', help='a folder to copy the sessions that fail into')
    a = p.parse_args()
    a.toad = os.path.abspath(a.toad)
    return a


def each_session(a, session):
    """session(seed) for every seed asked for, --jobs at a time, the results in seed order."""
    with ThreadPoolExecutor(a.jobs) as pool:
        yield from pool.map(session, range(a.first, a.first + a.count))
