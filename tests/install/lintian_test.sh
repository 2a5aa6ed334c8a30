#!/usr/bin/env bash
# The Debian package that package_test.sh made, checked by lintian as Debian checks its own:
# no error and no warning, even pedantic ones, and none of the informational tags that say
# the executables lack the hardening flags Debian builds with (dpkg-buildflags), keep
# sections a stripped executable does not, or the description has a spelling mistake.
# Usage: lintian_test.sh DEB_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
debs=("$1"/zelkohtml_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "not one package in $1"; exit 1; }
command -v lintian >/dev/null || { echo "lintian is not installed (tools/setup.sh)"; exit 1; }

# lintian tells by its status only whether a tag of its fail-on levels showed; the tags
# themselves are read from what it prints.
report=$(lintian --display-info --pedantic --display-experimental --tag-display-limit 0 \
    --fail-on none "${debs[0]}" 2>&1)
echo "$report"
# lintian's spelling list is English: in the executables it reads the interface's French
# ("invalide") as mistakes, so there only the other texts' spelling counts.
refused=$(grep -E '^(E|W): |^[IPX]: [^ ]+: (hardening-[a-z-]+|binary-has-unneeded-section|spelling-error-[a-z-]+)( |$)' \
    <<<"$report" | grep -vE '^[IPX]: [^ ]+: spelling-error-in-binary ' || true)
if [ -n "$refused" ]; then
    echo "lintian refuses the package:"
    echo "$refused"
    exit 1
fi
echo "lintian accepts ${debs[0]}"
