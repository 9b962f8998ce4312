# tools/lib.sh: sourced by every script and test that starts Wine or a
# virtual display, so that each of these is done one way.

# wine_loader BITS: the Wine loader for a prefix (or a program) of that width.
# Never the wine on PATH: Debian's /usr/bin/wine runs the 32-bit loader
# wherever it can, so in a 64-bit prefix its reg, regedit and winepath would
# see the 32-bit registry view and find syswow64 behind C:\windows\system32.
# PORTENA_WINE32_LOADER and PORTENA_WINE64_LOADER name other loaders (tests).
wine_loader() {
    case $1 in
    64) printf '%s\n' "${PORTENA_WINE64_LOADER:-/usr/lib/wine/wine64}" ;;
    32) printf '%s\n' "${PORTENA_WINE32_LOADER:-/usr/lib/wine/wine}" ;;
    *)
        echo "wine_loader: a width is 32 or 64, not '$1'" >&2
        return 2
        ;;
    esac
}

# The Wine DLLs that tests do without: no Mono or Gecko to install, and no
# menu entries or file types written into the user's desktop folders.
wine_dll_overrides="mscoree,mshtml=;winemenubuilder.exe=d"

# pe_bits FILE: 32 or 64, the width of a Windows program, from its PE header.
pe_bits() {
    local header machine
    header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
    machine=$(od -An -tx2 -j$((${header:-0} + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
    case $machine in
    014c) echo 32 ;;
    8664) echo 64 ;;
    *)
        echo "pe_bits: $1 is not a 32-bit or 64-bit Windows program" >&2
        return 1
        ;;
    esac
}

# product_facts TREE: sets the product's facts (PORTENA_VERSION,
# PORTENA_MODULE_FILE, ...) as cmake/Product.cmake declares them, from the
# configured tree TREE; fails with a message if TREE is not configured.
product_facts() {
    local facts=$1/generated/product.env
    [ -f "$facts" ] || { echo "$(basename "$0"): $facts is missing: configure the tree $1 first" >&2; return 1; }
    . "$facts"
}

# winepath_of PATH: the Windows name of a Linux path (through drive Z:).
winepath_of() { printf 'Z:%s' "$1" | tr / '\\'; }

# wine_prefix_setup LOADER WORK_DIR: what every test prefix needs once it is
# made: a crash ends the program at once instead of waiting in the debugger;
# unmanaged windows, so that a destroyed host window reaches its child at
# once; the Japanese faces that dialogs and message boxes ask for, drawn with
# the IPA fonts. WORK_DIR holds the registry file imported.
wine_prefix_setup() {
    local loader=$1 fonts=$2/fonts.reg
    "$loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
    "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
    {
        printf '\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"MS PGothic"="IPAPGothic"\r\n'
        printf '"ＭＳ ゴシック"="IPAGothic"\r\n"MS Gothic"="IPAGothic"\r\n'
        printf '"MS UI Gothic"="IPAPGothic"\r\n'
    } | iconv -f UTF-8 -t UTF-16LE >"$fonts"
    "$loader" regedit /S "$(winepath_of "$fonts")" >/dev/null 2>&1 </dev/null
}

# wine_base_dir: the folder of the prefixes that every test prefix is copied
# from: PORTENA_WINE_BASE, else wine-base in the build folder.
wine_base_dir() {
    local here
    here=$(dirname "${BASH_SOURCE[0]}")
    printf '%s\n' "${PORTENA_WINE_BASE:-${PORTENA_BUILD_ROOT:-$here/../build}/wine-base}"
}

