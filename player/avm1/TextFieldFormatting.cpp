// Text fields' formatted text: the formats behind the text, the markup
// that reads and writes them, and the TextFormat methods.
#include <algorithm>

#include "player/avm1/Builtins.h"
#include "player/avm1/HtmlText.h"
#include "player/avm1/TextFieldScripting.h"
#include "player/avm1/TextFormatObject.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

// A property that is absent or not a boolean counts as false, with no conversion of other values;
// isHtml follows the same rule.
bool isMultiline(const ClipHost& field) {
  auto multiline = field.textFieldProperty(u"multiline");
  return multiline && multiline->isBoolean() && multiline->asBoolean();
}

// The character range the leading arguments of getTextFormat and
// setTextFormat name: none for all the text, one for a single character,
// two for [begin, end). A negative bound stands for the text's end.
struct Range {
  std::size_t begin, end;
};

// The caller guarantees that args holds at least count values. The negated test also catches NaN,
// so an argument that is no number stands for the end as well. In a text of 5, the bounds 1 and -1
// give [1, 5), and a single 5 gives the empty [5, 5). The result may have begin after end, which
// formatOf and applyTo treat as empty.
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

}  // namespace

// Script can call these methods on any object, so each accessor and method here starts with this
// check and does nothing, or answers undefined, on a null result.
ClipHost* textFieldOf(Object* self) {
  if (!self || self->kind() != ObjectKind::DisplayObject || !self->clip) return nullptr;
  return self->clip->type() == ClipType::TextField ? self->clip : nullptr;
}

// The formats are built on first use and fitted to the current text on every call, so changes of
// the text made elsewhere are caught up with here. A reference kept across a later setText is not
// adjusted until this is called again or the holder calls fit, reset or assign.
TextFieldFormats& ClipHost::textFormats() {
  if (!textFormats_) {
    textFormats_.emplace(initialTextFormat());
    if (auto html = initialHtml()) {
      HtmlReading reading{isMultiline(*this), swfVersion()};
      FormattedText parsed = parseHtml(*html, textFormats_->newFormat(), reading);
      // Formats from the initial markup are positions in the text it produced. If the field now
      // holds another text they would land on the wrong characters, so they are dropped and fit
      // fills in the initial format.
      if (parsed.text == text()) textFormats_->assign(parsed.text, std::move(parsed.formats));
    }
  }
  textFormats_->fit(text().size());
  return *textFormats_;
}

// The text colour is the colour of all the text and of text to come.
void colourAllText(ClipHost& field, const Value& color) {
  TextFormatValues format;
  format.color = static_cast<std::uint32_t>(color.asNumber());
  TextFieldFormats& formats = field.textFormats();
  // Both steps are needed: applyTo reaches only characters already there, which in an empty field
  // is none, and applyToNew covers the text to come. Only the colour is set in format, so other
  // properties stay.
  formats.applyTo(field.text(), 0, field.text().size(), format);
  formats.applyToNew(format);
}

// textColor reads the colour text to come gets, which setNewTextFormat
// changes too.
TextFieldAccessor textColorAccessor() {
  return {[](Vm&, Object* self, std::vector<Value>&) {
            ClipHost* field = textFieldOf(self);
            if (!field) return Value();
            const auto color = field->textFormats().newFormat().color;
            return Value(static_cast<double>(color.value_or(0)));
          },
          [](Vm& vm, Object* self, std::vector<Value>& args) {
            if (ClipHost* field = textFieldOf(self)) {
              // Going through a 32-bit integer and keeping the low 24 bits gives every input a
              // plain RGB value: -1 becomes 0xFFFFFF, and 0x1FF0000 becomes 0xFF0000.
              const Value color(
                  static_cast<double>(static_cast<std::uint32_t>(vm.toInt32(arg(args, 0))) & 0xFFFFFF));
              field->setTextFieldProperty(u"textColor", color);
              colourAllText(*field, color);
            }
            return Value();
          }};
}

TextFieldAccessor textAccessor() {
  return {[](Vm&, Object* self, std::vector<Value>&) {
            ClipHost* field = textFieldOf(self);
            return field ? Value(field->text()) : Value();
          },
          [](Vm& vm, Object* self, std::vector<Value>& args) {
            if (ClipHost* field = textFieldOf(self)) {
              // The text is set first because reset takes its length from the field. All earlier
              // character formats are lost, even if the new text equals the old.
              field->setText(vm.toString(arg(args, 0)));
              field->textFormats().reset(field->text().size());
            }
            return Value();
          }};
}

TextFieldAccessor htmlTextAccessor() {
  return {[](Vm& vm, Object* self, std::vector<Value>&) {
        ClipHost* field = textFieldOf(self);
        if (!field) return Value();
        // A field with a style sheet reports its markup even when not HTML.
        if (!isHtml(*field) && !vm.get(self, u"styleSheet").isObject()) return Value(field->text());
        TextFieldFormats& formats = field->textFormats();
        return Value(writeHtml({field->text(), formats.perCharacter()}));
      },
      [](Vm& vm, Object* self, std::vector<Value>& args) {
        ClipHost* field = textFieldOf(self);
        if (!field) return Value();
        std::u16string markup = vm.toString(arg(args, 0));
        TextFieldFormats& formats = field->textFormats();
        // When the field is not HTML the markup is ordinary text: its tags stay visible as
        // characters, all in the new-text format.
        if (!isHtml(*field)) {
          field->setText(markup);
          formats.reset(field->text().size());
          return Value();
        }
        auto condense = field->textFieldProperty(u"condenseWhite");
        const HtmlReading reading{isMultiline(*field), field->swfVersion(),
                                  condense && condense->isBoolean() && condense->asBoolean()};
        // Parsing starts from the new-text format, as for the initial markup, and must come before
        // setText, which needs the text without its tags.
        FormattedText parsed = parseHtml(markup, formats.newFormat(), reading);
        field->setText(parsed.text);
        formats.assign(parsed.text, std::move(parsed.formats));
        // The field's own text decides the final length, so the formats are matched to it in case
        // it differs from the parsed text.
        formats.fit(field->text().size());
        return Value();
      }};
}

void installTextFormatMethods(Vm& vm, Object* textProto) {
  defineMethod(vm, textProto, u"getTextFormat", [](Vm& vm, Object* self, std::vector<Value>& args) {
    ClipHost* field = textFieldOf(self);
    if (!field) return Value();
    TextFieldFormats& formats = field->textFormats();
    // Arguments after the second are ignored, and no arguments means the whole text.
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
    // Existing characters keep their formats, and properties unset in the given format keep their
    // former value for new text. Characters that fit adds to a non-empty field still copy the last
    // character instead.
    if (field && format) field->textFormats().applyToNew(*format);
    return Value();
  });
}


}  // namespace avm1
