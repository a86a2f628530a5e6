#!/usr/bin/env bash
# How long kavrelapp takes from launch until its main window is mapped, beside the
# plainest Qt window of the same size (tools/startup-reference), launched in turn under a
# private Xvfb display: the median of each and their ratio. tools/startup-watch starts
# each program and takes the moment of mapping from the X server's own event. For
# scale, the same plain window with one line of text in the program's font is timed too:
# what any window with words in it pays for fontconfig and the font before it appears.
#   bench/startup.sh [runs]        default 15 runs of each; needs xvfb
# It uses ./run.sh's Release build (build-release/), building what it lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
# In a D-Bus session, as on a desktop: Qt's accessibility asks the session bus at start,
# and without one libdbus would start a bus process of its own (dbus-launch) each time,
# which no desktop user waits for.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi

runs=${1:-15}
build=build-release
for tool in Xvfb cmake ninja; do
    command -v "$tool" >/dev/null || {
        echo "needs $tool: run tools/install-deps.sh test (or apt-get install xvfb)" >&2
        exit 1
    }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target kavrelapp startup-reference startup-watch >/dev/null

display=:97
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$runtime"' EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$runtime
sleep 1

# Milliseconds from launch until a window of that title is mapped.
launch() {
    local program=$1 title=$2
    shift 2
    "$build/tools/startup-watch" "$title" "$program" "$@" || exit 1
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

kavrel=()
reference=()
text=()
for ((i = 0; i < runs; i++)); do
    kavrel+=("$(launch "$build/app/kavrelapp" Kavrel)")
    reference+=("$(launch "$build/tools/startup-reference" "Kavrel reference")")
    text+=("$(launch "$build/tools/startup-reference" "Kavrel reference" --text)")
done
k=$(printf '%s\n' "${kavrel[@]}" | median)
r=$(printf '%s\n' "${reference[@]}" | median)
t=$(printf '%s\n' "${text[@]}" | median)
echo "kavrelapp main window after $k ms, a plain Qt window after $r ms (medians of $runs launches each)"
awk -v k="$k" -v r="$r" 'BEGIN { printf "ratio %.2f\n", k / r }'
awk -v t="$t" -v r="$r" 'BEGIN { printf "for scale: the plain window with one line of text after %s ms, ratio %.2f\n", t, t / r }'