# wine_prefix_copy ARCH PREFIX: makes PREFIX (which must not exist) a Wine
# prefix of ARCH (win64, or win32: a 32-bit Windows) as wine_prefix_setup
# leaves one. A prefix is more than a gigabyte of Wine's own modules, which
# nothing changes once it is made: the first call makes the base of ARCH
# (wineboot on a display of its own, under a lock, once per Wine version)
# and every prefix is a copy of it that shares those files by hard links,
# the bases sharing the modules they have in common too. The registry files
# are copied: the server rewrites them.
wine_prefix_copy() {
    local arch=$1 prefix=$2 bases base loader version
    bases=$(wine_base_dir)
    base=$bases/$arch
    case $arch in
    win64) loader=$(wine_loader 64) ;;
    win32) loader=$(wine_loader 32) ;;
    *)
        echo "wine_prefix_copy: a prefix is win64 or win32, not '$arch'" >&2
        return 2
        ;;
    esac
    command -v hardlink >/dev/null || { echo "wine_prefix_copy: hardlink is missing: install util-linux" >&2; return 1; }
    version=$("$loader" --version 2>&1) || { echo "wine_prefix_copy: $loader does not run: $version" >&2; return 1; }
    mkdir -p "$bases"
    (
        # Two sessions may start at once; the second waits for the first's base.
        flock -w 900 9 || { echo "wine_prefix_copy: $bases/$arch.lock stayed locked for 900 s" >&2; exit 1; }
        [ "$(cat "$base/ready" 2>/dev/null)" = "$version" ] && exit 0
        echo "wine_prefix_copy: making the base Wine prefix $base/prefix (once per Wine version)"
        rm -rf "$base"
        mkdir -p "$base"
        start_xvfb -screen 0 1024x768x24 || exit 1
        export WINEPREFIX=$base/prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES="$wine_dll_overrides"
        unset WINELOADER
        "$loader" wineboot -i >/dev/null 2>&1 </dev/null
        wineserver -w
        wine_prefix_setup "$loader" "$base"
        wineserver -w
        stop_xvfb
        [ -f "$WINEPREFIX/system.reg" ] || { echo "wine_prefix_copy: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
        # The file with more links stays, so that the copies made so far keep
        # sharing theirs with the base.
        hardlink -q -c -m -x '\.reg$' "$bases"/win*/prefix
        printf '%s' "$version" >"$base/ready"
    ) 9>"$bases/$arch.lock" || return 1
    # Hard links only within one file system: elsewhere, a copy.
    if ! cp -al "$base/prefix" "$prefix" 2>/dev/null; then
        rm -rf "$prefix"
        cp -a "$base/prefix" "$prefix" || return 1
    fi
    local file
    for file in "$base/prefix"/*.reg "$base/prefix/.update-timestamp"; do
        [ ! -f "$file" ] || cp --remove-destination "$file" "$prefix/" || return 1
    done
}

# start_xvfb [--detached] [Xvfb options...]: an X server of the caller's own
# on a display number that the server picks (-displayfd: no number guessed,
# none taken from another run). Sets xvfb_pid and exports DISPLAY; stop_xvfb
# ends it. --detached: in a session of its own, for a server that outlives
# the script that starts it (a test fixture's).
xvfb_pid=""
start_xvfb() {
    local number_file number="" session=()
    if [ "${1:-}" = --detached ]; then
        session=(setsid)
        shift
    fi
    number_file=$(mktemp)
    "${session[@]}" Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$number_file" >/dev/null 2>&1 </dev/null &
    xvfb_pid=$!
    # The number is written once the server takes connections; given up after
    # a minute, which only a stall takes, however busy the machine.
    local end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ]; do
        number=$(tr -dc 0-9 <"$number_file")
        [ -n "$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$number_file"
    if [ -z "$number" ]; then
        echo "start_xvfb: Xvfb $* did not start (it ended, or gave no display number within 60 s)" >&2
        stop_xvfb
        return 1
    fi
    export DISPLAY=":$number"
}
stop_xvfb() {
    [ -n "$xvfb_pid" ] || return 0
    kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    return 0
}

# start_sway BACKEND [WIDTHxHEIGHT [CONFIG-LINE...]]: a sway of the caller's own, headless
# (BACKEND headless: no input devices) or in windows of the X server on
# $DISPLAY (BACKEND x11: a real pointer and keyboard, which xdotool drives),
# drawn with pixman, its first output at that size (default 1024x768), the
# lines given added to its configuration. sway
# refuses to run as root: root runs it as nobody. Its folder of sockets
# (XDG_RUNTIME_DIR) is a new temporary one. Sets sway_pid and sway_dir,
# exports WAYLAND_DISPLAY, SWAYSOCK and XDG_RUNTIME_DIR; as_sway_user
# COMMAND... runs a command as sway's user (a client, swaymsg, grim);
# stop_sway ends sway and its clients and removes the folder.
sway_pid="" sway_dir="" sway_user=()
start_sway() {
    local backend=$1 size=${2:-1024x768}
    shift $(($# < 2 ? $# : 2))
    command -v sway >/dev/null || { echo "start_sway: sway is missing: install the package sway (make setup does)" >&2; return 1; }
    sway_dir=$(mktemp -d /tmp/portena-sway.XXXXXX)
    chmod 755 "$sway_dir"
    mkdir -m 700 "$sway_dir/run"
    sway_user=(env)
    if [ "$(id -u)" = 0 ]; then
        id -u nobody >/dev/null 2>&1 || { echo "start_sway: as root sway runs as nobody, and this machine has no user nobody" >&2; return 1; }
        chown nobody "$sway_dir/run"
        sway_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups env)
    fi
    printf 'output * resolution %s\n' "$size" >"$sway_dir/config"
    [ $# = 0 ] || printf '%s\n' "$@" >>"$sway_dir/config"
    local outputs=(WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1)
    [ "$backend" = x11 ] && outputs=(WLR_BACKENDS=x11 WLR_X11_OUTPUTS=1 DISPLAY="$DISPLAY")
    setsid "${sway_user[@]}" -i XDG_RUNTIME_DIR="$sway_dir/run" "${outputs[@]}" WLR_RENDERER=pixman \
        sway -c "$sway_dir/config" >"$sway_dir/sway.log" 2>&1 </dev/null &
    sway_pid=$!
    export XDG_RUNTIME_DIR=$sway_dir/run WAYLAND_DISPLAY=wayland-1 SWAYSOCK=""
    local end=$((SECONDS + 60)) sockets=()
    while [ $SECONDS -lt $end ]; do
        sockets=("$sway_dir"/run/sway-ipc.*.sock)
        [ -S "${sockets[0]}" ] && [ -S "$sway_dir/run/wayland-1" ] && as_sway_user swaymsg -s "${sockets[0]}" -t get_version >/dev/null 2>&1 && break
        kill -0 "$sway_pid" 2>/dev/null || break
        sleep 0.05
    done
    if ! [ -S "${sockets[0]}" ] || ! kill -0 "$sway_pid" 2>/dev/null; then
        echo "start_sway: sway ($backend) did not start within 60 s; its log:" >&2
        sed 's/^/  | /' "$sway_dir/sway.log" >&2
        stop_sway
        return 1
    fi
    export SWAYSOCK=${sockets[0]}
}
as_sway_user() {
    "${sway_user[@]}" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$SWAYSOCK" "$@"
}
stop_sway() {
    if [ -n "$sway_pid" ]; then
        # sway leads its own session, with the clients that it started.
        kill -- -"$sway_pid" 2>/dev/null
        wait "$sway_pid" 2>/dev/null
        sway_pid=""
    fi
    [ -z "$sway_dir" ] || rm -rf "$sway_dir"
    sway_dir=""
    return 0
}

# process_stamp PID: the process's id and its start time (clock ticks after
# boot). An id alone names another process once its own has ended, after a
# crash or a restart; the two together name only the one.
process_stamp() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # After "PID (COMMAND) " (a command may hold spaces and parentheses), the
    # start time is the 20th field.
    read -r -a fields <<<"${stat##*) }"
    echo "$1 ${fields[19]}"
}
# kill_stamped FILE: ends the process whose stamp FILE holds if it still is
# that process, then removes FILE.
kill_stamped() {
    local pid="" stamp
    [ -f "$1" ] || return 0
    read -r pid _ <"$1" || true
    stamp=$(cat "$1")
    if [ -n "$pid" ] && [ "$(process_stamp "$pid")" = "$stamp" ]; then
        kill "$pid" 2>/dev/null || true
    fi
    rm -f "$1"
}
