#!/bin/sh
# The program started without a graphical display: one line on the error
# output, nothing on the standard output, exit status 1.
program="$1"
out=$(mktemp) err=$(mktemp)
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" >"$out" 2>"$err"
status=$?
lines=$(wc -l <"$err")
text=$(cat "$err")
printed=$(wc -c <"$out")
rm -f "$out" "$err"
if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ "$printed" -ne 0 ]; then
  echo "status $status, $lines lines: $text" >&2
  exit 1
fi
case "$text" in
  *"графический дисплей"*) exit 0 ;;
  *) echo "unexpected text: $text" >&2; exit 1 ;;
esac
