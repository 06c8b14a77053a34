# Shared by the shell test scripts (sourced): numbered checks and their
# tally, and Wine's name of a Linux path (drive Z: is the Linux root).
#   check DESCRIPTION COMMAND...   runs the command, prints "ok" or "FAIL"
#   checks_summary                 prints the tally; true when none failed
failures=0
checks=0
check() {
  local what=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}
checks_summary() {
  echo "$((checks - failures)) of $checks checks passed"
  [ "$failures" -eq 0 ]
}
winpath() { echo "Z:${1//\//\\}"; }
