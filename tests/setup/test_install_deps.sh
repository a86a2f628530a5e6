#!/usr/bin/env bash
# tools/install-deps.sh on a machine that has none of the packages, without installing
# anything: stand-ins for dpkg-query (nothing installed) and apt-get (records its calls)
# come first on PATH. For each job, the line printed for a user who is not root must be
# the same apt-get command, with the same packages, as the one root runs.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "needs root, to run the script as root and as another user"
    exit 77
fi
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$APT_CALLS"
case " $* " in
*" --assume-no "*) printf 'The following NEW packages will be installed:\n  a b\n0 upgraded, 9 newly installed, 0 to remove and 0 not upgraded.\nNeed to get 1 MB of archives.\nAfter this operation, 2 MB of additional disk space will be used.\n' ;;
esac
STUB
chmod 755 "$work/bin/dpkg-query" "$work/bin/apt-get"
cp -r "$here/tools" "$work/tools"
chmod -R a+rX "$work/tools"

failed=0
for job in run package test; do
    # As a user: the script fails and prints the command to run.
    printed=$(runuser -u nobody -- env PATH="$work/bin:$PATH" "$work/tools/install-deps.sh" "$job" 2>&1 >/dev/null || true)
    line=$(sed -n 's/^  sudo apt-get update && sudo //p' <<<"$printed")
    # As root: what apt-get is asked to install.
    : >"$work/calls"
    APT_CALLS="$work/calls" PATH="$work/bin:$PATH" "$work/tools/install-deps.sh" "$job" >"$work/out"
    ran=$(grep -v -e '--assume-no' -e '^update' "$work/calls" | sed 's/ -o Dpkg::Use-Pty=0//')
    if [ -z "$line" ] || [ "$line" != "apt-get $ran" ]; then
        echo "FAILED $job: a user is told '$line', root runs 'apt-get $ran'" >&2
        failed=1
    fi
    case "$line" in
    "apt-get install -y --no-install-recommends "*) ;;
    *)
        echo "FAILED $job: '$line' would install recommended packages too" >&2
        failed=1
        ;;
    esac
    # Root is shown apt's summary before the installation.
    if ! grep -q '^Need to get 1 MB' "$work/out" || ! grep -q '^After this operation' "$work/out"; then
        echo "FAILED $job: no summary shown:" >&2
        cat "$work/out" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "install-deps.sh asks for the same packages as root or not"
exit "$failed"
