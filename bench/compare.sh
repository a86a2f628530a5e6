#!/usr/bin/env bash
# Times kavrelcli against coreutils base64 on one random file, alternating the tools in
# one run; each tool decodes its own output. Prints the median times, the ratios
# (coreutils time / kavrelcli time, above 1 means kavrelcli is faster) and the peak
# resident memory of each tool.
# A second row times what scripts do in loops: a 4-byte input through a pipe, each tool
# started in turn many times, as the CPU time (user and system) each process used.
#   bench/compare.sh [MiB] [rounds] [new|replace]   defaults: 256 MiB, 7 rounds, new
# "new" writes fresh outputs; "replace" lets each tool replace its previous output, which
# kavrelcli flushes to the disk before the rename. TMPDIR chooses the file system;
# KAVRELCLI another kavrelcli to time.
set -euo pipefail
cd "$(dirname "$0")/.."

mib=${1:-256}
rounds=${2:-7}
mode=${3:-new}
cli=${KAVRELCLI:-build/cli/kavrelcli}
if [ ! -x "$cli" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build --target kavrelcli >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c "$((mib * 1024 * 1024))" /dev/urandom >"$work/in.bin"

# run NAME OUTPUT COMMAND...: appends "seconds kib" for NAME; OUTPUT is removed first
# (in "new" mode) so that every tool writes a fresh file.
run() {
    local name=$1 output=$2
    shift 2
    if [ "$mode" = new ]; then
        rm -f "$output"
    fi
    sync
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/mem" "$@"
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(cat "$work/mem")" >>"$work/$name"
}

for ((i = 0; i < rounds; i++)); do
    run kavrel-encode "$work/k.b64" "$cli" encode "$work/in.bin" "$work/k.b64"
    run core-encode "$work/c.b64" sh -c "exec base64 -w 72 '$work/in.bin' >'$work/c.b64'"
    run kavrel-decode "$work/k.out" "$cli" decode "$work/k.b64" "$work/k.out"
    run core-decode "$work/c.out" sh -c "exec base64 -d '$work/c.b64' >'$work/c.out'"
done
cmp -s "$work/in.bin" "$work/k.out" || { echo "kavrelcli did not give the input back" >&2; exit 1; }
cmp -s "$work/in.bin" "$work/c.out" || { echo "coreutils did not give the input back" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { awk -v f="$2" '{ print $f }' "$work/$1"; }

printf '%s MiB, %s rounds, %s outputs in %s, median wall time and peak resident memory\n' \
    "$mib" "$rounds" "$mode" "$(df --output=fstype "$work" | tail -1)"
for op in encode decode; do
    k=$(field "kavrel-$op" 1 | median)
    c=$(field "core-$op" 1 | median)
    km=$(field "kavrel-$op" 2 | sort -n | tail -1)
    cm=$(field "core-$op" 2 | sort -n | tail -1)
    awk -v op="$op" -v k="$k" -v c="$c" -v km="$km" -v cm="$cm" 'BEGIN {
        printf "%s: kavrelcli %.3f s, %.1f MiB | coreutils %.3f s, %.1f MiB | ratio %.2f\n",
               op, k / 1e6, km / 1024, c / 1e6, cm / 1024, c / k }'
done

# The tiny input: each process's own CPU time, taken from the kernel's account of it when
# it ends (wait4), so that whatever starts it is not counted.
/usr/bin/python3 - "$cli" "$((rounds * 300))" <<'PYTHON'
import os, statistics, sys

cli, runs = sys.argv[1], int(sys.argv[2])
tools = {"kavrelcli": [os.path.abspath(cli), "encode", "--lf"], "coreutils": ["/usr/bin/base64"]}
spent = {name: [] for name in tools}


def cpu_of(argv):
    in_read, in_write = os.pipe()
    out_read, out_write = os.pipe()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, in_read, 0),
                                       (os.POSIX_SPAWN_DUP2, out_write, 1)])
    os.close(in_read)
    os.close(out_write)
    os.write(in_write, b"abcd")
    os.close(in_write)
    out = b""
    while chunk := os.read(out_read, 4096):
        out += chunk
    os.close(out_read)
    _, status, usage = os.wait4(pid, 0)
    if status != 0 or out != b"YWJjZA==\n":
        sys.exit(f"{argv[0]} wrote {out!r}, status {status}")
    return usage.ru_utime + usage.ru_stime


for _ in range(runs):
    for name, argv in tools.items():
        spent[name].append(cpu_of(argv))
k = statistics.mean(spent["kavrelcli"]) * 1e6
c = statistics.mean(spent["coreutils"]) * 1e6
print(f"4 bytes, {runs} runs of each, mean CPU time per process: "
      f"kavrelcli {k:.0f} us | coreutils {c:.0f} us | kavrelcli/coreutils {k / c:.2f}")
PYTHON
