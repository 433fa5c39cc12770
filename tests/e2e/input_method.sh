#!/usr/bin/env bash
# Japanese typing through a real input method (Mozc in fcitx5, or in ibus): romaji
# typed with xdotool, converted segment by segment, committed, and the box's bytes read
# back.
#
#   [E2E_IM=fcitx5|ibus] tests/e2e/input_method.sh [program] [display]
#
# Everything but the X server runs as an unprivileged user, since the conversion server
# refuses to run as root. Screenshots and logs stay in $E2E_OUT (default a temp folder).
set -euo pipefail
cd "$(dirname "$0")/../.."

export E2E_IM=${E2E_IM:-fcitx5}
case $E2E_IM in
  fcitx5) packages=(fcitx5 fcitx5-mozc fcitx5-frontend-qt6) ;;
  ibus) packages=(ibus ibus-mozc) ;;
  *) echo "E2E_IM must be fcitx5 or ibus" >&2; exit 2 ;;
esac
packages+=(xvfb x11-utils xdotool imagemagick dbus util-linux)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

program=$(realpath "${1:-build/test/src/app/zadariv}")
display=${2:-}
if [ -z "$display" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
fi
out=${E2E_OUT:-$(mktemp -d /tmp/zadariv-e2e.XXXXXX)}
mkdir -p "$out"
work=$(mktemp -d /tmp/zadariv-ime.XXXXXX)
chmod 755 "$work"

# The unprivileged user: nobody through setpriv where it can reach the program, else a
# user namespace that maps us to nobody (a machine whose root folder is closed to others).
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if [ "$(id -u)" -ne 0 ]; then
  as_user=()
elif ! "${as_user[@]}" test -x "$program" 2>/dev/null; then
  as_user=(unshare --user --map-user=65534 --map-group=65534)
fi
[ "${as_user[0]:-}" = setpriv ] && owner=65534:65534 || owner=$(id -u):$(id -g)

home=$work/home
mkdir -p "$home/.config/fcitx5" "$work/root" "$work/runtime"
cat > "$home/.config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
cat > "$home/.config/fcitx5/config" <<'CONFIG'
[Hotkey]
EnumerateWithTriggerKeys=True

[Hotkey/TriggerKeys]
0=Control+space

[Behavior]
ActiveByDefault=False
ShareInputState=No
CONFIG
chmod 700 "$work/runtime"
chown -R "$owner" "$home" "$work/root" "$work/runtime"

Xvfb "$display" -screen 0 1600x1000x24 -ac -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
session=""
cleanup() {
  [ -n "$session" ] && kill -- "-$session" 2>/dev/null || true
  # The conversion server leaves its process group; it is ours when it has our home.
  for pid in $(pgrep -x mozc_server || true); do
    grep -qz "HOME=$home" "/proc/$pid/environ" 2>/dev/null && kill "$pid" 2>/dev/null || true
  done
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 143" TERM INT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

export E2E_HOME=$home E2E_ROOT=$work/root E2E_RUNTIME=$work/runtime E2E_OUT=$out E2E_PROGRAM=$program E2E_DISPLAY=$display
chmod 777 "$out"
setsid "${as_user[@]}" dbus-run-session -- bash tests/e2e/input_method_session.sh &
session=$!
status=0
wait "$session" || status=$?
session=""
echo "screenshots and logs: $out"
exit "$status"
