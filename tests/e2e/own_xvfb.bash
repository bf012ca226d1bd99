# Runs a command in an X server of its own (sourced; not a test itself).
# Usage: in_own_xvfb SCREEN COMMAND... (SCREEN as Xvfb takes it, say 1280x720x24); the command's
# exit status, or 125 when Xvfb does not start (its log on standard error).
# Xvfb picks a free display itself and names it once it accepts connections (-displayfd): runs
# started side by side on every core never race for one number or share a temporary folder, as
# xvfb-run -a's search of lock files and its clean-up do.
in_own_xvfb() {
  local screen=$1 xdir xpid status=0 i
  shift
  xdir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$xdir/display" 2>"$xdir/xvfb.log" &
  xpid=$!
  for ((i = 0; i < 200; i++)); do
    [[ -s "$xdir/display" ]] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -s "$xdir/display" ]]; then
    echo "Xvfb did not start: $(cat "$xdir/xvfb.log")" >&2
    kill "$xpid" 2>/dev/null || true
    rm -rf "$xdir"
    return 125
  fi
  DISPLAY=":$(tr -d '[:space:]' <"$xdir/display")" "$@" || status=$?
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  rm -rf "$xdir"
  return "$status"
}
