#pragma once
// An ActionScript value: undefined, null, boolean, number, string or object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "player/avm1/SharedString.h"

namespace avm1 {

class Object;

enum class ValueType : std::uint8_t { Undefined, Null, Boolean, Number, String, Object };

class Value {
 public:
  Value() = default;
  Value(bool b) : type_(ValueType::Boolean), bool_(b) {}
  Value(double n) : type_(ValueType::Number), number_(n) {}
  Value(int n) : type_(ValueType::Number), number_(n) {}
  Value(std::u16string s) : type_(ValueType::String), string_(SharedString::make(std::move(s))) {}
  Value(const char16_t* s) : Value(std::u16string(s)) {}
  // A null pointer is the null value.
  Value(Object* o) : type_(o ? ValueType::Object : ValueType::Null), object_(o) {}

  static Value undefined() { return Value(); }
  static Value null() { return Value(static_cast<Object*>(nullptr)); }
  // Two string values joined; the text is shared, not copied, when long.
  static Value concat(const Value& a, const Value& b) {
    Value v;
    v.type_ = ValueType::String;
    v.string_ = SharedString::concat(a.string_, b.string_);
    return v;
  }

  ValueType type() const { return type_; }
  bool isUndefined() const { return type_ == ValueType::Undefined; }
  bool isNull() const { return type_ == ValueType::Null; }
  bool isNullish() const { return type_ == ValueType::Undefined || type_ == ValueType::Null; }
  bool isBoolean() const { return type_ == ValueType::Boolean; }
  bool isNumber() const { return type_ == ValueType::Number; }
  bool isString() const { return type_ == ValueType::String; }
  bool isObject() const { return type_ == ValueType::Object; }
  bool isPrimitive() const { return type_ != ValueType::Object; }

  // false and 0 for values of other types.
  bool asBoolean() const { return type_ == ValueType::Boolean && bool_; }
  double asNumber() const { return type_ == ValueType::Number ? number_ : 0; }
  const std::u16string& asString() const { return string_ ? string_->text() : emptyText(); }
  // The length of a string value without joining its parts.
  std::size_t stringLength() const { return string_ ? string_->length() : 0; }
  Object* asObject() const { return type_ == ValueType::Object ? object_ : nullptr; }

 private:
  ValueType type_ = ValueType::Undefined;
  // Which member holds the value follows from the type.
  union {
    double number_ = 0;
    bool bool_;
    Object* object_;
  };
  static const std::u16string& emptyText() {
    static const std::u16string empty;
    return empty;
  }

  // Shared: copying a string value copies no text.
  SharedString::Ptr string_;
};

}  // namespace avm1
