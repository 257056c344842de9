#pragma once
// What the script engine needs from the player around it: trace output, the
// clocks, fscommand, the ExternalInterface channel to the host, files for
// LoadVars and XML, and the folder shared objects are kept in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace avm1 {

class VmHost {
 public:
  virtual ~VmHost() = default;

  // One trace() call's text.
  virtual void trace(std::u16string_view text) = 0;
  // A diagnostics line (runaway script, uncaught throw...).
  virtual void diagnostic(std::string_view line) = 0;
  virtual void fscommand(std::u16string_view command, std::u16string_view args) {
    (void)command;
    (void)args;
  }
  virtual void getURL(std::u16string_view url, std::u16string_view target) {
    (void)url;
    (void)target;
  }

  // The bytes a URL names, by the rules loadMovie uses (relative URLs
  // against the movie's); false when nothing can be read there.
  virtual bool fetchUrl(std::u16string_view url, std::vector<std::uint8_t>& bytes) {
    (void)url;
    (void)bytes;
    return false;
  }
  // The folder shared objects are kept in; empty when the host keeps none
  // (then flush() fails and nothing is written).
  virtual std::u16string sharedObjectFolder() { return {}; }
  // The URL every movie's shared objects are placed by, for hosts whose
  // movies sit somewhere that changes between runs; empty: each movie's own.
  virtual std::u16string sharedObjectMovieUrl() { return {}; }

  // Milliseconds since the player started (getTimer, intervals).
  virtual double timerMs() = 0;
  // Wall-clock time in milliseconds since 1970 (UTC), for Date.
  virtual double nowMs() = 0;
  // Local time minus UTC in minutes, for Date.
  virtual int timezoneOffsetMinutes() { return 0; }

  // ExternalInterface: whether a host listens, and one request XML answered
  // synchronously with the reply XML (empty for no reply). The host may call
  // back into the engine before it returns.
  virtual bool externalInterfaceAvailable() { return false; }
  virtual std::u16string externalCall(std::u16string_view requestXml) {
    (void)requestXml;
    return {};
  }
};

}  // namespace avm1
