#!/usr/bin/env bash
# After a test run (./scripts/test): fails when a process the run started is
# still running, that is a program of the build folder (a test program,
# obx-sim, obx) whose environment carries the run's mark.  A simulator whose
# test program is gone ends by itself within half a second, so they are
# given a few seconds; what is still there then is named, ended by its
# process number, and fails the check.  Nothing else is touched: a program
# of the same folder started by hand carries no mark.
#
#   scripts/rimasti.sh BUILD_DIR MARK     (MARK: the run's OBX_PROVE_RUN)
set -uo pipefail
if [ $# -ne 2 ] || [ -z "$2" ]; then
  echo "uso: $0 CARTELLA_BUILD MARCA" >&2
  exit 2
fi
dir="$(readlink -f "$1")"
segno="OBX_PROVE_RUN=$2"

Rimasti() {
  local p exe
  for p in /proc/[0-9]*; do
    # A process that has ended (a zombie nobody reaped) has no program.
    exe="$(readlink "$p/exe" 2>/dev/null)" || continue
    case "$exe" in "$dir"/*) ;; *) continue ;; esac
    grep -qzxF -- "$segno" "$p/environ" 2>/dev/null && echo "${p#/proc/}"
  done
}

pids=""
for _ in $(seq 50); do
  pids="$(Rimasti)"
  [ -z "$pids" ] && exit 0
  sleep 0.1
done
echo "== Processi lasciati in esecuzione dalle prove ($dir):" >&2
for p in $pids; do ps -o pid=,ppid=,args= -p "$p" >&2 || true; done
kill $pids 2>/dev/null || true
sleep 1
pids="$(Rimasti)"
[ -n "$pids" ] && kill -9 $pids 2>/dev/null
exit 1
