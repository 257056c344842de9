#pragma once
// The text of a string value, shared by every value that copies it. Long
// results of concatenation avoid copying the text they start with:
//
// - Appending to a string that ends a growing buffer writes into the
//   buffer; the result is the longer prefix, and the old value still sees
//   its own shorter one. A loop that appends to one string copies each part
//   once.
// - Other long results keep their two parts and join them when the text is
//   first read, so a loop that prepends does not copy at every step either.
#include <cstddef>
#include <memory>
#include <string>

#include "player/avm1/LocalRef.h"

namespace avm1 {

class SharedString : public LocalRefCounted {
 public:
  using Ptr = LocalRef<const SharedString>;
  using Buffer = std::shared_ptr<std::u16string>;

  explicit SharedString(std::u16string text) : text_(std::move(text)), length_(text_.size()) {}
  SharedString(Ptr left, Ptr right);
  // The first `length` code units of the buffer.
  SharedString(Buffer buffer, std::size_t length) : buffer_(std::move(buffer)), length_(length) {}
  ~SharedString();
  SharedString(const SharedString&) = delete;
  SharedString& operator=(const SharedString&) = delete;

  static Ptr make(std::u16string text) { return Ptr::make(std::move(text)); }
  // a followed by b; short results are joined at once.
  static Ptr concat(const Ptr& a, const Ptr& b);

  std::size_t length() const { return length_; }
  // The whole text; parts are joined on the first call and let go, a
  // buffer's prefix is copied out.
  const std::u16string& text() const {
    if (left_)
      join();
    else if (buffer_ && text_.size() != length_)
      text_.assign(*buffer_, 0, length_);
    return text_;
  }

 private:
  bool endsItsBuffer() const { return buffer_ && buffer_->size() == length_; }
  // Appends the text of a string without parts.
  void appendLeafTo(std::u16string& out) const;
  void join() const;
  // Lets go of both parts without recursing down a long chain.
  static void release(Ptr& left, Ptr& right);

  mutable std::u16string text_;
  Buffer buffer_;
  mutable Ptr left_;
  mutable Ptr right_;
  std::size_t length_;
};

}  // namespace avm1
