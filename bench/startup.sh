#!/usr/bin/env bash
# How long kavrelapp takes from launch until its main window is mapped on the screen,
# under a private Xvfb display; prints the median of repeated launches.
#   bench/startup.sh [runs]        default 15 runs; needs xvfb and x11-utils
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-15}
app=build/app/kavrelapp
if [ ! -x "$app" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build --target kavrelapp >/dev/null
fi
for tool in Xvfb xwininfo; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb x11-utils)" >&2; exit 1; }
done

display=:97
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$runtime"' EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$runtime
sleep 1

times=()
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$app" >/dev/null 2>&1 &
    pid=$!
    until xwininfo -root -tree 2>/dev/null | grep -q '"Kavrel"'; do
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    times+=($(((end - start) / 1000000)))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" '
    { v[NR] = $1 }
    END { printf "kavrelapp main window after %d ms (median of %d launches, min %d, max %d)\n",
                 (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, runs, v[1], v[NR] }'
