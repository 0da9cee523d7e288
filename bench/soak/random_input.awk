# Writes a random input script (see engine/input/input_script.h) for the soak: walking in
# bursts with sprints, looking around, jumping, punching and kicking, firing, and clicks
# that switch between fight and shoot control. Times are game seconds.
#   awk -v seconds=S -v seed=N -f random_input.awk > input.txt
BEGIN {
  srand(seed + 0)
  split("W A S D", walk, " ")
  t = 0.5
  while (t < seconds) {
    r = rand()
    if (r < 0.30) {
      key = walk[int(rand() * 4) + 1]
      hold = 0.3 + rand() * 3
      printf "%.3f key down %s\n", t, key
      if (rand() < 0.3) {
        printf "%.3f key down Left Shift\n", t + 0.01
        printf "%.3f key up Left Shift\n", t + hold
      }
      printf "%.3f key up %s\n", t + hold, key
    } else if (r < 0.55) {
      printf "%.3f mouse %d %d\n", t, int(rand() * 160) - 80, int(rand() * 60) - 30
    } else if (r < 0.65) {
      printf "%.3f button down Jump\n%.3f button up Jump\n", t, t + 0.1
    } else if (r < 0.78) {
      key = rand() < 0.6 ? "X" : "Z"
      printf "%.3f key down %s\n%.3f key up %s\n", t, key, t + 0.08, key
    } else if (r < 0.88) {
      printf "%.3f button down Fire1\n%.3f button up Fire1\n", t, t + 0.2 + rand() * 0.8
    } else if (r < 0.94) {
      printf "%.3f axis Horizontal %.2f\n%.3f axis Horizontal 0\n", t, rand() * 2 - 1, t + 0.5 + rand()
    } else {
      printf "%.3f click %s\n", t, rand() < 0.5 ? "SwichControlShoot" : "SwichControlFight"
    }
    t += 0.1 + rand() * 0.6
  }
}
