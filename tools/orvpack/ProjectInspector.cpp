/*
 * Turns a project model into one ordered JSON value. describeProject builds the nested lists of
 * files, modules and forms first and then sets them into the outer object, while small helpers
 * turn single stored values into words, colours or digests. A helper that finds no readable form
 * falls back to the raw number, null or a short problem note, so one odd record does not stop the
 * rest from being described. The helpers share no state; the option to show secrets is passed down
 * to those that need it.
 */
#include "tools/orvpack/ProjectInspector.h"

#include <cstdio>

#include "project/Sha384.h"
#include "tools/orvpack/ManifestReader.h"
#include "tools/orvpack/ManifestWords.h"
#include "util/text/Utf8.h"

namespace orv::pack {

using json = nlohmann::ordered_json;

namespace {

std::string utf8(const std::u16string& text) { return text::utf16ToUtf8(text); }

// Looks the value up in the table of manifest words. A value without a word stays a number, so the
// reader sees what the record holds instead of a made-up name.
json word(WordTable table, std::int32_t value) {
  const char* name = wordOfValue(table, value);
  return name ? json(name) : json(value);
}

// Writes a colour as "#" and six upper-case hex digits. A value outside 0 to 0xFFFFFF is no plain
// colour and is passed through as a number: -1 is printed as -1.
json colour(std::int32_t windowsColour) {
  if (windowsColour < 0 || windowsColour > 0xFFFFFF) return windowsColour;
  // Exactly "#", six digits and the closing zero; the range check above keeps the text from
  // growing longer.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgbFromWindowsColour(windowsColour)));
  return text;
}

// Writes two lower-case digits a byte, high half first, so 0x0A becomes "0a" and the 48 bytes of a
// SHA-384 digest become 96 characters.
std::string hex(const Sha384Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

json content(const Bytes& plain) {
  // A braced list whose entries are all pairs starting with a string becomes a JSON object, not an
  // array. The larger descriptions below are built on the same rule, and ordered_json keeps the
  // keys in the order written.
  json description = {{"size", plain.size()}};
  const std::optional<Sha384Digest> digest = sha384(plain.data(), plain.size());
  // A digest that could not be computed is shown as null, and the size is still reported.
  description["sha384"] = digest ? json(hex(*digest)) : json(nullptr);
  return description;
}

// Describes the content after unpacking it as the given kind. Content that is not present gives
// null, while content that fails to unpack gives its stored size and a problem note, so the two
// cases can be told apart.
json compressedContent(const CompressedContent& stored, ContentKind kind) {
  if (!stored.present()) return nullptr;
  const std::optional<Bytes> plain = stored.plain(kind);
  if (!plain) return {{"storedSize", stored.stored.size()}, {"problem", "does not decompress"}};
  return content(*plain);
}

json movie(const std::optional<Bytes>& plain) {
  if (!plain || plain->empty()) return nullptr;
  json description = content(*plain);
  // Byte 3 of an SWF file, right after the three signature bytes, holds the version. Shorter
  // contents get their size and digest without this key.
  if (plain->size() > 3) description["swfVersion"] = (*plain)[3];
  return description;
}

// The shape of the result depends on the flag: an array of names when secrets are hidden, an
// object from name to value when they are shown. The protected text is fetched in the second case
// alone.
json variables(const std::map<std::u16string, ProtectedString>& values, bool showSecrets) {
  if (!showSecrets) {
    json names = json::array();
    for (const auto& [name, value] : values) names.push_back(utf8(name));
    return names;
  }
  json shown = json::object();
  for (const auto& [name, value] : values) shown[utf8(name)] = utf8(value.text());
  return shown;
}

// Turns 0 and 1 into false and true. Any other number is kept, so a stored 2 is shown as 2 and not
// mistaken for true.
json flag(std::int32_t value) { return value == 0 || value == 1 ? json(value == 1) : json(value); }

json describeForm(const FormDefinition& form) {
  json scale = "noscale";
  // The aspect ratio setting counts only when the form scales to its window; without scaling the
  // word stays "noscale" whatever keepAspectRatio says.
  if (form.scaleToWindow) scale = form.keepAspectRatio ? "showall" : "exactfit";
  return {
      {"name", utf8(form.name)},
      {"recordVersion", form.recordVersion},
      {"movie", movie(form.movieBytes())},
      {"previewMovie", movie(form.previewMovieBytes())},
      {"type", word(words::kFormTypes, form.formType)},
      {"shape", compressedContent(form.storedShapeBitmap, ContentKind::Movie)},
      {"title", utf8(form.title)},
      {"position",
       {{"centred", form.centred}, {"x", form.x}, {"y", form.y}, {"unit", word(words::kUnits, form.positionUnit)}}},
      {"size", {{"width", form.width}, {"height", form.height}, {"unit", word(words::kUnits, form.sizeUnit)}}},
      {"window",
       {{"style", word(words::kWindowStyles, form.windowStyle)},
        {"caption", !form.noCaption},
        {"minimizeBox", form.minimizeBox},
        {"maximizeBox", form.maximizeBox},
        {"systemMenu", form.systemMenu},
        {"visible", form.visible},
        {"topmost", form.topmost},
        {"state", word(words::kStartStates, form.initialState)}}},
      {"scale", scale},
      {"background", colour(form.backgroundColour)},
      {"alpha", form.alpha},
      {"fade", {{"in", flag(form.fadeIn)}, {"out", flag(form.fadeOut)}, {"interval", form.fadeInterval}}},
      {"keys", {{"escape", form.escapeKey}, {"altF4", form.altF4}}},
      {"mouse",
       {{"left", word(words::kButtonModes, form.leftButtonMode)},
        {"middle", word(words::kButtonModes, form.middleButtonMode)},
        {"right", word(words::kButtonModes, form.rightButtonMode)}}},
      {"player",
       {{"fixedSize", form.fixedPlayerSize},
        {"width", form.fixedPlayerWidth},
        {"height", form.fixedPlayerHeight},
        {"surround", colour(form.surroundColour)}}},
  };
}

}  // namespace

json describeProject(const ProjectSettings& project, const InspectOptions& options) {
  // The "value" key is added only when secrets are asked for; otherwise the output tells just
  // whether a password is required.
  json password = {{"required", project.passwordProtected}};
  if (options.showSecrets) password["value"] = utf8(project.password);

  // Starting from an explicit object or array makes an empty collection print as {} or [] instead
  // of null. Files are keyed by name, while modules and forms are arrays because their order in
  // the project is kept.
  json files = json::object();
  for (const auto& [name, file] : project.embeddedFiles) files[utf8(name)] = content(file.plainContents());
  json modules = json::array();
  for (const EmbeddedFile& module : project.runtimeModules) modules.push_back(content(module.plainContents()));
  json forms = json::array();
  for (const FormDefinition& form : project.forms) forms.push_back(describeForm(form));

  return {
      {"formatVersion", project.formatVersion},
      {"type", word(words::kProjectTypes, project.projectType)},
      {"title", utf8(project.title)},
      {"showInTaskbar", project.showInTaskbar},
      {"tray", {{"show", project.showTrayIcon}, {"icon", compressedContent(project.storedTrayIcon, ContentKind::Icon)}}},
      {"splash",
       {{"show", project.showSplash},
        {"image", compressedContent(project.storedSplashImage, ContentKind::Splash)},
        {"width", project.splashWidth},
        {"height", project.splashHeight},
        {"duration", project.splashDuration}}},
      {"password", password},
      {"secureVariables", variables(project.secureVariables, options.showSecrets)},
      {"globalVariables", variables(project.globalVariables, options.showSecrets)},
      {"files", files},
      {"runtimeModules", modules},
      {"forms", forms},
  };
}

}  // namespace orv::pack
