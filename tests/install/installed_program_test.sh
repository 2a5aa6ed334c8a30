#!/usr/bin/env bash
# The installed program, started from its menu entry by a fresh user who cannot write to
# the installed folder, and then by root, who can: F1 hands the browser the help page where
# it was installed, each keeps a Data tree of their own in their home, and nothing is
# written into the install folder. The program is the build installed with
# `cmake --install`, or the Debian package in DEB_DIR unpacked.
# Usage: installed_program_test.sh BUILD_DIR | --deb DEB_DIR
set -euo pipefail
work=$(mktemp -d)
session=""
cleanup() {
    # The program and everything it started run in a session of their own.
    [ -n "$session" ] && kill -TERM -- "-$session" 2>/dev/null
    sleep 0.5
    [ -n "$session" ] && kill -KILL -- "-$session" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

if [ "$1" = --deb ]; then
    debs=("$2"/zelkohtml_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "not one package in $2"; exit 1; }
    dpkg -x "${debs[0]}" "$work"
else
    cmake --install "$1" --prefix "$work/usr" >/dev/null
fi
desktop="$work/usr/share/applications/zelkohtml.desktop"
test -f "$desktop" || { echo "no menu entry"; exit 1; }
test -f "$work/usr/share/icons/hicolor/32x32/apps/zelkohtml.png" || { echo "no icon"; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
program=${exec_line%% *}
command -v desktop-file-validate >/dev/null && desktop-file-validate "$desktop"

# The X server of the window tests' runner, which picks a free display number itself; a
# copy any user can read.
install -m 755 "$(dirname "$0")/../window/window_session.sh" "$work/window_session.sh"
mkdir -p "$work/bin"
installed=$(cd "$work/usr" && find . | LC_ALL=C sort)

# run_program USER HOME: starts the program from its menu entry as USER with an empty HOME,
# presses F1, and checks what the browser (a script recording its argument) was given and
# that the user's Data tree is in HOME; the program is then ended.
run_program() {
    local user=$1 home=$2
    mkdir -p "$home"
    cat > "$work/bin/browser" <<SCRIPT
#!/bin/sh
printf '%s' "\$1" > "$home/launched"
SCRIPT
    chmod 755 "$work/bin/browser"
    chown -R "$user" "$home"
    cat > "$work/start" <<SCRIPT
#!/bin/sh
exec runuser -u $user -- env -i HOME="$home" PATH="$work/usr/bin:/usr/bin:/bin" \\
    BROWSER="$work/bin/browser" QTWEBENGINE_DISABLE_SANDBOX=1 \\
    DBUS_SESSION_BUS_ADDRESS=disabled: ZELKOHTML_TEST_DIALOGS=auto-accept ZELKOHTML_TEST_KEY=F1 \\
    "$work/window_session.sh" -- $program
SCRIPT
    chmod 755 "$work/start"
    setsid "$work/start" >"$work/log" 2>&1 &
    session=$!
    for _ in $(seq 1 300); do
        [ -s "$home/launched" ] && break
        sleep 0.1
    done
    local launched
    launched=$(cat "$home/launched" 2>/dev/null || true)
    # The help page where it was installed, so that an upgrade shows at once.
    local expected="$work/usr/lib/zelkohtml/Data/Aide/ZelkoHTMLDOC.htm"
    if [ "$launched" != "$expected" ]; then
        echo "$user: browser got '$launched', expected '$expected'"
        cat "$work/log"
        exit 1
    fi
    # The window wrote its preview page into the user's own tree, and copied nothing there.
    local data="$home/.local/share/zelkohtml/Data"
    test -f "$data/Temp/TempHTML.html" || { echo "$user: no $data/Temp/TempHTML.html"; exit 1; }
    if [ -e "$data/Aide/ZelkoHTMLDOC.htm" ] || [ -e "$data/Bin/fetes.txt" ]; then
        echo "$user: the delivered files were copied into $data"
        exit 1
    fi
    kill -TERM -- "-$session" 2>/dev/null || true
    for _ in $(seq 1 50); do
        kill -0 -- "-$session" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$session" 2>/dev/null || true
    session=""
}

# A fresh account that cannot write to the installed folder, then root, who can.
run_program nobody "$work/home"
run_program root "$work/root-home"

# Nothing was written into the install folder by either.
now=$(cd "$work/usr" && find . | LC_ALL=C sort)
if [ "$now" != "$installed" ]; then
    echo "files made under the install prefix:"
    diff <(echo "$installed") <(echo "$now") || true
    exit 1
fi
echo "installed program found its help page and kept its install folder as installed"
