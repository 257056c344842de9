#include "player/swf/Codec.h"
#include "player/swf/FormatError.h"

namespace orv::swf::codec {
namespace {

// Records end with a zero flag byte.
std::vector<ButtonRecord> readButtonRecords(BitReader& reader, uint8_t buttonVersion) {
  std::vector<ButtonRecord> records;
  for (;;) {
    uint8_t flags = reader.u8();
    if (flags == 0) break;
    ButtonRecord record;
    record.hitTest = flags & 0x08;
    record.down = flags & 0x04;
    record.over = flags & 0x02;
    record.up = flags & 0x01;
    record.characterId = reader.u16();
    record.depth = reader.u16();
    record.matrix = reader.matrix();
    if (buttonVersion >= 2) {
      record.colorTransform = reader.colorTransform(true);
      if (flags & 0x10) record.filters = readFilters(reader);
      if (flags & 0x20) record.blendMode = reader.u8();
    }
    records.push_back(std::move(record));
  }
  return records;
}

void writeButtonRecords(BitWriter& writer, const DefineButton& button) {
  bool v2 = button.version >= 2;
  for (const ButtonRecord& record : button.records) {
    writer.u8((v2 && record.blendMode ? 0x20 : 0) | (v2 && record.filters ? 0x10 : 0) |
              (record.hitTest ? 0x08 : 0) | (record.down ? 0x04 : 0) | (record.over ? 0x02 : 0) |
              (record.up ? 0x01 : 0));
    writer.u16(record.characterId);
    writer.u16(record.depth);
    writer.matrix(record.matrix);
    if (v2) {
      writer.colorTransform(record.colorTransform, true);
      if (record.filters) writeFilters(writer, *record.filters);
      if (record.blendMode) writer.u8(*record.blendMode);
    }
  }
  writer.u8(0);
}

ButtonAction readButtonCondition(BitReader& reader) {
  ButtonAction action;
  uint8_t low = reader.u8();
  uint8_t high = reader.u8();
  action.conditions = static_cast<uint16_t>(low | ((high & 0x01) << 8));
  action.keyCode = high >> 1;
  return action;
}

}  // namespace

DefineButton readDefineButton(BitReader& reader, uint8_t buttonVersion) {
  DefineButton button;
  button.version = buttonVersion;
  button.id = reader.u16();
  if (buttonVersion == 1) {
    button.records = readButtonRecords(reader, 1);
    ButtonAction action;
    action.actions = copyBytes(reader.rest());
    button.actions.push_back(std::move(action));
    return button;
  }
  button.trackAsMenu = reader.u8() & 0x01;
  size_t actionOffsetPosition = reader.position();
  uint16_t actionOffset = reader.u16();
  button.records = readButtonRecords(reader, 2);
  if (actionOffset == 0) return button;
  BitReader actions = reader.slice(actionOffsetPosition + actionOffset, reader.position() + reader.remaining());
  for (;;) {
    uint16_t size = actions.u16();
    ButtonAction action = readButtonCondition(actions);
    if (size == 0) {
      action.actions = copyBytes(actions.rest());
      button.actions.push_back(std::move(action));
      break;
    }
    if (size < 4) throw FormatError("a button action of " + std::to_string(size) + " bytes");
    size_t bodySize = size - 4;
    action.actions = copyBytes(actions.bytes(bodySize));
    button.actions.push_back(std::move(action));
    if (actions.atEnd()) break;
  }
  return button;
}

void writeDefineButton(BitWriter& writer, const DefineButton& button) {
  writer.u16(button.id);
  if (button.version == 1) {
    writeButtonRecords(writer, button);
    if (!button.actions.empty()) writer.bytes(button.actions.front().actions);
    return;
  }
  writer.u8(button.trackAsMenu ? 1 : 0);
  BitWriter records;
  writeButtonRecords(records, button);
  std::vector<uint8_t>& recordBytes = records.data();
  writer.u16(button.actions.empty() ? 0 : static_cast<uint32_t>(2 + recordBytes.size()));
  writer.bytes(recordBytes);
  for (size_t i = 0; i < button.actions.size(); ++i) {
    const ButtonAction& action = button.actions[i];
    bool last = i + 1 == button.actions.size();
    writer.u16(last ? 0 : static_cast<uint32_t>(4 + action.actions.size()));
    writer.u8(action.conditions & 0xFF);
    writer.u8(((action.keyCode & 0x7F) << 1) | ((action.conditions >> 8) & 0x01));
    writer.bytes(action.actions);
  }
}

}  // namespace orv::swf::codec
