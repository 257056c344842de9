#include "util/system/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <memory>

#include "util/text/Utf8.h"

#ifdef _WIN32
#include <windows.h>

#include "util/text/WideCast.h"
#else
#include <dlfcn.h>
#endif

namespace orv {
namespace {

// TEST_LIBRARY_PATH is set by the CMakeLists in the platform's own form.
const std::u16string kLibraryPath = text::utf8ToUtf16(TEST_LIBRARY_PATH);

// Whether the process has the test library mapped at all, asked of the
// system rather than of the object under test.
bool libraryMapped() {
#ifdef _WIN32
  return GetModuleHandleW(text::wide(kLibraryPath)) != nullptr;
#else
  void* handle = dlopen(TEST_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
#endif
}

void* loadDirectly() {
#ifdef _WIN32
  return LoadLibraryW(text::wide(kLibraryPath));
#else
  return dlopen(TEST_LIBRARY_PATH, RTLD_NOW);
#endif
}

void freeDirectly(void* handle) {
#ifdef _WIN32
  FreeLibrary(static_cast<HMODULE>(handle));
#else
  dlclose(handle);
#endif
}

using AnswerFunction = int (*)();

TEST(DynamicLibrary, LoadsFindsSymbolsAndUnloads) {
  ASSERT_FALSE(libraryMapped());
  DynamicLibrary library;
  EXPECT_FALSE(library.isBorrowed());
  EXPECT_EQ(library.symbol("orvTestAnswer"), nullptr);

  ASSERT_TRUE(library.load(kLibraryPath));
  EXPECT_TRUE(libraryMapped());
  auto answer = reinterpret_cast<AnswerFunction>(library.symbol("orvTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(library.symbol("noSuchExport"), nullptr);

  EXPECT_TRUE(library.unload());
  EXPECT_FALSE(library.isLoaded());
  EXPECT_FALSE(libraryMapped());
  EXPECT_TRUE(library.unload()) << "nothing loaded is not a failure";
}

TEST(DynamicLibrary, FailsCleanlyOnMissingOrEmptyPaths) {
  DynamicLibrary library;
  EXPECT_FALSE(library.load(text::utf8ToUtf16(TEST_LIBRARY_PATH ".missing")));
  EXPECT_FALSE(library.load(u""));
  EXPECT_FALSE(library.isLoaded());
}

TEST(DynamicLibrary, ReloadingFreesTheFirstLibraryAndDestructionTheSecond) {
  {
    auto library = std::make_unique<DynamicLibrary>();
    ASSERT_TRUE(library->load(kLibraryPath));
    ASSERT_TRUE(library->load(kLibraryPath));
    EXPECT_NE(library->symbol("orvTestAnswer"), nullptr);
  }
  EXPECT_FALSE(libraryMapped()) << "one reference per load was left behind";
}

TEST(DynamicLibrary, NeverFreesABorrowedHandle) {
  void* handle = loadDirectly();
  ASSERT_NE(handle, nullptr);
  {
    DynamicLibrary library;
    library.borrow(handle);
    EXPECT_TRUE(library.isBorrowed());
    EXPECT_NE(library.symbol("orvTestAnswer"), nullptr);
    EXPECT_TRUE(library.unload());
  }
  EXPECT_TRUE(libraryMapped());
  freeDirectly(handle);
  EXPECT_FALSE(libraryMapped());
}

TEST(DynamicLibrary, OwnsWhatItLoadsAfterBorrowing) {
  void* handle = loadDirectly();
  ASSERT_NE(handle, nullptr);
  {
    DynamicLibrary library;
    library.borrow(handle);
    ASSERT_TRUE(library.load(kLibraryPath));
    EXPECT_FALSE(library.isBorrowed());
  }
  // Only the direct reference is left: the object freed its own.
  freeDirectly(handle);
  EXPECT_FALSE(libraryMapped());
}

}  // namespace
}  // namespace orv
