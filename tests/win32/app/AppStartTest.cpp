#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "player/swf/Writer.h"
#include "project/BlockMarker.h"
#include "tests/native/orvpack/PackFixtures.h"
#include "tools/orvpack/ProjectPackager.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr DWORD kPatience = 30'000;  // milliseconds a run may take under Wine

const fs::path& runtimePath() {
  static const fs::path path = fs::path(ORV_RUNTIME_PATH);
  return path;
}

// The private folders "wrd*.~lk" in the temporary path whose name carries
// the low half that a process and its main thread give it. Other tests run
// runtimes at the same time, so only the folder of one's own run counts.
std::set<std::wstring> privateFoldersOf(DWORD processId, DWORD threadId) {
  std::set<std::wstring> found;
  const unsigned lowHalf = (threadId ^ processId) & 0xFFFFu;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
    const std::wstring name = entry.path().filename().wstring();
    if (!name.starts_with(L"wrd") || !name.ends_with(L".~lk")) continue;
    const unsigned long value = std::wcstoul(name.c_str() + 3, nullptr, 16);
    if ((value & 0xFFFFu) == lowHalf) found.insert(name);
  }
  return found;
}

struct WindowSearch {
  DWORD processId;
  const wchar_t* className;
  HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (owner == search->processId && IsWindowVisible(window) &&
      std::wstring(name) == search->className) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

struct RuntimeProcess {
  PROCESS_INFORMATION process{};
  bool started = false;
  std::set<std::wstring> foldersBefore;

  RuntimeProcess(const fs::path& exe, const fs::path& workingFolder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    // Suspended until the folders already there are known.
    started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                             CREATE_SUSPENDED, nullptr, workingFolder.c_str(), &startup, &process);
    if (!started) return;
    foldersBefore = privateFoldersOf(process.dwProcessId, process.dwThreadId);
    ResumeThread(process.hThread);
  }
  ~RuntimeProcess() {
    if (!started) return;
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }

  // The process's exit code, or 12345 when it did not end in time.
  // The private folders that may be this run's: those with its name's low
  // half that were not there before it started.
  std::set<std::wstring> privateFolders() const {
    std::set<std::wstring> found = privateFoldersOf(process.dwProcessId, process.dwThreadId);
    for (const std::wstring& old : foldersBefore) found.erase(old);
    return found;
  }

  int exitCode() {
    if (WaitForSingleObject(process.hProcess, kPatience) != WAIT_OBJECT_0) return 12345;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
  }

  // The first visible top-level window of the process with this class.
  HWND waitForWindow(const wchar_t* className) {
    WindowSearch search{process.dwProcessId, className};
    const ULONGLONG end = GetTickCount64() + kPatience;
    while (!search.found && GetTickCount64() < end) {
      if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) return nullptr;
      EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
      if (!search.found) Sleep(50);
    }
    return search.found;
  }
};

// An ActionScript 1/2 movie whose first frame traces one line.
Bytes tracingMovie(const std::string& line) {
  // Version 9 and later are played directly (older ones through the loader).
  swf::Writer movie(9);
  movie.fileAttributes(0);
  movie.setStageSize(200, 100);
  movie.setFrameRate(20);
  std::vector<std::uint8_t> actions = {0x96};  // push the text
  const std::uint16_t length = static_cast<std::uint16_t>(line.size() + 2);
  actions.push_back(static_cast<std::uint8_t>(length));
  actions.push_back(static_cast<std::uint8_t>(length >> 8));
  actions.push_back(0);  // a string
  actions.insert(actions.end(), line.begin(), line.end());
  actions.push_back(0);
  actions.push_back(0x26);  // trace
  actions.push_back(0x00);
  movie.doAction(actions);
  movie.showFrame();
  return movie.finish();
}

// A project folder: one movie and the manifest around the given project keys.
class Project {
 public:
  // Keys are JSON members for the project and for its one form.
  explicit Project(const std::string& projectKeys = "", const std::string& formKeys = "",
                   const Bytes& movie = testing::tinyMovie(200, 100)) {
    folder_.write("movie.swf", movie);
    folder_.write("project.json", "{\"title\": \"Start-up test\"" + projectKeys +
                                      ", \"forms\": [{\"movie\": \"movie.swf\"" + formKeys +
                                      "}]}");
  }
  void write(std::string_view name, const Bytes& bytes) { folder_.write(name, bytes); }

  // The project packed onto a runtime: App.exe in the folder.
  fs::path packed(const fs::path& runtime = runtimePath()) {
    return build(folder_ / "App.exe", runtime);
  }
  // The project alone, as the fallback file of the given folder.
  fs::path fallbackIn(const fs::path& where) { return build(where / "~~~~,~v3.exe", std::nullopt); }

  const fs::path& folder() const { return folder_.path(); }

 private:
  fs::path build(const fs::path& output, std::optional<fs::path> runtime) {
    const pack::BuildResult result =
        pack::buildProject({folder_ / "project.json", output, std::move(runtime)});
    EXPECT_TRUE(result.ok) << result.error;
    return output;
  }

  TempFolder folder_;
};

// Closes the main form once it is up; true when it was found.
bool closeMainForm(RuntimeProcess& run) {
  HWND form = run.waitForWindow(L"ORVVORN3WINDOW");
  if (!form) return false;
  PostMessageW(form, WM_CLOSE, 0, 0);
  return true;
}

