#!/usr/bin/env bash
# Our engine against the peer engine (Godot 3.2, Debian's godot3-server) on the peer's own
# benchmark scenes: components and ride per frame (bench/PeerScenesBench.cpp rebuilds them on our
# engine) and the boot (the peer's 1000-node scene against our Main scene, whole processes).
# Both sides run in turn, peer then ours, each pinned to the same CPU, so a drift of the
# machine's speed touches both halves of a pair; every pair prints its ratio, and the end the
# median of each figure and of the ratios.
#
# Usage: bench/peer-compare.sh [PAIRS]        (default 5; build first: scripts/build)
#   PEER_DIR=DIR   the peer's projects (default: ../shared/peers/godot beside the project)
#   CPU=N          the CPU both sides are pinned to (default 2)
#   BENCHES="ride components boot"
# Installs godot3-server when it is missing (Debian's package; root, or the sudo line to run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pairs=${1:-5}
peer=${PEER_DIR:-$root/../shared/peers/godot}
cpu=${CPU:-2}
benches=${BENCHES:-"ride components boot"}
toad=$root/build/toad
bench=$root/build/toad_bench
godot=godot3-server

if [ ! -d "$peer/projects" ]; then
    echo "error: no peer projects in $peer (set PEER_DIR)" >&2
    exit 2
fi
for built in "$toad" "$bench"; do
    [ -x "$built" ] || { echo "error: $built is not built (scripts/build)" >&2; exit 2; }
done
if ! command -v "$godot" >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "error: $godot is missing; run: sudo apt-get install -y godot3-server" >&2
        exit 2
    fi
    echo "installing $godot (Debian package)..." >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq godot3-server >/dev/null
fi
version=$("$godot" --version 2>/dev/null || true) # Godot 3.2 exits 255 after --version
case "$version" in
    3.2.3.*) ;;
    *) echo "error: $godot --version is '${version%%$'\n'*}', want 3.2.3" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/xdg/data" "$work/xdg/config" "$work/xdg/cache"
results=$work/results # "bench side figure value" per line

now_ns() { date +%s%N; }

# One peer run of a project; records its median frame time, or its boot figures.
peer_run() {
    local b=$1 out=$work/peer.out t0 t1
    t0=$(now_ns)
    env XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config" XDG_CACHE_HOME="$work/xdg/cache" \
        taskset -c "$cpu" "$godot" --path "$peer/projects/$b" --fixed-fps 60 >"$out" 2>"$work/peer.err" </dev/null
    t1=$(now_ns)
    grep -qx "$b-check: ok" "$out" || { echo "error: the peer's $b check failed:" >&2; cat "$out" >&2; exit 1; }
    if [ "$b" = boot ]; then
        local epoch
        epoch=$(sed -n 's/.*epoch_ms_at_first_process=\([0-9]*\).*/\1/p' "$out")
        echo "boot peer launch_to_first_frame_ms $((epoch - t0 / 1000000))" >>"$results"
        echo "boot peer wall_ms $(((t1 - t0) / 1000000))" >>"$results"
    else
        echo "$b peer median_us $(sed -n "s/^$b: median_us_per_frame=\([0-9.]*\).*/\1/p" "$out")" >>"$results"
    fi
}

# One run of ours: the rebuilt scene's benchmark, or the game's headless boot to its first frame.
our_run() {
    local b=$1 out=$work/ours.out t0 t1
    if [ "$b" = boot ]; then
        t0=$(now_ns)
        taskset -c "$cpu" "$toad" --headless --frames 1 --data-dir "$work/data" >/dev/null 2>&1
        t1=$(now_ns)
        echo "boot ours wall_ms $(((t1 - t0) / 1000000))" >>"$results"
        return
    fi
    local name
    case "$b" in
        ride) name=BM_PeerRideScene ;;
        components) name=BM_PeerComponentsScene ;;
    esac
    taskset -c "$cpu" "$bench" --benchmark_filter="^$name/" >"$out" 2>&1
    grep -q "median_us=" "$out" || { echo "error: our $b benchmark failed:" >&2; cat "$out" >&2; exit 1; }
    echo "$b ours median_us $(sed -n 's/.*median_us=\([0-9.e+-]*\).*/\1/p' "$out" | head -1)" >>"$results"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
values() { awk -v b="$1" -v s="$2" -v f="$3" '$1 == b && $2 == s && $3 == f { print $4 }' "$results"; }

echo "peer: $godot ${version%%$'\n'*}; ours: $root; $pairs pairs on CPU $cpu; load: $(cut -d' ' -f1-3 /proc/loadavg)"
our_run boot >/dev/null # a first boot fills the data folder: the pairs time a returning player
: >"$results"
for ((i = 1; i <= pairs; i++)); do
    for b in $benches; do
        peer_run "$b"
        our_run "$b"
    done
    for b in $benches; do
        if [ "$b" = boot ]; then
            p=$(values boot peer wall_ms | tail -1) o=$(values boot ours wall_ms | tail -1)
            l=$(values boot peer launch_to_first_frame_ms | tail -1)
            printf 'pair %d boot: peer %s ms to its first frame (%s ms whole), ours %s ms whole: %.1fx (%.1fx)\n' \
                "$i" "$l" "$p" "$o" "$(awk -v a="$l" -v b="$o" 'BEGIN { print a / b }')" \
                "$(awk -v a="$p" -v b="$o" 'BEGIN { print a / b }')"
            echo "boot ratio x $(awk -v a="$l" -v b="$o" 'BEGIN { print a / b }')" >>"$results"
        else
            p=$(values "$b" peer median_us | tail -1) o=$(values "$b" ours median_us | tail -1)
            printf 'pair %d %s: peer %s us, ours %s us a frame: %.1fx\n' "$i" "$b" "$p" "$o" \
                "$(awk -v a="$p" -v b="$o" 'BEGIN { print a / b }')"
            echo "$b ratio x $(awk -v a="$p" -v b="$o" 'BEGIN { print a / b }')" >>"$results"
        fi
    done
done
echo "# medians over $pairs pairs"
for b in $benches; do
    if [ "$b" = boot ]; then
        printf 'boot: peer %s ms to its first frame, %s ms whole; ours %s ms whole; peer/ours %sx\n' \
            "$(values boot peer launch_to_first_frame_ms | median)" "$(values boot peer wall_ms | median)" \
            "$(values boot ours wall_ms | median)" "$(values boot ratio x | median)"
    else
        printf '%s: peer %s us, ours %s us a frame; peer/ours %sx\n' "$b" "$(values "$b" peer median_us | median)" \
            "$(values "$b" ours median_us | median)" "$(values "$b" ratio x | median)"
    fi
done
