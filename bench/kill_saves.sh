#!/usr/bin/env bash
# The kill test at full length: ROUNDS (default 300) SIGKILLs at random moments of F1 saves of
# one name, and as many during F5's saves of DRAW_Z, each followed by F2 of that name
# (tests/files/kill_during_save_test.cpp, which runs 10 of each as a regular test); then the
# race of two copies rescuing at once, 40 rounds (tests/app/rescue_test.cpp).
# Usage: kill_saves.sh BUILD [ROUNDS]
set -euo pipefail
build=$(realpath "${1:?usage: kill_saves.sh BUILD [ROUNDS]}")
rounds=${2:-300}
SORVANE_KILL_ROUNDS=$rounds "$build/tests/kill_during_save_test" |
  grep -E '^(F1|F5) saves|^\[  (PASSED|FAILED)'
"$build/tests/rescue_test" --gtest_filter='RescueRace.*' | grep -E '^\[  (PASSED|FAILED)|Failure'
