#pragma once
// The text of a string value, shared by every value that copies it. A long
// concatenation keeps its two parts and joins them when the text is first
// read, so a loop that appends to one string copies it once instead of at
// every step.
#include <cstddef>
#include <memory>
#include <string>

namespace avm1 {

class SharedString {
 public:
  using Ptr = std::shared_ptr<const SharedString>;

  explicit SharedString(std::u16string text) : text_(std::move(text)), length_(text_.size()) {}
  SharedString(Ptr left, Ptr right);
  ~SharedString();
  SharedString(const SharedString&) = delete;
  SharedString& operator=(const SharedString&) = delete;

  static Ptr make(std::u16string text) { return std::make_shared<const SharedString>(std::move(text)); }
  // a followed by b; short results are joined at once.
  static Ptr concat(const Ptr& a, const Ptr& b);

  std::size_t length() const { return length_; }
  // The whole text; parts are joined on the first call and let go.
  const std::u16string& text() const {
    if (left_) join();
    return text_;
  }

 private:
  void join() const;
  // Lets go of both parts without recursing down a long chain.
  static void release(Ptr& left, Ptr& right);

  mutable std::u16string text_;
  mutable Ptr left_;
  mutable Ptr right_;
  std::size_t length_;
};

}  // namespace avm1
