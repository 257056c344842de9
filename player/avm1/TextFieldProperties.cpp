// The TextField properties a script reads and writes by name besides text:
// each one has a default a fresh field reports and a rule for turning an
// assigned value into what is stored.
#include <cstdint>

#include "player/avm1/Builtins.h"
#include "player/avm1/HtmlText.h"
#include "player/avm1/PropertyMap.h"
#include "player/avm1/TextFormatObject.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {
bool isMultiline(const ClipHost& field);
}  // namespace

TextFieldFormats& ClipHost::textFormats() {
  if (!textFormats_) {
    textFormats_.emplace(initialTextFormat());
    if (auto html = initialHtml()) {
      HtmlReading reading{isMultiline(*this), swfVersion()};
      FormattedText parsed = parseHtml(*html, textFormats_->newFormat(), reading);
      if (parsed.text == text()) textFormats_->assign(parsed.text, std::move(parsed.formats));
    }
  }
  textFormats_->fit(text().size());
  return *textFormats_;
}

namespace {

bool isMultiline(const ClipHost& field) {
  auto multiline = field.textFieldProperty(u"multiline");
  return multiline && multiline->isBoolean() && multiline->asBoolean();
}

ClipHost* textFieldOf(Object* self) {
  if (!self || self->kind() != ObjectKind::DisplayObject || !self->clip) return nullptr;
  return self->clip->type() == ClipType::TextField ? self->clip : nullptr;
}

// How an assigned value is kept.
enum class Kind : std::uint8_t { Boolean, Color, FieldType, AutoSize, MaxChars, NullableString };

struct TextFieldProperty {
  const char16_t* name;
  Kind kind;
  Value fallback;
};

const std::vector<TextFieldProperty>& textFieldProperties() {
  static const std::vector<TextFieldProperty> table = {
      {u"background", Kind::Boolean, Value(false)},
      {u"backgroundColor", Kind::Color, Value(0xFFFFFF)},
      {u"border", Kind::Boolean, Value(false)},
      {u"borderColor", Kind::Color, Value(0)},
      {u"textColor", Kind::Color, Value(0)},
      {u"type", Kind::FieldType, Value(u"dynamic")},
      {u"autoSize", Kind::AutoSize, Value(u"none")},
      {u"wordWrap", Kind::Boolean, Value(false)},
      {u"multiline", Kind::Boolean, Value(false)},
      {u"selectable", Kind::Boolean, Value(true)},
      {u"embedFonts", Kind::Boolean, Value(false)},
      {u"html", Kind::Boolean, Value(false)},
      {u"password", Kind::Boolean, Value(false)},
      {u"condenseWhite", Kind::Boolean, Value(false)},
      {u"mouseWheelEnabled", Kind::Boolean, Value(true)},
      {u"maxChars", Kind::MaxChars, Value::null()},
      {u"restrict", Kind::NullableString, Value::null()},
      {u"variable", Kind::NullableString, Value::null()},
  };
  return table;
}

// The text colour is the colour of all the text and of text to come.
void colourAllText(ClipHost& field, const Value& color) {
  TextFormatValues format;
  format.color = static_cast<std::uint32_t>(color.asNumber());
  TextFieldFormats& formats = field.textFormats();
  formats.applyTo(field.text(), 0, field.text().size(), format);
  formats.applyToNew(format);
}

// The stored form of an assignment; nullopt leaves the property as it was.
std::optional<Value> normalise(Vm& vm, Kind kind, const Value& value, const Value& current) {
  switch (kind) {
    case Kind::Boolean: return Value(vm.toBoolean(value));
    case Kind::Color:
      return Value(static_cast<double>(static_cast<std::uint32_t>(vm.toInt32(value)) & 0xFFFFFF));
    case Kind::FieldType: {
      std::u16string folded = foldCase(vm.toString(value));
      if (folded == u"input" || folded == u"dynamic") return Value(folded);
      return std::nullopt;
    }
    case Kind::AutoSize: {
      // true means "left", false "none"; other names than the four change nothing.
      if (value.isBoolean()) return Value(value.asBoolean() ? u"left" : u"none");
      std::u16string folded = foldCase(vm.toString(value));
      if (folded == u"left" || folded == u"right" || folded == u"center") return Value(folded);
      return Value(u"none");
    }
    case Kind::MaxChars: {
      std::int32_t n = vm.toInt32(value);
      return n > 0 ? Value(n) : Value::null();
    }
    case Kind::NullableString:
      if (value.isNullish()) return Value::null();
      return Value(vm.toString(value));
  }
  return current;
}

// The character range the leading arguments of getTextFormat and
// setTextFormat name: none for all the text, one for a single character,
// two for [begin, end). A negative bound stands for the text's end.
struct Range {
  std::size_t begin, end;
};

Range rangeOf(Vm& vm, const std::vector<Value>& args, std::size_t count, std::size_t length) {
  auto bound = [&](const Value& v) {
    double n = vm.toNumber(v);
    if (!(n >= 0)) return length;
    return std::min(length, static_cast<std::size_t>(n));
  };
  if (count == 0) return {0, length};
  const std::size_t begin = bound(args[0]);
  if (count == 1) return {begin, std::min(length, begin + 1)};
  return {begin, bound(args[1])};
}

bool isHtml(const ClipHost& field) {
  auto html = field.textFieldProperty(u"html");
  return html && html->isBoolean() && html->asBoolean();
}

// htmlText: the markup of the formatted text in an HTML field, the plain
// text in any other.
void installHtmlText(Vm& vm, Object* textProto) {
  defineAccessor(
      vm, textProto, u"htmlText",
      [](Vm&, Object* self, std::vector<Value>&) {
        ClipHost* field = textFieldOf(self);
        if (!field) return Value();
        if (!isHtml(*field)) return Value(field->text());
        TextFieldFormats& formats = field->textFormats();
        return Value(writeHtml({field->text(), formats.perCharacter()}, formats.newFormat()));
      },
      [](Vm& vm, Object* self, std::vector<Value>& args) {
        ClipHost* field = textFieldOf(self);
        if (!field) return Value();
        std::u16string markup = vm.toString(arg(args, 0));
        TextFieldFormats& formats = field->textFormats();
        if (!isHtml(*field)) {
          field->setText(markup);
          formats.reset(field->text().size());
          return Value();
        }
        FormattedText parsed =
            parseHtml(markup, formats.newFormat(), {isMultiline(*field), field->swfVersion()});
        field->setText(parsed.text);
        formats.assign(parsed.text, std::move(parsed.formats));
        formats.fit(field->text().size());
        return Value();
      });
}

void installFormatMethods(Vm& vm, Object* textProto) {
  installHtmlText(vm, textProto);
  defineMethod(vm, textProto, u"getTextFormat", [](Vm& vm, Object* self, std::vector<Value>& args) {
    ClipHost* field = textFieldOf(self);
    if (!field) return Value();
    TextFieldFormats& formats = field->textFormats();
    Range range = rangeOf(vm, args, std::min<std::size_t>(args.size(), 2), field->text().size());
    return newTextFormatObject(vm, formats.formatOf(range.begin, range.end));
  });
  defineMethod(vm, textProto, u"setTextFormat", [](Vm& vm, Object* self, std::vector<Value>& args) {
    ClipHost* field = textFieldOf(self);
    if (!field || args.empty()) return Value();
    // The format is the last argument, after the range.
    const std::size_t count = std::min<std::size_t>(args.size() - 1, 2);
    const TextFormatValues* format = textFormatValuesOf(args[count]);
    if (!format) return Value();
    Range range = rangeOf(vm, args, count, field->text().size());
    field->textFormats().applyTo(field->text(), range.begin, range.end, *format);
    return Value();
  });
  defineMethod(vm, textProto, u"getNewTextFormat", [](Vm& vm, Object* self, std::vector<Value>&) {
    ClipHost* field = textFieldOf(self);
    return field ? newTextFormatObject(vm, field->textFormats().newFormat()) : Value();
  });
  defineMethod(vm, textProto, u"setNewTextFormat", [](Vm&, Object* self, std::vector<Value>& args) {
    ClipHost* field = textFieldOf(self);
    const TextFormatValues* format = textFormatValuesOf(arg(args, 0));
    if (field && format) field->textFormats().applyToNew(*format);
    return Value();
  });
}

}  // namespace

