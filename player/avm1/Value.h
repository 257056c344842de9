#pragma once
// An ActionScript value: undefined, null, boolean, number, string or object.
#include <cstdint>
#include <string>
#include <utility>

namespace avm1 {

class Object;

enum class ValueType : std::uint8_t { Undefined, Null, Boolean, Number, String, Object };

class Value {
 public:
  Value() = default;
  Value(bool b) : type_(ValueType::Boolean), bool_(b) {}
  Value(double n) : type_(ValueType::Number), number_(n) {}
  Value(int n) : type_(ValueType::Number), number_(n) {}
  Value(std::u16string s) : type_(ValueType::String), string_(std::move(s)) {}
  Value(const char16_t* s) : type_(ValueType::String), string_(s) {}
  // A null pointer is the null value.
  Value(Object* o) : type_(o ? ValueType::Object : ValueType::Null), object_(o) {}

  static Value undefined() { return Value(); }
  static Value null() { return Value(static_cast<Object*>(nullptr)); }

  ValueType type() const { return type_; }
  bool isUndefined() const { return type_ == ValueType::Undefined; }
  bool isNull() const { return type_ == ValueType::Null; }
  bool isNullish() const { return type_ == ValueType::Undefined || type_ == ValueType::Null; }
  bool isBoolean() const { return type_ == ValueType::Boolean; }
  bool isNumber() const { return type_ == ValueType::Number; }
  bool isString() const { return type_ == ValueType::String; }
  bool isObject() const { return type_ == ValueType::Object; }
  bool isPrimitive() const { return type_ != ValueType::Object; }

  bool asBoolean() const { return bool_; }
  double asNumber() const { return number_; }
  const std::u16string& asString() const { return string_; }
  Object* asObject() const { return type_ == ValueType::Object ? object_ : nullptr; }

 private:
  ValueType type_ = ValueType::Undefined;
  bool bool_ = false;
  double number_ = 0;
  std::u16string string_;
  Object* object_ = nullptr;
};

}  // namespace avm1
