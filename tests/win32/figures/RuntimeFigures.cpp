// Figures of the Windows runtime, printed rather than asserted: start-up to
// the first painted frame of a packed 10 MB project against a bare window
// program in the same run, the frame rate of an animated 800 x 600 movie in
// a player window, and the runtime's peak working set.
//
//   orv_runtime_figures   (under Wine, from scripts/lib/wine-session.sh)
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/EngineFactory.h"
#include "platform/win32/WindowsPlayerHost.h"
#include "player/swf/ShapeBuilder.h"
#include "player/swf/Writer.h"
#include "tests/native/orvpack/PackFixtures.h"
#include "tools/orvpack/ProjectPackager.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {

// Odd, so that the median is a real middle run; it must be at least 1, because median() reads an
// element without checking for an empty list.
constexpr int kRuns = 3;

// An 800 x 600 red movie whose square crosses the stage, one step a frame.
Bytes animatedMovie(double frameRate) {
  swf::Writer movie(9);
  movie.fileAttributes(0);
  movie.setStageSize(800, 600);
  movie.setFrameRate(frameRate);
  movie.backgroundColor(swf::Rgba{255, 0, 0, 255});
  const std::uint16_t square =
      movie.defineRectangle(swf::Rect{0, 2000, 0, 2000}, swf::Rgba{0, 0, 255, 255});
  // SWF coordinates are twips, 20 to a pixel: the 100-pixel square moves 10 pixels right and 5
  // down a frame. In frame 59 it sits at (590, 295) and reaches (690, 395).
  for (int frame = 0; frame < 60; ++frame) {
    // Depth 1 has to be emptied before the square is placed there again; in frame 0 nothing is
    // there yet.
    if (frame > 0) movie.removeObject(1);
    swf::Matrix matrix;
    matrix.translateX = frame * 200;
    matrix.translateY = frame * 100;
    movie.placeObject(1, square, matrix);
    movie.showFrame();
  }
  return movie.finish();
}

struct Started {
  // Stays -1 when the process did not start or red was not seen in time.
  double milliseconds = -1;
  SIZE_T peakWorkingSet = 0;
};

// Carries the process id into the EnumWindows callback and the window back out of it.
struct Search {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK matchVisibleWindow(HWND candidate, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(candidate, &owner);
  // TRUE keeps the enumeration going; FALSE below ends it at the first visible top-level window of
  // the process.
  if (owner != search->processId || !IsWindowVisible(candidate)) return TRUE;
  search->found = candidate;
  return FALSE;
}

bool windowShowsRed(DWORD processId, HWND& window) {
  Search search{processId, nullptr};
  EnumWindows(&matchVisibleWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return false;
  // Handed out before the colour is known, so that the caller can close the window even if red
  // does not turn up.
  window = search.found;
  // Read from the screen: a form clips its player window out of its own DC.
  RECT client;
  GetClientRect(window, &client);
  // For an 800 x 600 client area this is (650, 450). The moving square reaches down to 395 at
  // most, so the background shows here in whichever frame is up.
  POINT probe{client.right / 2 + 250, client.bottom / 2 + 150};
  ClientToScreen(window, &probe);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, probe.x, probe.y);
  ReleaseDC(nullptr, screen);
  return colour == RGB(255, 0, 0);
}

// Time from CreateProcess to a red pixel in the program's window.
Started timeToFirstFrame(const fs::path& exe, const fs::path& folder) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, hence a modifiable string; the quotes keep a
  // path with spaces in one piece.
  std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
  LARGE_INTEGER frequency, begin, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&begin);
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    // Nothing was opened, so there are no handles to close.
    return {};
  }
  Started result;
  HWND window = nullptr;
  for (int tries = 0; tries < 20000; ++tries) {
    if (windowShowsRed(process.dwProcessId, window)) {
      QueryPerformanceCounter(&now);
      // Counter ticks over ticks per second, in milliseconds: 2,500,000 ticks at 10 MHz give 250
      // ms.
      result.milliseconds =
          1000.0 * static_cast<double>(now.QuadPart - begin.QuadPart) / frequency.QuadPart;
      break;
    }
    // The one-millisecond wait paces the polling and also notices a program that has ended early.
    // With 20000 tries the loop gives up after some 20 seconds at the least.
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  Sleep(1000);  // a second of playing, for the working set
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
  // The peak counts from the start of the process, so it covers loading as well as the second of
  // playing.
  result.peakWorkingSet = memory.PeakWorkingSetSize;
  // Asks the program to close by itself; after ten seconds it is ended by force, so that it does
  // not linger into the next run.
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

// Sorts its own copy, so the caller's order is kept: {310, 290, 305} gives 305.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Frames per second that a player window sustains for the animated movie:
// each frame advanced, drawn and put on screen.
double framesPerSecond() {
  WindowsPlayerHost host{&createMovieEngine};
  // The player code comes from this program's own resources. The locked bytes belong to the loaded
  // module and need no freeing.
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(135), L"BIN");
  const auto* pack = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource)));
  PlayerHost::Context* context = host.loadPlayerCode(pack, SizeofResource(nullptr, resource));
  HWND parent = CreateWindowExW(0, L"STATIC", L"fps", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  auto* player = static_cast<HWND>(
      host.createPlayerWindow(context, 0, WS_VISIBLE, 0, 0, 800, 600, parent));
  const Bytes movie = animatedMovie(1000);  // as fast as the window goes
  host.putMovieFromMemory(player, movie.data(), movie.size());
  int frames = 0;
  const ULONGLONG end = GetTickCount64() + 3000;
  while (GetTickCount64() < end) {
    // Wraps at the 60 frames that animatedMovie() writes, so frame 59 is followed by frame 0.
    host.gotoFrame(player, frames % 60);
    InvalidateRect(player, nullptr, FALSE);
    // Sends the paint message at once. With InvalidateRect alone, several frames could merge into
    // one paint and the count would be too high.
    UpdateWindow(player);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    ++frames;
  }
  // Takes the player window down with it.
  DestroyWindow(parent);
  return frames / 3.0;
}

}  // namespace

