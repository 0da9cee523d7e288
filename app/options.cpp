/*
 * Turns argv into an Options value in one left-to-right pass, or stops at the first bad word with
 * a message in `error`. A leading `prefs` takes a separate path that keeps its words for the prefs
 * command; otherwise flags are matched by name and a shared lambda fetches the value that follows.
 * The clash between the two run limits is tested after the pass, so their order does not matter.
 * Nothing is printed or logged here: messages go back to the caller.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/prefs/preference_store.h"

namespace sky::app {

namespace {

// Reads the whole text or fails: "12x" stops at the x and is refused, as are an empty text, a
// leading '+' or space, and a number too big for T. An unsigned T also refuses "-1". `out` may
// already hold 12 when this returns false, so use it only on true.
template <typename T>
bool ParseInteger(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// The range test also turns away words that from_chars reads as floating point: "inf" fails out <
// 1e7 and "nan" fails both comparisons. Zero passes.
bool ParseSeconds(const std::string& text, double& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && out >= 0 && out < 1e7;
}

}  // namespace

// The default size, the seed and the largest size are typed by hand in this text, so change them
// together with the defaults in Options and with kMaxWindowWidth and kMaxWindowHeight.
const char* UsageText() {
  return "usage: skyline [--scene NAME] [--headless] [--frames N | --seconds S] [--input FILE]\n"
         "               [--state FILE] [--screenshot FILE] [--data-dir DIR] [--controls keyboard|touch]\n"
         "               [--seed N] [--size WxH] [--fullscreen] [--quality auto|0|1|2] [--stats]\n"
         "               [--log-level debug|info|warning|error] [--view NAME]\n"
         "               [--start-at PLACE] [--trace FILE]\n"
         "       skyline prefs list|get KEY|set KEY [TYPE] VALUE|delete KEY [--data-dir DIR]\n"
         "       skyline --help | --version\n"
         "\n"
         "  --scene NAME      start in that scene (GamePlay, ...)\n"
         "  --headless        no window and no sound; fixed 1/60 s frames so runs repeat\n"
         "  --frames N        stop after N frames\n"
         "  --seconds S       stop after S seconds of real time\n"
         "  --input FILE      replay timed input: \"0.5 key down W\", \"1.0 button down Jump\",\n"
         "                    \"3.0 axis Horizontal 0.5\", \"4.0 mouse 10 -5\", \"5.0 click btnPlay\"\n"
         "  --state FILE      write the game state as JSON at exit\n"
         "  --trace FILE      write every car's place and state, one JSON line a frame\n"
         "  --screenshot FILE write the last frame as PNG (needs a window)\n"
         "  --data-dir DIR    where saved progress lives (default $XDG_DATA_HOME/skyline)\n"
         "  --controls MODE   keyboard (default) or touch (on-screen controls, mouse works)\n"
         "  --seed N          seed of the game's random numbers (default 1)\n"
         "  --size WxH        window size (default 1280x720; at most 7680x4320 and the display)\n"
         "  --fullscreen      start full screen (F5 switches)\n"
         "  --quality Q       0 low, 1 medium, 2 high, auto: high with the render scale\n"
         "                    following the frame time (default: high, at a render scale\n"
         "                    of 0.5 on up to 2 cores, 0.75 on up to 5)\n"
         "  --stats           print frame-time percentiles and draw calls at exit\n"
         "  --view NAME       put the camera at a viewpoint of the city: street, wheel, water,\n"
         "                    aerial, start (the layout file names them)\n"
         "  --start-at PLACE  start the player at a named place of the city (GunShop0Point,\n"
         "                    Gym, Pool0, ...; an unknown name lists them)\n";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  // Moves the shared index `i` onto the value, so the loop's own ++i then passes over it. The next
  // word is taken whatever it looks like: `--scene --stats` names a scene "--stats".
  auto value = [&](const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };

  // Counts only as the first word. --data-dir is lifted out wherever it stands after that, so
  // `prefs set coins 5 --data-dir D` leaves set, coins and 5 in prefsArgs. Other words pass
  // unchecked for RunPrefsCommand to judge.
  if (!args.empty() && args[0] == "prefs") {
    o.prefsCommand = true;
    for (i = 1; i < args.size(); ++i) {
      if (args[i] == "--data-dir") {
        auto v = value("--data-dir");
        if (!v) return std::nullopt;
        o.dataDir = *v;
        error = DataDirArgumentProblem(o.dataDir);
        if (!error.empty()) return std::nullopt;
      } else {
        o.prefsArgs.push_back(args[i]);
      }
    }
    return o;
  }

  // --help does not cut the pass short, so a bad word after it still fails the parse. A flag given
  // twice with good values keeps the last one.
  for (i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--scene") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--frames") {
      auto v = value(a);
      int64_t n;
      if (!v) return std::nullopt;
      if (!ParseInteger(*v, n) || n < 0) {
        error = "--frames needs a whole number of frames, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      auto v = value(a);
      double s;
      if (!v) return std::nullopt;
      if (!ParseSeconds(*v, s)) {
        error = "--seconds needs a number of seconds, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--trace") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.traceFile = *v;
    } else if (a == "--input" || a == "--state" || a == "--screenshot" || a == "--data-dir") {
      auto v = value(a);
      if (!v) return std::nullopt;
      (a == "--input" ? o.inputFile : a == "--state" ? o.stateFile : a == "--screenshot" ? o.screenshotFile : o.dataDir) = *v;
      // An empty answer means no objection to the folder. The test on the next line runs for all
      // four flags, so the caller must pass `error` in empty, as main does.
      if (a == "--data-dir") error = DataDirArgumentProblem(o.dataDir);
      if (!error.empty()) return std::nullopt;
    } else if (a == "--controls") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (*v != "keyboard" && *v != "touch") {
        error = "--controls is keyboard or touch, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.controls = *v;
    } else if (a == "--seed") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (!ParseInteger(*v, o.seed)) {
        error = "--seed needs a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--size") {
      auto v = value(a);
      if (!v) return std::nullopt;
      size_t x = v->find('x');
      int w = 0, h = 0;
      // For "1280x720" x is 4, giving "1280" and "720"; "1280x720x2" fails because the second part
      // is "720x2". The npos test must come first: npos + 1 wraps to 0, and the whole text would
      // be read as the height.
      if (x == std::string::npos || !ParseInteger(v->substr(0, x), w) || !ParseInteger(v->substr(x + 1), h) || w < 64 ||
          h < 64) {
        error = "--size needs WIDTHxHEIGHT such as 1280x720 (at least 64x64), not \"" + *v + "\"";
        return std::nullopt;
      }
      // A window (and its screenshot) past any display only costs memory: 16384x16384
      // would want gigabytes of frame buffers.
      if (w > kMaxWindowWidth || h > kMaxWindowHeight) {
        // Each side is capped by itself, so 10000x720 becomes 7680x720 and the shape changes. The
        // warning is kept for RunGame, which logs it once the log level is set.
        const int cw = std::min(w, kMaxWindowWidth), ch = std::min(h, kMaxWindowHeight);
        o.warnings.push_back("--size " + *v + " is larger than a display shows; using " + std::to_string(cw) + "x" +
                             std::to_string(ch));
        w = cw;
        h = ch;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--quality") {
      auto v = value(a);
      if (!v) return std::nullopt;
      int level = 0;
      if (*v == "auto") {
        // Typing -1 is refused by the range test below, so -1 comes from `auto` alone. Without the
        // flag `quality` stays unset, and Platform::Create picks a level from the core count.
        level = -1;
      } else if (!ParseInteger(*v, level) || level < 0 || level > 2) {
        error = "--quality is auto or 0, 1 or 2, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.quality = level;
    } else if (a == "--view") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // RunGame reads an empty view as "not given", so an empty name would be dropped without a
      // word if it got through.
      if (v->empty()) {
        error = "--view needs the name of a viewpoint";
        return std::nullopt;
      }
      o.view = *v;
    } else if (a == "--start-at") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--start-at needs the name of a place";
        return std::nullopt;
      }
      o.startAt = *v;
    } else if (a == "--log-level") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // ParseLevel in the runner turns any unknown name into Info, so a misspelt level has to be
      // caught here.
      if (*v != "debug" && *v != "info" && *v != "warning" && *v != "error") {
        error = "--log-level is debug, info, warning or error, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.logLevel = *v;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (o.frames && o.seconds) {
    error = "--frames and --seconds can't be used together";
    return std::nullopt;
  }
  return o;
}

}  // namespace sky::app
