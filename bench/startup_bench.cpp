// Time from starting a program to its window being mapped on the X display
// in DISPLAY, for Quorvel and, in the same iterations, for a minimal Qt
// Widgets program. Run through startup_bench.sh, which provides a display.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Starts the program and returns the seconds until a top-level window of
// it is mapped; the program is then ended.
double SecondsToMap(const char* program, const char* argument = nullptr) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no X display");
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    execl(program, program, argument, static_cast<char*>(nullptr));  // argument may be null
    _exit(127);
  }
  double seconds = -1;
  const int fd = ConnectionNumber(display);
  while (seconds < 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (seconds >= 0) break;
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 20000) <= 0) break;
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  if (seconds < 0) throw std::runtime_error(std::string("no window from ") + program);
  return seconds;
}

void BM_StartupToWindowMapped(benchmark::State& state) {
  double quorvel = 0, minimal = 0, withText = 0;
  for (auto _ : state) {
    // Interleaved, so all three see the same machine load.
    minimal += SecondsToMap(QUORVEL_MINIMAL_WINDOW);
    withText += SecondsToMap(QUORVEL_MINIMAL_WINDOW, "--text");
    const double seconds = SecondsToMap(QUORVEL_PROGRAM);
    quorvel += seconds;
    state.SetIterationTime(seconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["quorvel_ms"] = quorvel / n * 1000;
  state.counters["empty_qt_ms"] = minimal / n * 1000;
  state.counters["ratio"] = quorvel / minimal;
  // The same window with one box and one captioned button: what loading
  // fonts and a widget style costs any Qt program.
  state.counters["qt_with_text_ms"] = withText / n * 1000;
  state.counters["ratio_to_text"] = quorvel / withText;
}
BENCHMARK(BM_StartupToWindowMapped)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
