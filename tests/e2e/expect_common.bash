# Shared by the headless e2e checks of bad input: `expect` runs orcpass and checks its exit code
# and that stderr is exactly one line holding the given text. Source it; it counts faults in
# $fails. Usage: expect <exit code> <text> -- <orcpass args...>
fails=0
expect() {
  local code=$1 text=$2
  shift 3
  local out rc lines
  out=$("$bin" "$@" 2>&1 >/dev/null)
  rc=$?
  lines=$(printf '%s\n' "$out" | grep -c .)
  if [[ $rc -ne $code || $out != *"$text"* || $lines -ne 1 ]]; then
    echo "FAIL: orcpass $* -> exit $rc, stderr: $out (expected exit $code and one line with: $text)"
    fails=$((fails + 1))
  else
    echo "ok: $*"
  fi
}
