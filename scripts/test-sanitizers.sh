#!/usr/bin/env bash
# The suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and run there, leaks checked at every program's end. Run
# after scripts/setup.sh or scripts/test.sh, which install what the build
# needs. Fails when a test fails, and when any program built here reports,
# also a program that a test started (the calculator, Korvel itself, a
# program under the refusing stand-in) whose end the test may not look at:
# - AddressSanitizer and its leak check write each report to a file in
#   build-asan/reports (log_path), named after the program;
# - the undefined-behaviour runtime, built into one program with
#   AddressSanitizer by g++, ignores log_path and writes to standard error
#   only, then ends the program with exit code 1. Every program of this build
#   carries a hook (tests/support/ubsanmelding.cpp) that writes each such
#   report to a file in the same folder as well (KORVEL_UBSAN_MAP);
#   ubsan_report_test checks that it does for a program whose end is thrown
#   away.
# The script fails when that folder holds any file at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# -O1 and line tables only: reports still name file and line, and the build
# takes far less time than with -O2 and full debug information. The
# benchmarks measure nothing under the sanitizers and are left out. Warnings
# do not fail this build: the build of scripts/setup.sh fails on them, and
# g++ warns falsely more often of code built with the sanitizers (its manual
# advises against -Werror with them).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DKORVEL_SANITIZE=ON -DKORVEL_BUILD_BENCH=OFF -DKORVEL_WERROR=OFF >/dev/null
cmake --build build-asan

# Every report of every program lands in a file of its own here.
reports="$root/build-asan/reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path='$reports/asan':log_exe_name=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export KORVEL_UBSAN_MAP="$reports"
status=0
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)") || status=$?
found=("$reports"/*)
if [ -e "${found[0]}" ]; then
  for report in "${found[@]}"; do
    printf '\n==== %s\n' "${report#"$root"/}" >&2
    cat "$report" >&2
  done
  printf '\nDe sanitizers meldden %d keer een fout (%s).\n' "${#found[@]}" "${reports#"$root"/}" >&2
  status=1
fi
exit "$status"
