#include "tools/orvplay/Options.h"

#include <cstdlib>

namespace orv::orvplay {

const char* const kUsage =
    "usage: orvplay movie.swf [--frames N] [--png out.png | --png-every DIR]\n"
    "               [--size WxH] [--scale showall|exactfit|noscale] [--quality low|high]\n"
    "               [--font FILE.ttf]\n";

namespace {

bool parseCount(const std::string& text, int& out) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::atoi(text.c_str());
  return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parseCount(text.substr(0, x), width) && parseCount(text.substr(x + 1), height) &&
         width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--frames") {
      if (!value(text) || !parseCount(text, options.frames))
        return {std::nullopt, "--frames needs a number of frames"};
    } else if (arg == "--png") {
      if (!value(options.png)) return {std::nullopt, "--png needs a file name"};
    } else if (arg == "--png-every") {
      if (!value(options.pngEvery)) return {std::nullopt, "--png-every needs a folder"};
    } else if (arg == "--size") {
      if (!value(text) || !parseSize(text, options.width, options.height))
        return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels"};
    } else if (arg == "--scale") {
      if (!value(text)) return {std::nullopt, "--scale needs showall, exactfit or noscale"};
      auto mode = render::parseScaleMode(text);
      if (!mode) return {std::nullopt, "unknown scale mode: " + text};
      options.scale = *mode;
    } else if (arg == "--quality") {
      if (!value(text) || (text != "low" && text != "high"))
        return {std::nullopt, "--quality needs low or high"};
      options.highQuality = text == "high";
    } else if (arg == "--font") {
      if (!value(options.font)) return {std::nullopt, "--font needs a font file"};
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return {std::nullopt, "unknown option: " + arg};
    } else if (options.movie.empty()) {
      options.movie = arg;
    } else {
      return {std::nullopt, "more than one movie given"};
    }
  }
  if (options.movie.empty()) return {std::nullopt, "no movie given"};
  if (!options.png.empty() && !options.pngEvery.empty())
    return {std::nullopt, "--png and --png-every exclude each other"};
  return {std::move(options), {}};
}

}  // namespace orv::orvplay