int main() {
  testing::TempFolder folder;
  folder.write("movie.swf", animatedMovie(30));
  Bytes payload(10 * 1024 * 1024);
  // The fixed seed gives the same payload in each run, and random bytes do not shrink under
  // compression.
  std::mt19937 random(7);
  for (auto& byte : payload) byte = static_cast<std::uint8_t>(random());
  folder.write("payload.bin", payload);
  folder.write("project.json",
               std::string_view(R"({"title": "Figures", "files": {"payload.bin": "payload.bin"},
                   "forms": [{"movie": "movie.swf", "position": {"x": 0, "y": 0}}]})"));
  for (const fs::path& runtime : {fs::path(ORV_RUNTIME_PATH), fs::path(ORV_STRIPPED_RUNTIME_PATH)}) {
    // The second runtime is packed over the same App.exe, so its measurements start after those of
    // the first are done.
    const auto built = pack::buildProject({folder / "project.json", folder / "App.exe", runtime});
    if (!built.ok) {
      std::fprintf(stderr, "packing failed: %s\n", built.error.c_str());
      return 1;
    }
    std::printf("%s packed with the project: %.1f MB\n", runtime.filename().string().c_str(),
                fs::file_size(folder / "App.exe") / 1048576.0);
    std::vector<double> bare, runtimeTimes;
    SIZE_T peak = 0;
    for (int run = 0; run < kRuns; ++run) {
      // The bare program goes through the same red-pixel probe, so it has to paint red to get a
      // time. Taking turns with the packed program spreads a change in the machine's load over
      // both.
      bare.push_back(timeToFirstFrame(fs::path(ORV_BARE_WINDOW_PATH), folder.path()).milliseconds);
      const Started started = timeToFirstFrame(folder / "App.exe", folder.path());
      runtimeTimes.push_back(started.milliseconds);
      // The largest of the runs, where the times are medians.
      peak = std::max(peak, started.peakWorkingSet);
    }
    const double bareMs = median(bare), runtimeMs = median(runtimeTimes);
    std::printf("  start-up to first frame, median of %d: bare window %.0f ms, orv %.0f ms, "
                "ratio %.2f\n",
                kRuns, bareMs, runtimeMs, runtimeMs / bareMs);
    std::printf("  peak working set of orv: %.1f MB\n", peak / 1048576.0);
  }
  std::printf("800 x 600 animated movie: %.0f frames per second\n", framesPerSecond());
  return 0;
}