void installTextFieldProperties(Vm& vm, Object* textProto) {
  for (const TextFieldProperty& property : textFieldProperties()) {
    std::u16string name = property.name;
    Value fallback = property.fallback;
    Kind kind = property.kind;
    defineAccessor(
        vm, textProto, name,
        [name, fallback](Vm&, Object* self, std::vector<Value>&) {
          ClipHost* field = textFieldOf(self);
          if (!field) return Value();
          return field->textFieldProperty(name).value_or(fallback);
        },
        [name, fallback, kind](Vm& vm, Object* self, std::vector<Value>& args) {
          if (ClipHost* field = textFieldOf(self)) {
            Value current = field->textFieldProperty(name).value_or(fallback);
            if (auto stored = normalise(vm, kind, arg(args, 0), current)) {
              field->setTextFieldProperty(name, *stored);
              if (name == u"textColor") colourAllText(*field, *stored);
            }
          }
          return Value();
        });
  }
  defineAccessor(vm, textProto, u"length", [](Vm&, Object* self, std::vector<Value>&) {
    ClipHost* field = textFieldOf(self);
    return field ? Value(static_cast<double>(field->text().size())) : Value();
  });
  installFormatMethods(vm, textProto);
  defineMethod(vm, textProto, u"removeTextField", [](Vm&, Object* self, std::vector<Value>&) {
    if (ClipHost* field = textFieldOf(self)) field->removeClip();
    return Value();
  });
}

}  // namespace avm1
