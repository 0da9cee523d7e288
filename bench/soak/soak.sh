#!/usr/bin/env bash
# The soak: the headless game plays random input (bench/soak/random_input.awk) for MINUTES
# of wall-clock time while its resident memory is sampled every minute (every 10 s in a
# soak under 5 minutes). Fails when the game crashes or exits with an error.
#   bench/soak/soak.sh SKYLINE_BINARY WORK_DIR [MINUTES]
# Prints "soak_rss_growth: X % (goal 2)": the last sample against the first, which is
# taken once the city is built and the game has settled.
set -euo pipefail
binary="$1"
work="$2"
minutes="${3:-60}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "soak: MINUTES must be a whole number of at least 1, got \"$minutes\"" >&2
  exit 2
fi
rm -rf "$work"
mkdir -p "$work"
now() { date +%s.%N; }
game=("$binary" --headless --scene GamePlay --controls touch --data-dir "$work/data" --log-level warning)

# Headless frames run as fast as the machine allows: measure how many game seconds a
# wall-clock second gives (two runs, so the city's start-up cancels out) and play that
# many for MINUTES.
awk -v seconds=40 -v seed=1 -f "$here/random_input.awk" >"$work/calibrate.txt"
calibrate() {  # calibrate SECONDS: prints the wall-clock seconds the run took
  local start
  start="$(now)"
  "${game[@]}" --seconds "$1" --input "$work/calibrate.txt" >"$work/calibrate.log" 2>&1 || {
    cat "$work/calibrate.log" >&2
    echo "soak: the calibration run failed" >&2
    return 1
  }
  awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
}
short="$(calibrate 10)"
long="$(calibrate 40)"
speed="$(awk -v a="$short" -v b="$long" 'BEGIN { d = b - a; s = d > 0 ? 30 / d : 1; if (s < 0.1) s = 0.1; printf "%.3f", s }')"
game_seconds="$(awk -v m="$minutes" -v s="$speed" 'BEGIN { printf "%d", m * 60 * s }')"
awk -v seconds="$game_seconds" -v seed="${SKYLINE_SOAK_SEED:-7}" -f "$here/random_input.awk" >"$work/input.txt"

interval=60
if [ "$minutes" -lt 5 ]; then interval=10; fi
start="$(now)"
"${game[@]}" --seconds "$game_seconds" --input "$work/input.txt" --state "$work/state.json" >"$work/game.log" 2>&1 &
pid=$!
samples=()
elapsed=0
while kill -0 "$pid" 2>/dev/null; do
  sleep 1
  elapsed=$((elapsed + 1))
  if [ $((elapsed % interval)) -eq 0 ]; then
    rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)"
    if [ -n "$rss" ]; then
      samples+=("$rss")
      echo "soak: $((elapsed / 60)) min $((elapsed % 60)) s, rss $((rss / 1024)) MB" >&2
    fi
  fi
done
set +e
wait "$pid"
status=$?
set -e
wall_minutes="$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.1f", (b - a) / 60 }')"
if [ "$status" -ne 0 ]; then
  tail -20 "$work/game.log"
  echo "soak: the game exited with status $status after $wall_minutes minutes (log: $work/game.log)" >&2
  exit 1
fi
if [ "${#samples[@]}" -lt 2 ]; then
  echo "soak: the game ended after $wall_minutes minutes, too soon for two memory samples" >&2
  exit 1
fi
first="${samples[0]}"
last="${samples[${#samples[@]}-1]}"
peak="$(printf '%s\n' "${samples[@]}" | sort -n | tail -1)"
echo "soak: $wall_minutes min of wall clock, $game_seconds s of play" >&2
echo "soak: rss $((first / 1024)) MB first, $((last / 1024)) MB last, $((peak / 1024)) MB peak over ${#samples[@]} samples" >&2
awk -v a="$first" -v b="$last" 'BEGIN { printf "soak_rss_growth: %.2f %% (goal 2)\n", (b - a) * 100 / a }'
