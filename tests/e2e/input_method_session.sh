#!/usr/bin/env bash
# The part of input_method.sh that runs as the unprivileged user on its own session bus.
set -euo pipefail
export HOME=$E2E_HOME DISPLAY=$E2E_DISPLAY XDG_RUNTIME_DIR=$E2E_RUNTIME LANG=C.UTF-8
export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx QT_QPA_PLATFORM=xcb
out=$E2E_OUT
box=$E2E_ROOT/memo/A001.txt

fail() { echo "FAIL: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }
shot() { import -window root "$out/$1.png"; }
wait_for() { # seconds, command...
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

fcitx5 >"$out/fcitx5.log" 2>&1 &
running() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
}
wait_for 15 running || fail "fcitx5 did not start"

"$E2E_PROGRAM" "$E2E_ROOT" >"$out/program.log" 2>&1 &
window=""
find_window() { window=$(xdotool search --onlyvisible --name 綴箱 2>/dev/null | head -1); [ -n "$window" ]; }
wait_for 20 find_window || fail "the program's window did not show"
sleep 1

# The editor below the grid; its origin decides where clicks go.
eval "$(xdotool getwindowgeometry --shell "$window")"
editor_x=$((X + WIDTH / 2)); editor_y=$((Y + HEIGHT * 3 / 4))
text_x=$((X + 50)); text_y=$((Y + 282))
echo "window at $X,$Y size ${WIDTH}x$HEIGHT" >"$out/geometry.txt"
xdotool mousemove "$editor_x" "$editor_y" click 1
sleep 0.5
xdotool key ctrl+space
active() { [ "$(fcitx5-remote 2>/dev/null)" = 2 ]; }
wait_for 5 active || fail "the input method did not switch on"

# 1. A composition cancelled with Escape never reaches the box.
xdotool type --delay 40 nihongo
sleep 0.5
xdotool key Escape
sleep 0.5

# 2. A sentence converted segment by segment, the candidate window under the second.
xdotool type --delay 40 watashihanihongowohanasu
sleep 0.8
shot composing
xdotool key space
sleep 0.8
xdotool key Right
sleep 0.3
xdotool key space
sleep 0.8
shot candidates
xdotool key Up
sleep 0.3
xdotool key Return
sleep 0.5

# 3. A click while composing commits the composition where it stands.
xdotool type --delay 40 abc
sleep 0.5
xdotool mousemove "$text_x" "$text_y" click 1
sleep 0.5
shot clicked

# 4. A long composition is cut at the wrap position like text; cancelled, it leaves nothing.
xdotool key End
xdotool type --delay 30 kyouhatotemoiitenkidesukaraminnnadekouenhesanponiikimashou
sleep 0.8
shot wrapped
xdotool key Escape
sleep 0.5

# Leaving the box saves it: the grid's cell below.
xdotool key ctrl+space
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 300)) $((Y + 60)) click 1
wait_for 10 test -s "$box" || fail "the box was not saved"
sleep 0.5
shot saved

expected=$(printf '私は日本語を話すあｂｃ\r\n' | iconv -f UTF-8 -t CP932 | xxd -p)
actual=$(xxd -p "$box")
if [ "$actual" != "$expected" ]; then
  xxd "$box" >&2
  fail "the box holds other bytes than 私は日本語を話すあｂｃ"
fi
echo "PASS: typed, converted, committed and saved through Mozc in fcitx5"
