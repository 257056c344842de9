#pragma once

#include <functional>
#include <string>
#include <vector>

#include "player/display/DisplayObject.h"
#include "player/text/TextLayout.h"

namespace orv::display {

// A dynamic or input text field (DefineEditText, or one a script creates),
// drawn with the player's device font inside its box with a two-pixel gutter.
class EditText : public DisplayObject {
 public:
  EditText(DisplayContext& context, std::shared_ptr<const MovieDefinition> movie, uint16_t id,
           const swf::DefineEditText& record);
  // A script's field: position and size in pixels.
  EditText(DisplayContext& context, std::shared_ptr<const MovieDefinition> movie, double x,
           double y, double width, double height);

  const std::u16string& text() const { return text_; }
  void setText(std::u16string text) { text_ = std::move(text); }
  // HTML text: the tags this field understands become line breaks, the
  // rest is dropped, entities are decoded.
  void setHtmlText(std::u16string_view html);
  bool html() const { return html_; }
  void setHtml(bool on) { html_ = on; }
  const std::u16string& variableName() const { return variable_; }
  void setVariableName(std::u16string name) { variable_ = std::move(name); }

  // The movie's definition of the field; nullptr for one a script made.
  const swf::DefineEditText* record() const { return record_; }

  // Box in twips, in the field's own space.
  const Bounds& box() const { return box_; }
  void setBox(const Bounds& box) { box_ = box; }
  double fontHeight() const { return fontHeight_; }  // twips
  void setFontHeight(double twips) { fontHeight_ = twips; }
  render::Rgba textColor() const { return color_; }
  void setTextColor(render::Rgba color) { color_ = color; }
  text::TextAlign align() const { return align_; }
  void setAlign(text::TextAlign align) { align_ = align; }
  bool border() const { return border_; }
  void setBorder(bool on) { border_ = on; }
  bool background() const { return background_; }
  void setBackground(bool on) { background_ = on; }
  render::Rgba borderColor() const { return borderColor_; }
  void setBorderColor(render::Rgba c) { borderColor_ = c; }
  render::Rgba backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(render::Rgba c) { backgroundColor_ = c; }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on) { wordWrap_ = on; }
  bool multiline() const { return multiline_; }
  void setMultiline(bool on) { multiline_ = on; }
  bool password() const { return password_; }
  void setPassword(bool on) { password_ = on; }
  bool input() const { return input_; }
  void setInput(bool on) { input_ = on; }
  bool selectable() const { return selectable_; }
  void setSelectable(bool on) { selectable_ = on; }
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool on) { autoSize_ = on; }

  // The colour of each character, for a field whose text a script has
  // formatted; characters it does not cover take the field's colour.
  using CharacterColors = std::function<std::vector<render::Rgba>()>;
  void setCharacterColors(CharacterColors source) { characterColors_ = std::move(source); }

  // The laid-out text's size in twips (textWidth and textHeight).
  double textWidth() const;
  double textHeight() const;
  // Lines of the laid-out text, and how many of them the box shows whole
  // (at least one).
  int lineCount() const;
  int visibleLineCount() const;

  Bounds localBounds() const override { return box_; }
  bool hitTestLocal(double x, double y) const override { return box_.contains(x, y); }

 protected:
  void draw(RenderContext& context, const render::Matrix& toDevice,
            const render::ColorTransform& transform) const override;

 private:
  std::u16string shownText() const;
  text::TextFormat format() const;
  text::TextBlock layout(const text::DeviceFont& font) const;

  std::u16string text_;
  std::u16string variable_;
  const swf::DefineEditText* record_ = nullptr;
  CharacterColors characterColors_;
  Bounds box_;
  double fontHeight_ = 240;  // 12 pixels
  render::Rgba color_{0, 0, 0, 255};
  text::TextAlign align_ = text::TextAlign::Left;
  render::Rgba borderColor_{0, 0, 0, 255};
  render::Rgba backgroundColor_{255, 255, 255, 255};
  bool html_ = false;
  bool border_ = false;
  bool background_ = false;
  bool wordWrap_ = false;
  bool multiline_ = false;
  bool password_ = false;
  bool input_ = false;
  bool selectable_ = true;
  bool autoSize_ = false;
};

// The text an HTML string shows in a multiline field: <br> and the end of a
// paragraph break the line, other tags go, and entities are decoded.
std::u16string plainTextOfHtml(std::u16string_view html);

}  // namespace orv::display
