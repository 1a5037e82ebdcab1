#!/usr/bin/env bash
# Takes the screenshots in docs/ under a virtual X display (Xvfb): the main window listing a small
# sample folder. Each window of the program adds its own shot here.
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]   (default: docs/)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "${1:-$top/docs}"
out="$(cd "${1:-$top/docs}" && pwd)"

if [ -z "${TABULO_SHOTS_INSIDE:-}" ]; then
    "$top/scripts/install-deps.sh"
    cmake --preset release -S "$top" >/dev/null
    cmake --build "$top/build/release" --target tabulo tabulo-cli >/dev/null
    # The navigator shows the folders around the sample: where the system allows it, the shots are
    # taken with a /tmp of their own, so they show the sample's folders and not this machine's.
    # (Not when the shots go to /tmp, which that hides.)
    if [[ "$out" != /tmp/* ]] && unshare --mount --map-root-user true 2>/dev/null; then
        exec unshare --mount --map-root-user env TABULO_SHOTS_INSIDE=1 \
            bash -c 'mount -t tmpfs tmpfs /tmp && exec bash "$0" "$1"' "$0" "$out"
    fi
fi

# A sample folder with fixed names, sizes and dates, at a fixed place so the list reads the same
# every time; settings, data and runtime folders of its own, so the user's are never touched.
work=/tmp/tabulo-screenshots
rm -rf "$work"
mkdir -p "$work/.home" "$work/.runtime" && chmod 700 "$work/.runtime"
mkdir -p "$work/Documents" "$work/Pictures" "$work/Videos"
sample="$work/Music"
make_file() {  # path size date
    mkdir -p "$(dirname "$sample/$1")"
    truncate -s "$2" "$sample/$1"
    touch -d "$3" "$sample/$1"
}
make_file "Abbey Road/01 Come Together.mp3" 6211584 "2021-03-14 10:12"
make_file "Abbey Road/02 Something.mp3" 4502016 "2021-03-14 10:13"
make_file "Abbey Road/03 Maxwell's Silver Hammer.mp3" 5111808 "2021-03-14 10:14"
make_file "Abbey Road/cover.jpg" 284672 "2021-03-14 10:20"
make_file "Kind of Blue/01 So What.flac" 61603840 "2019-07-02 18:40"
make_file "Kind of Blue/02 Freddie Freeloader.flac" 64176128 "2019-07-02 18:41"
make_file "Kind of Blue/03 Blue in Green.flac" 36438016 "2019-07-02 18:42"
make_file "playlist.m3u" 1843 "2024-01-05 21:03"
make_file "README.txt" 512 "2023-11-30 08:15"
touch -d "2024-01-05 21:03" "$sample" "$sample"/*/

export HOME="$work/.home" XDG_RUNTIME_DIR="$work/.runtime" XDG_DATA_HOME="$work/.home/data"
export XDG_CONFIG_HOME="$work/.home/config" TABULO_SETTINGS="$work/.home/settings.reg"
export LC_ALL=C.UTF-8 TZ=UTC
# All levels of subfolders with the totals, stored as the program stores its settings, in a
# window of 900 x 620.
"$top/build/release/src/cli/tabulo-cli" --all-levels --total-summary --save-settings >/dev/null
sed -i -e 's/^"Width"=dword:.*/"Width"=dword:00000384/' -e 's/^"Height"=dword:.*/"Height"=dword:0000026c/' \
    "$TABULO_SETTINGS"

# Starts the program with its arguments, waits for its window to settle, and writes one shot of
# the window whose title begins with "Tabulo Pro".
shoot() {  # name.png program-arguments...
    local name="$1"
    shift
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$0" "${@:2}" &
        pid=$!
        sleep 4
        id=$(xwininfo -root -tree | awk "/\"Tabulo Pro/ { print \$1; exit }")
        import -window "$id" "$1"
        kill $pid' "$top/build/release/src/gui/tabulo" "$out/$name" "$@"
    echo "$out/$name"
}

shoot main-window.png "$sample"
