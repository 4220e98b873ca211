#!/bin/bash
# tests/run_suite.sh gives the entries on an X server a second chance, and a
# run that needed it says so at its end with the entries it ran again; a
# failure of any other entry, or a second failure, fails the run. Each case
# is a small suite of its own: an entry on an X server that fails once, or
# every time, beside another that passes or fails.
# Usage: tests/harness/second_chance.sh <run_suite.sh>
run_suite=$1
status=0
work=$(mktemp -d "${TMPDIR:-/tmp}/second-chance.XXXXXX") || exit 1
once="[ -e $work/ran ] || ! touch $work/ran"

# suite <name>=<command> ...: a suite of these entries.
suite() {
  rm -rf "$work/suite" "$work/ran"
  mkdir "$work/suite"
  for entry in "$@"; do
    echo "add_test(${entry%%=*} \"/bin/sh\" \"-c\" \"${entry#*=}\")" >>"$work/suite/CTestTestfile.cmake"
  done
}
# expect <case> pass|fail <line> ...: the suite's run passes or fails, and
# its last lines, what a reader of its end sees, say each line.
expect() {
  local name=$1 expected=$2
  shift 2
  local output result end
  output=$("$run_suite" "$work/suite" 2>&1)
  result=$?
  local passed=fail
  [ "$result" -eq 0 ] && passed=pass
  if [ "$passed" != "$expected" ]; then
    echo "$name: the run ended with $result where it should $expected" >&2
    status=1
  fi
  end=$(tail -n 6 <<<"$output")
  for line in "$@"; do
    if ! grep -qF -- "$line" <<<"$end"; then
      printf '%s: the run'"'"'s end does not say "%s":\n%s\n' "$name" "$line" "$end" >&2
      status=1
    fi
  done
}

suite "app_windows_x11_laptop=$once" "threads=true"
expect "needed its second chance" pass "This run needed its second chance" "  app_windows_x11_laptop"
suite "app_windows_x11_laptop=true" "threads=true"
expect "passed at once" pass "100% tests passed"
suite "app_windows_x11_laptop=false" "threads=true"
expect "failed twice" fail "Failed on the second chance too" "  app_windows_x11_laptop"
suite "app_windows_x11_laptop=$once" "threads=false"
expect "another entry failed" fail "threads (Failed)"
rm -rf "$work"
exit $status