TEST(AppStart, RunsTheProjectInItselfAndLeavesNoFolderBehind) {
  // The movie traces a line; ORV_TRACE_FILE, inherited by the run, collects it.
  TempFolder traces;
  const fs::path traceFile = traces / "trace.log";
  SetEnvironmentVariableW(L"ORV_TRACE_FILE", traceFile.c_str());
  Project project("", "", tracingMovie("hello from the movie"));
  RuntimeProcess run(project.packed(), project.folder());
  SetEnvironmentVariableW(L"ORV_TRACE_FILE", nullptr);
  ASSERT_TRUE(run.started);
  HWND form = run.waitForWindow(L"ORVVORN3WINDOW");
  ASSERT_NE(form, nullptr);
  // The run's private folder exists while it runs.
  EXPECT_EQ(run.privateFolders().size(), 1u);
  Sleep(300);  // a few frames
  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_TRUE(run.privateFolders().empty());
  // Diagnostics lines of the run go there too.
  EXPECT_THAT(testing::asText(testing::readBytes(traceFile)),
              ::testing::HasSubstr("hello from the movie\n"));
}

TEST(AppStart, FindsTheFallbackFileInTheWorkingFolderOnly) {
  Project project;
  TempFolder working;
  TempFolder exeFolder;
  const fs::path bare = exeFolder / "orv.exe";
  fs::copy_file(runtimePath(), bare);

  // Beside the executable but not in the working folder: no project.
  project.fallbackIn(exeFolder.path());
  {
    RuntimeProcess run(bare, working.path());
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode(), -1);
  }
  // In the working folder.
  project.fallbackIn(working.path());
  RuntimeProcess run(bare, working.path());
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(closeMainForm(run));
  EXPECT_EQ(run.exitCode(), 0);
}

TEST(AppStart, FailsWithoutAProjectOrWithABrokenFirstForm) {
  TempFolder working;
  {
    RuntimeProcess run(runtimePath(), working.path());
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode(), -1);
  }
  // The shape bitmap announces more rows than it holds: the form cannot be
  // made, start-up fails and the folder it had made is gone again.
  Project project("", ", \"type\": \"shaped\", \"shape\": \"shape.bmp\"");
  Bytes shape = testing::tinyBitmap(4, 4);
  shape[22] = 0xE8;  // 1000 rows
  shape[23] = 0x03;
  project.write("shape.bmp", shape);
  RuntimeProcess run(project.packed(), project.folder());
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exitCode(), -1);
  EXPECT_TRUE(run.privateFolders().empty());
}

TEST(AppStart, FailsWhenThePlayerCodeIsMissing) {
  const fs::path stripped = fs::path(ORV_RUNTIME_WITHOUT_PLAYER_CODE);
  HMODULE image = LoadLibraryExW(stripped.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(FindResourceW(image, MAKEINTRESOURCEW(135), L"BIN"), nullptr);
  FreeLibrary(image);

  Project project;
  RuntimeProcess run(project.packed(stripped), project.folder());
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exitCode(), -1);
}

// Types into the password prompt of the run and presses OK.
bool answerPassword(RuntimeProcess& run, const wchar_t* answer) {
  HWND dialog = run.waitForWindow(L"#32770");
  if (!dialog) return false;
  wchar_t caption[64] = {};
  GetWindowTextW(dialog, caption, 64);
  EXPECT_STREQ(caption, L"Start-up test");
  SendMessageW(GetDlgItem(dialog, 1000), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return true;
}

TEST(AppStart, AsksForThePassword) {
  Project project(", \"password\": \"Open Sesame\"");
  const fs::path app = project.packed();
  {
    RuntimeProcess run(app, project.folder());
    ASSERT_TRUE(answerPassword(run, L"Open Sesame"));
    EXPECT_TRUE(closeMainForm(run));
    EXPECT_EQ(run.exitCode(), 0);
  }
  // A wrong answer (case counts) shows the message box, then the run ends.
  RuntimeProcess run(app, project.folder());
  ASSERT_TRUE(answerPassword(run, L"open sesame"));
  Sleep(500);  // the prompt goes, the message box comes
  HWND box = run.waitForWindow(L"#32770");
  ASSERT_NE(box, nullptr);
  wchar_t caption[64] = {};
  GetWindowTextW(box, caption, 64);
  EXPECT_STREQ(caption, L"Start-up test");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(run.exitCode(), -1);
}

TEST(AppStart, BorderlessMainFormWithoutTaskbarButtonBecomesAToolWindow) {
  for (const bool inTaskbar : {false, true}) {
    Project project(inTaskbar ? "" : ", \"showInTaskbar\": false",
                    ", \"window\": {\"style\": \"borderless\"}");
    RuntimeProcess run(project.packed(), project.folder());
    HWND form = run.waitForWindow(L"ORVVORN3WINDOW");
    ASSERT_NE(form, nullptr);
    const auto isToolWindow = [form] {
      return (GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    };
    // The window appears while its form is made; the style changes once
    // every form is there.
    for (int wait = 0; wait < 100 && isToolWindow() != !inTaskbar; ++wait) Sleep(20);
    EXPECT_EQ(isToolWindow(), !inTaskbar);
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.exitCode(), 0);
  }
}

TEST(AppStart, RuntimeImageHoldsNoBlockMarker) {
  const Bytes image = testing::readBytes(runtimePath());
  ASSERT_GT(image.size(), 100'000u);
  const auto marker = blockMarker();
  EXPECT_EQ(std::search(image.begin(), image.end(), marker.begin(), marker.end()), image.end());
}

}  // namespace
}  // namespace orv
