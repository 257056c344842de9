#pragma once

#include <gtest/gtest.h>

#include "../forms/TestApplication.h"

namespace orv::test {

// A test with a plain main form, opened and created, and a clean record of
// the requests its player received.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    definition_ = plainDefinition();
    main_ = app.open(definition_);
    ASSERT_NE(main_, nullptr);
    app.host.requests.clear();
  }
  Form& main() { return *main_; }
  HWND window() { return windowOf(*main_); }

  TestApplication app;

 private:
  FormDefinition definition_;
  Form* main_ = nullptr;
};

}  // namespace orv::test
