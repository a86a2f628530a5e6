#!/usr/bin/env bash
# tools/install-deps.sh on a machine that has none of the packages, without installing
# anything: stand-ins for dpkg-query (nothing installed) and apt-get (records its calls)
# come first on PATH. For each job, the line printed for a user who is not root must be
# the same apt-get command, with the same packages, as the one root runs. The run job
# must bring the tools the hardening flags come from; ./run.sh's build must get them
# (the same configuration as tools/make-package.sh's, which then recompiles nothing),
# and a build without them must stop, not quietly build without hardening.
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

# The run job installs the package of every tool cmake/KavrelHardening.cmake looks for.
: >"$work/calls"
APT_CALLS="$work/calls" PATH="$work/bin:$PATH" "$work/tools/install-deps.sh" run >/dev/null
run_line=" $(grep -v -e '--assume-no' -e '^update' "$work/calls") "
mapfile -t tools < <(sed -n 's/^ *find_program([A-Z_]* \([^ )]*\).*/\1/p' \
    "$here/cmake/KavrelHardening.cmake")
[ "${#tools[@]}" -gt 0 ] || { echo "FAILED: no tool found in KavrelHardening.cmake" >&2; failed=1; }
for tool in "${tools[@]}"; do
    package=$(dpkg -S "$(command -v "$tool" || echo "$tool")" | cut -d: -f1) || true
    case "$run_line" in
    *" $package "*) ;;
    *)
        echo "FAILED: the hardening flags need $tool ($package), not in the run job" >&2
        failed=1
        ;;
    esac
done

# ./run.sh's configuration, as it stands in the script; make-package.sh builds in the same
# folder and must configure it the same way.
configuration() {
    sed -n '/^cmake -S \. -B /,/[^\\]$/p' "$1" | tr -d '\\\n' | tr -s ' ' |
        sed -e 's/ *>\/dev\/null.*//' -e 's/-B [^ ]*/-B BUILD/'
}
run_configuration=$(configuration "$here/run.sh")
package_configuration=$(configuration "$here/tools/make-package.sh")
if [ -z "$run_configuration" ] || [ "$run_configuration" != "$package_configuration" ]; then
    echo "FAILED: ./run.sh configures '$run_configuration'," \
        "make-package.sh '$package_configuration'" >&2
    failed=1
fi
read -ra configure <<<"${run_configuration/BUILD/$work/build}"
# With the tools there: every protection in the flags.
if (cd "$here" && "${configure[@]}") >"$work/configure.log" 2>&1; then
    flags=$(sed -n 's/^-- Hardening: //p' "$work/configure.log")
    for flag in -D_FORTIFY_SOURCE= -fstack-protector-strong -fstack-clash-protection \
        -fcf-protection -Wl,-z,relro -Wl,-z,now; do
        case " $flags" in
        *" $flag"*) ;;
        *)
            echo "FAILED: ./run.sh's build lacks $flag; its hardening flags: $flags" >&2
            failed=1
            ;;
        esac
    done
else
    cat "$work/configure.log" >&2
    echo "FAILED: ./run.sh's configuration failed" >&2
    failed=1
fi
# Without a tool (a private mount hides it from this configuration alone), then run in
# the build folder.
: >"$work/not-a-program"
without() {
    local tool
    tool=$(command -v "$1")
    shift
    (cd "$here" && unshare --mount -- sh -c 'mount --bind "$0" "$1" && shift && exec "$@"' \
        "$work/not-a-program" "$tool" sh -c "$*") >"$work/configure.log" 2>&1
}
if unshare --mount true 2>/dev/null; then
    # Without dpkg-buildflags the configuration stops and says what is missing.
    rm -rf "$work/build"
    if without dpkg-buildflags "${configure[*]}"; then
        echo "FAILED: without dpkg-buildflags the build was configured all the same" >&2
        failed=1
    elif ! grep -q "dpkg-buildflags not found" "$work/configure.log" ||
        ! grep -q "dpkg-dev" "$work/configure.log"; then
        cat "$work/configure.log" >&2
        echo "FAILED: without dpkg-buildflags the configuration does not say what is missing" >&2
        failed=1
    fi
    # Without help2man the program builds, but no package without its manual page is made
    # (cpack stops before it installs anything, so nothing needs building here).
    rm -rf "$work/build"
    if ! without help2man "${configure[*]} && cd $work/build && cpack -G DEB"; then
        grep -q "help2man not found" "$work/configure.log" || {
            cat "$work/configure.log" >&2
            echo "FAILED: without help2man the package fails without saying why" >&2
            failed=1
        }
    else
        echo "FAILED: without help2man a package was made all the same" >&2
        failed=1
    fi
else
    echo "SKIPPED: no private mounts here, to hide dpkg-buildflags and help2man"
fi

[ "$failed" -eq 0 ] &&
    echo "install-deps.sh asks for the same packages as root or not; the run job's build is hardened"
exit "$failed"
