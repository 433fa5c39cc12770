#!/usr/bin/env bash
# The part of input_method.sh that runs as the unprivileged user on its own session bus.
set -euo pipefail
export HOME=$E2E_HOME DISPLAY=$E2E_DISPLAY XDG_RUNTIME_DIR=$E2E_RUNTIME LANG=C.UTF-8
out=$E2E_OUT
box=$E2E_ROOT/memo/A001.txt

fail() { echo "FAIL: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }
shot() { import -window root "$out/$1.png"; }
wait_for() { # seconds, command...
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

im=${E2E_IM:-fcitx5}
case $im in
  fcitx5)
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
    fcitx5 >"$out/fcitx5.log" 2>&1 &
    running() {
      dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
    }
    wait_for 15 running || fail "fcitx5 did not start"
    active() { [ "$(fcitx5-remote 2>/dev/null)" = 2 ]; }
    input_method_on() { xdotool key ctrl+space; wait_for 5 active || fail "the input method did not switch on"; }
    input_method_off() { xdotool key ctrl+space; }
    ;;
  ibus)
    export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
    # Mozc starts in hiragana rather than direct input, so no key has to switch it on.
    mkdir -p "$HOME/.config/mozc"
    printf 'engines {\n  name: "mozc-jp"\n  longname: "Mozc"\n  layout: "default"\n  rank: 80\n}\nactive_on_launch: True\n' \
      >"$HOME/.config/mozc/ibus_config.textproto"
    # Settings live in memory: no dconf service on a bare session bus.
    ibus-daemon --xim --replace --config=/usr/libexec/ibus-memconf >"$out/ibus.log" 2>&1 &
    wait_for 15 ibus engine >/dev/null 2>&1 || fail "ibus did not start"
    # `ibus engine NAME` may answer failure while switching; ask which engine is on.
    mozc_on() { ibus engine mozc-jp >/dev/null 2>&1; [ "$(ibus engine 2>/dev/null)" = mozc-jp ]; }
    wait_for 15 mozc_on || fail "ibus did not take the Mozc engine"
    input_method_on() { :; }
    input_method_off() { ibus engine xkb:us::eng; }
    ;;
  *) fail "unknown input method framework $im" ;;
esac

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
input_method_on

# 1. A composition cancelled with Escape never reaches the box, also when the next
# Escape takes the focus to the grid and a click brings it back.
xdotool type --delay 40 nihongo
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool mousemove "$editor_x" "$editor_y" click 1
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

# 5. In a narrow window the view follows the composition's cursor; cancelled, it leaves nothing.
xdotool windowsize "$window" 300 "$HEIGHT"
sleep 0.8
xdotool type --delay 30 nagaibunshouwomijikaimadodekaku
sleep 0.8
shot narrow
xdotool key Escape
sleep 0.3
xdotool windowsize "$window" "$WIDTH" "$HEIGHT"
sleep 0.8

# 6. Reconversion works on the selection: 日本語 selected with Shift+Right, converted
# again and turned into katakana with F7; text outside the selection must not be
# touched. Shift stays down, since pressing it anew starts a new selection at the caret.
xdotool key Home Right Right
xdotool keydown shift key Right Right Right keyup shift
sleep 0.3
xdotool key Henkan_Mode
sleep 0.8
shot reconversion
xdotool key F7
sleep 0.3
xdotool key Return
sleep 0.5

# Leaving the box saves it: the grid's cell below.
input_method_off
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 300)) $((Y + 60)) click 1
wait_for 10 test -s "$box" || fail "the box was not saved"
sleep 0.5
shot saved

expected=$(printf '私はニホンゴを話すあｂｃ\r\n' | iconv -f UTF-8 -t CP932 | xxd -p)
actual=$(xxd -p "$box")
if [ "$actual" != "$expected" ]; then
  xxd "$box" >&2
  fail "the box holds other bytes than 私はニホンゴを話すあｂｃ"
fi
echo "PASS: typed, converted, committed and saved through Mozc in $im"
