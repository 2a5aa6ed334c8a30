#!/usr/bin/env bash
# The package's postinst and postrm, run as dpkg runs them on throw-away roots (DPKG_ROOT)
# where an earlier version, run as root, left root's settings, presets, lists, preview pages
# and interrupted saves in /usr/lib/zelkohtml/Data: postinst configure moves them, byte for
# byte, into root's tree (~root/.local/share/zelkohtml/Data, root's home read from the
# root's /etc/passwd), overwrites nothing there, leaves the install folder as the package
# made it; postrm remove, after dpkg removed the package's files, leaves nothing under /usr.
# Unknown files, links and a root without a home are left alone; nothing saved is deleted.
# The same once through dpkg itself, on an empty root of its own.
# Usage: maintainer_scripts_test.sh DEB_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
debs=("$1"/zelkohtml_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "not one package in $1"; exit 1; }
deb=${debs[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
    [ -f "$work/control/$script" ] || { echo "the package has no $script"; exit 1; }
    [ "$(stat -c %a "$work/control/$script")" = 755 ] || fail "$script is not mode 755"
    head -n1 "$work/control/$script" | grep -qx '#!/bin/sh' || fail "$script is not a sh script"
done

# What earlier versions made at run time in the install folder's Data, relative to Data/.
old_files=(
    Bin/ZelkoHTML.ini Bin/ZelkoHTML.ini.bak Bin/Options.ini Bin/Options.ini.bak
    Bin/ZelkoHTML.ini.Xy12Zw Bin/fetes.txt.Ab3dEf Aide/ZelkoHTMLDOC.htm.q1W2e3
    Presets/ZelkoHTML0.cfg Presets/ZelkoHTML1.cfg Presets/ZelkoHTML2.cfg Presets/ZelkoHTML3.cfg
    Presets/ZelkoHTML4.cfg Presets/ZelkoHTML5.cfg Presets/ZelkoHTML6.cfg Presets/ZelkoHTML7.cfg
    Presets/ZelkoHTML3.cfg.bak
    "Listes/Mes images.lst" Listes/VACANCES.LST "Listes/.cachée.lst" "Listes/Mes images.lst.k9L8m7"
    "Listes/BakListes/!_ancienne liste.lst"
    Temp/TempHTML.html Temp/Image.html Temp/TempImage.html
)
app=usr/lib/zelkohtml

# new_root NAME HOME: the package unpacked into a root whose /etc/passwd gives root HOME.
new_root() {
    local r="$work/$1"
    dpkg -x "$deb" "$r"
    mkdir -p "$r/etc"
    printf 'root:x:0:0:root:%s:/bin/sh\nnobody:x:65534:65534:nobody:/nonexistent:/bin/sh\n' \
        "$2" >"$r/etc/passwd"
    echo "$r"
}

# tree DIR: every entry with its type, mode and, for a file, its checksum.
tree() {
    [ -d "$1" ] || return 0
    (cd "$1" && { find . -printf '%y %m %p -> %l\n'; find . -type f -exec md5sum {} +; } |
        LC_ALL=C sort)
}

# seed ROOT: the old run-time files, each with bytes of its own (a NUL, a byte that is not
# UTF-8, no final newline), a copy of each kept in ROOT.expected.
seed() {
    local rel
    for rel in "${old_files[@]}"; do
        mkdir -p "$1/$app/Data/$(dirname "$rel")" "$1.expected/$(dirname "$rel")"
        printf '%s\n\0\377 old root file' "$rel" >"$1/$app/Data/$rel"
        cp -p "$1/$app/Data/$rel" "$1.expected/$rel"
    done
    chmod 600 "$1/$app/Data/Bin/ZelkoHTML.ini"
}

# run ROOT SCRIPT ARG: the maintainer script as dpkg runs it for that root.
run() {
    if ! DPKG_ROOT="$1" "$work/control/$2" "$3" 2>"$1.err"; then
        fail "$2 $3 failed: $(cat "$1.err")"
    fi
}

# dpkg_remove ROOT: what dpkg does before postrm remove: the package's files deleted, its
# folders removed where they are empty.
dpkg_remove() {
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | while read -r path; do
        rm -f "$1/$path"
    done
    dpkg-deb -c "$deb" | awk '$1 ~ /^d/ { print $6 }' | LC_ALL=C sort -r | while read -r path; do
        rmdir "$1/$path" 2>/dev/null || true
    done
}

# --- A root whose own tree is empty: everything moves, the install folder is as delivered. --
r=$(new_root fresh /srv/admin)
mkdir -p "$r/srv/admin"
delivered=$(tree "$r/usr")
seed "$r"
run "$r" postinst configure
own="$r/srv/admin/.local/share/zelkohtml/Data"
for rel in "${old_files[@]}"; do
    cmp -s "$own/$rel" "$r.expected/$rel" || fail "fresh: $rel was not moved byte for byte"
done
[ "$(stat -c %a "$own/Bin/ZelkoHTML.ini")" = 600 ] || fail "fresh: the settings' mode changed"
[ "$(tree "$r/usr")" = "$delivered" ] || {
    fail "fresh: the install folder is not as the package delivered it:"
    diff <(echo "$delivered") <(tree "$r/usr") || true
}
moved_tree=$(tree "$own")
[ "$(find "$own" -type f | wc -l)" = "${#old_files[@]}" ] || fail "fresh: other files in $own"
# Again: nothing more to do.
run "$r" postinst configure
[ "$(tree "$own")" = "$moved_tree" ] || fail "fresh: a second configure changed root's tree"
[ "$(tree "$r/usr")" = "$delivered" ] || fail "fresh: a second configure changed /usr"
# A copy still running wrote its settings and preview again; then the package is removed.
printf 'written later' >"$r/$app/Data/Bin/ZelkoHTML.ini"
mkdir -p "$r/$app/Data/Temp"
printf 'later page' >"$r/$app/Data/Temp/TempHTML.html"
dpkg_remove "$r"
run "$r" postrm remove
left=$(find "$r/usr" ! -type d)
[ -z "$left" ] || fail "fresh: postrm remove left files in /usr: $left"
[ ! -e "$r/$app" ] || fail "fresh: postrm remove left $app"
cmp -s "$own/Bin/ZelkoHTML.ini" "$r.expected/Bin/ZelkoHTML.ini" ||
    fail "fresh: the later settings overwrote the moved ones"
[ "$(cat "$own/Bin/ancien_ZelkoHTML.ini" 2>/dev/null)" = "written later" ] ||
    fail "fresh: the later settings are not kept as ancien_ZelkoHTML.ini"
cmp -s "$own/Temp/TempHTML.html" "$r.expected/Temp/TempHTML.html" ||
    fail "fresh: the later preview page replaced root's"
run "$r" postrm purge

# --- A root whose own tree has files of the same names: none is overwritten. ---------------
r=$(new_root taken /root)
own="$r/root/.local/share/zelkohtml/Data"
mkdir -p "$own/Bin" "$own/Listes" "$own/Temp"
printf 'root now' >"$own/Bin/ZelkoHTML.ini"
printf 'root now' >"$own/Bin/Options.ini"
printf 'kept before' >"$own/Bin/ancien_Options.ini"
printf 'root page' >"$own/Temp/TempHTML.html"
seed "$r"
cp "$r.expected/Listes/Mes images.lst" "$own/Listes/"
# Left alone: a file of another name, a link and a folder with the names of the program's.
printf 'notes' >"$r/$app/Data/Listes/notes.txt"
ln -s /etc/passwd "$r/$app/Data/Presets/ZelkoHTML8.cfg"
mkdir "$r/$app/Data/Presets/ZelkoHTML9.cfg"
run "$r" postinst configure
[ "$(cat "$own/Bin/ZelkoHTML.ini")" = "root now" ] || fail "taken: root's settings overwritten"
[ "$(cat "$own/Bin/Options.ini")" = "root now" ] || fail "taken: root's options overwritten"
[ "$(cat "$own/Bin/ancien_Options.ini")" = "kept before" ] || fail "taken: ancien_ overwritten"
[ "$(cat "$own/Temp/TempHTML.html")" = "root page" ] || fail "taken: root's page overwritten"
# Where each old file went (moved:original).
for pair in "Bin/ancien_ZelkoHTML.ini:Bin/ZelkoHTML.ini" "Bin/ancien2_Options.ini:Bin/Options.ini" \
    "Listes/Mes images.lst:Listes/Mes images.lst" "Presets/ZelkoHTML5.cfg:Presets/ZelkoHTML5.cfg"; do
    moved=${pair%%:*} original=${pair#*:}
    cmp -s "$own/$moved" "$r.expected/$original" || fail "taken: $original not kept as $moved"
done
[ ! -e "$own/Listes/ancien_Mes images.lst" ] || fail "taken: a second copy of the same list"
[ ! -e "$own/Temp/ancien_TempHTML.html" ] || fail "taken: the old preview page was kept"
expected_left=$(printf '%s\n' Listes Listes/notes.txt Presets Presets/ZelkoHTML8.cfg \
    Presets/ZelkoHTML9.cfg)
now_left=$(cd "$r/$app/Data" && find . -mindepth 1 | sed 's|^\./||' | grep -v -e '^Aide' -e '^Bin' |
    LC_ALL=C sort)
[ "$now_left" = "$expected_left" ] || fail "taken: left in Data: $now_left"
[ "$(ls -A "$r/$app/Data/Bin")" = fetes.txt ] || fail "taken: Bin holds $(ls -A "$r/$app/Data/Bin")"
[ -L "$r/$app/Data/Presets/ZelkoHTML8.cfg" ] || fail "taken: the link was moved"
cmp -s "$r/$app/Data/Aide/ZelkoHTMLDOC.htm" <(dpkg-deb --fsys-tarfile "$deb" |
    tar -xO "./$app/Data/Aide/ZelkoHTMLDOC.htm") || fail "taken: the help page changed"

# --- A root with no home: nothing can move; postrm deletes only the scratch files. ----------
r=$(new_root homeless /nonexistent)
seed "$r"
run "$r" postinst configure
for rel in "${old_files[@]}"; do
    cmp -s "$r/$app/Data/$rel" "$r.expected/$rel" || fail "homeless: $rel changed or went"
done
grep -qF "Bin/ZelkoHTML.ini n'a pas pu être déplacé" "$r.err" || fail "homeless: no warning"
dpkg_remove "$r"
run "$r" postrm remove
for rel in "${old_files[@]}"; do
    case $rel in
    Temp/* | *.??????) [ ! -e "$r/$app/Data/$rel" ] || fail "homeless: scratch $rel kept" ;;
    *) cmp -s "$r/$app/Data/$rel" "$r.expected/$rel" || fail "homeless: $rel deleted" ;;
    esac
done
[ ! -e "$r/$app/Data/Temp" ] || fail "homeless: Temp kept"

# --- Through dpkg itself, installing into an empty root and running the scripts outside it
# as it does for such a root (DPKG_ROOT): the package installed over an earlier version's
# files, then purged after a copy still running wrote one more. ------------------------------
r="$work/dpkg"
mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates" "$r/etc" "$r/root"
touch "$r/var/lib/dpkg/status"
printf 'root:x:0:0:root:/root:/bin/sh\n' >"$r/etc/passwd"
seed "$r"
own="$r/root/.local/share/zelkohtml/Data"
in_root=(dpkg --root="$r" --force-script-chrootless --log=/dev/null)
"${in_root[@]}" --force-depends -i "$deb" >"$r.log" 2>&1 || fail "dpkg -i failed: $(cat "$r.log")"
for rel in "${old_files[@]}"; do
    cmp -s "$own/$rel" "$r.expected/$rel" || fail "dpkg: $rel was not moved byte for byte"
done
printf 'later' >"$r/$app/Data/Bin/Options.ini"
"${in_root[@]}" --purge zelkohtml >"$r.log" 2>&1 || fail "dpkg --purge failed: $(cat "$r.log")"
left=$(find "$r/usr" ! -type d 2>/dev/null || true)
[ -z "$left" ] || fail "dpkg: the purge left files in /usr: $left"
[ ! -e "$r/$app" ] || fail "dpkg: the purge left $app"
[ "$(cat "$own/Bin/ancien_Options.ini" 2>/dev/null)" = later ] ||
    fail "dpkg: the options written later are not in root's tree"

if ((failures)); then
    exit 1
fi
echo "postinst moves root's earlier files to root's tree and postrm leaves /usr clean"
