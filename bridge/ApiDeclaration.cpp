#include "bridge/ApiDeclaration.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "bridge/TextHelpers.h"
#include "util/system/SystemHelper.h"
#include "util/text/Number.h"

namespace orv::bridge {
namespace {

// Markup of the declaration.
constexpr std::u16string_view kFieldEnd = u"<{v}>";
constexpr std::u16string_view kPropertyEnd = u"<{!v!}>";
constexpr std::u16string_view kHeaderEnd = u"<{!!v!!}>";
constexpr std::u16string_view kClassEnd = u"<{!v!!}>";

constexpr std::u16string_view kExtensionPrefix = u"orv.Extensions";
// The extension's own name starts after "orv.Extensions.".
constexpr std::size_t kExtensionNameStart = 15;

// Where a property's fourth field comes from.
enum class Fill : std::uint8_t {
  kConstant,          // the value as written in the table
  kNoDefault,         // the entry has three fields only
  kExecutableFolder,  // the executable's folder with its trailing backslash
  kExecutableName,    // the executable's file name
  kScreenWidth,
  kScreenHeight,
  kTempFolder,     // the temporary-files folder as the system reports it
  kSpecialFolder,  // a shell folder plus one backslash
};

struct Property {
  std::u16string_view name;
  std::u16string_view type;
  std::u16string_view access;
  std::u16string_view value;
  Fill fill = Fill::kConstant;
  int folderId = 0;
};

struct DeclaredClass {
  std::u16string_view name;
  bool hasHeader;
  std::span<const Property> properties;
};

constexpr Property p(std::u16string_view name, std::u16string_view type, std::u16string_view access,
                     std::u16string_view value) {
  return {name, type, access, value};
}
constexpr Property noDefault(std::u16string_view name, std::u16string_view type,
                             std::u16string_view access) {
  return {name, type, access, {}, Fill::kNoDefault};
}
constexpr Property computed(std::u16string_view name, Fill fill) {
  return {name, u"string", u"ppsv", {}, fill};
}
constexpr Property shellFolder(std::u16string_view name, int folderId) {
  return {name, u"string", u"ppsv", {}, Fill::kSpecialFolder, folderId};
}

constexpr std::u16string_view kSpace = u" ";

// The fixed classes, in the order the movie-side library expects them.
constexpr Property kGlobalVariables[] = {p(u"", u"string", u"ppsv", u"")};

constexpr Property kBrowser[] = {
    p(u"id", u"integer", u"set", u"-1"),           p(u"width", u"integer", u"getset", u"300"),
    p(u"height", u"integer", u"getset", u"200"),   p(u"x", u"integer", u"getset", u"0"),
    p(u"y", u"integer", u"getset", u"0"),          p(u"url", u"string", u"getset", u"0"),
    p(u"visible", u"boolean", u"getset", u"true"), p(u"source", u"string", u"getset", u"0"),
    p(u"title", u"string", u"get", u"0"),          p(u"isBusy", u"boolean", u"get", u"false"),
    p(u"favorites", u"array", u"get", u"[]"),      p(u"userAgent", u"string", u"set", u"0"),
};

constexpr Property kActiveX[] = {
    p(u"id", u"integer", u"set", u"-1"),         p(u"width", u"integer", u"getset", u"300"),
    p(u"height", u"integer", u"getset", u"200"), p(u"x", u"integer", u"getset", u"0"),
    p(u"y", u"integer", u"getset", u"0"),        p(u"visible", u"boolean", u"getset", u"true"),
};

constexpr Property kMediaPlayer6[] = {
    p(u"id", u"integer", u"set", u"-1"),
    p(u"width", u"integer", u"getset", u"300"),
    p(u"height", u"integer", u"getset", u"200"),
    p(u"x", u"integer", u"getset", u"0"),
    p(u"y", u"integer", u"getset", u"0"),
    p(u"visible", u"boolean", u"getset", u"true"),
    p(u"duration", u"string", u"getset", u"0"),
    p(u"position", u"string", u"getset", u"0"),
    p(u"balance", u"string", u"getset", u"0"),
    p(u"volume", u"string", u"getset", u"0"),
    p(u"isInstalled", u"boolean", u"getset", u"true"),
    p(u"canSeek", u"boolean", u"getset", u"false"),
    p(u"canScan", u"boolean", u"getset", u"false"),
};

constexpr Property kMediaPlayer[] = {
    p(u"id", u"integer", u"set", u"-1"),
    p(u"width", u"integer", u"getset", u"300"),
    p(u"height", u"integer", u"getset", u"200"),
    p(u"x", u"integer", u"getset", u"0"),
    p(u"y", u"integer", u"getset", u"0"),
    p(u"visible", u"boolean", u"getset", u"0"),
    p(u"duration", u"string", u"getset", u"0"),
    p(u"position", u"string", u"getset", u"0"),
    p(u"currentMarker", u"string", u"getset", u"0"),
    p(u"volume", u"string", u"getset", u"0"),
    p(u"balance", u"string", u"getset", u"0"),
    p(u"markerCount", u"string", u"getset", u"0"),
    p(u"source", u"string", u"getset", u"0"),
    p(u"mediaName", u"string", u"getset", u"0"),
    p(u"mediaWidth", u"string", u"getset", u"0"),
    p(u"mediaHeight", u"string", u"getset", u"0"),
    p(u"isInstalled", u"boolean", u"getset", u"0"),
    p(u"canSeek", u"boolean", u"getset", u"false"),
    p(u"canScan", u"boolean", u"getset", u"false"),
};

// QuickTime and RealMedia declare the same properties.
constexpr Property kTimedMedia[] = {
    p(u"id", u"integer", u"set", u"-1"),
    p(u"width", u"integer", u"getset", u"300"),
    p(u"height", u"integer", u"getset", u"200"),
    p(u"x", u"integer", u"getset", u"0"),
    p(u"y", u"integer", u"getset", u"0"),
    p(u"visible", u"boolean", u"getset", u"0"),
    p(u"duration", u"string", u"getset", u"0"),
    p(u"position", u"string", u"getset", u"0"),
    p(u"isInstalled", u"boolean", u"getset", u"0"),
};

constexpr Property kShockwave[] = {
    p(u"id", u"integer", u"set", u"-1"),         p(u"width", u"integer", u"getset", u"300"),
    p(u"height", u"integer", u"getset", u"200"), p(u"x", u"integer", u"getset", u"0"),
    p(u"y", u"integer", u"getset", u"0"),        p(u"visible", u"boolean", u"getset", u"0"),
    p(u"bgcolor", u"string", u"getset", u"0"),   p(u"currentFrame", u"string", u"getset", u"0"),
};

// PDF7 and PDF declare the same properties.
constexpr Property kDocument[] = {
    p(u"id", u"integer", u"set", u"-1"),          p(u"width", u"integer", u"getset", u"300"),
    p(u"height", u"integer", u"getset", u"200"),  p(u"x", u"integer", u"getset", u"0"),
    p(u"y", u"integer", u"getset", u"0"),         p(u"visible", u"boolean", u"getset", u"0"),
    p(u"scrollbars", u"string", u"getset", u"0"), p(u"toolbar", u"string", u"getset", u"0"),
};

constexpr Property kApplication[] = {
    p(u"title", u"string", u"getset", kSpace),
    p(u"isMinimized", u"boolean", u"get", kSpace),
    computed(u"path", Fill::kExecutableFolder),
    computed(u"pathUnicode", Fill::kExecutableFolder),
    computed(u"filename", Fill::kExecutableName),
    computed(u"filenameUnicode", Fill::kExecutableName),
};

constexpr Property kSystem[] = {
    p(u"localTime", u"string", u"getset", kSpace),
    p(u"CPUSpeed", u"string", u"getset", kSpace),
    p(u"RAMSize", u"string", u"getset", kSpace),
    p(u"computerOwner", u"string", u"get", kSpace),
    p(u"computerCompany", u"string", u"get", kSpace),
    p(u"computerName", u"string", u"get", kSpace),
    p(u"isAdmin", u"boolean", u"get", kSpace),
    p(u"servicePack", u"string", u"get", kSpace),
    p(u"language", u"string", u"get", kSpace),
    p(u"winVerString", u"string", u"get", kSpace),
    p(u"winVerStringDetail", u"string", u"get", kSpace),
    p(u"CDDrive", u"string", u"get", kSpace),
    computed(u"screenWidth", Fill::kScreenWidth),
    computed(u"screenHeight", Fill::kScreenHeight),
    p(u"isUsingEI", u"string", u"ppsv", u"true"),
};

constexpr Property kSystemPaths[] = {
    shellFolder(u"programs", folder::kPrograms),
    shellFolder(u"programFiles", folder::kProgramFiles),
    shellFolder(u"windows", folder::kWindows),
    shellFolder(u"system", folder::kSystem),
    computed(u"temp", Fill::kTempFolder),
    shellFolder(u"desktop", folder::kDesktop),
    shellFolder(u"personal", folder::kPersonal),
    shellFolder(u"favorites", folder::kFavorites),
    shellFolder(u"startup", folder::kStartup),
    shellFolder(u"recent", folder::kRecent),
    shellFolder(u"fonts", folder::kFonts),
    shellFolder(u"history", folder::kHistory),
    shellFolder(u"cookies", folder::kCookies),
    shellFolder(u"network", folder::kNetHood),
    shellFolder(u"startMenu", folder::kStartMenu),
    shellFolder(u"appData", folder::kAppData),
    shellFolder(u"commonAdminTools", folder::kCommonAdminTools),
    shellFolder(u"commonAppData", folder::kCommonAppData),
    shellFolder(u"commonPrograms", folder::kCommonPrograms),
    shellFolder(u"commonStartMenu", folder::kCommonStartMenu),
    shellFolder(u"commonStartup", folder::kCommonStartup),
    shellFolder(u"allUsersAppData", folder::kCommonAppData),
    shellFolder(u"allUsersPrograms", folder::kCommonPrograms),
    shellFolder(u"allUsersStartMenu", folder::kCommonStartMenu),
    shellFolder(u"allUsersStartup", folder::kCommonStartup),
};

constexpr Property kBrowseFile[] = {
    p(u"defaultDirectory", u"string", u"getset", kSpace),
    p(u"title", u"string", u"getset", kSpace),
    p(u"filterList", u"string", u"getset", kSpace),
    p(u"defaultExtension", u"string", u"getset", kSpace),
    p(u"buttonText", u"string", u"getset", kSpace),
    p(u"filterText", u"string", u"getset", kSpace),
    p(u"defaultFilename", u"string", u"getset", kSpace),
    p(u"allowMultiple", u"boolean", u"getset", kSpace),
};

constexpr Property kBrowseFileUnicode[] = {
    p(u"defaultDirectory", u"string", u"getset", kSpace),
    p(u"title", u"string", u"getset", kSpace),
    p(u"filterList", u"string", u"getset", kSpace),
    p(u"defaultExtension", u"string", u"getset", kSpace),
    p(u"defaultFilename", u"string", u"getset", kSpace),
    p(u"allowMultiple", u"boolean", u"getset", kSpace),
};

constexpr Property kMenuTray[] = {
    p(u"iconHint", u"string", u"set", kSpace),
    p(u"menuType", u"string", u"set", kSpace),
};

constexpr Property kMenuType[] = {p(u"menuType", u"string", u"set", kSpace)};

constexpr Property kNetwork[] = {
    p(u"IPAddress", u"string", u"getset", kSpace),
    p(u"isPresent", u"string", u"ppsv", u"true"),
};

constexpr Property kFtp[] = {
    p(u"id", u"integer", u"set", u"-1"),
    p(u"initialDir", u"string", u"getset", kSpace),
    p(u"currentDir", u"string", u"getset", kSpace),
    p(u"isConnected", u"boolean", u"getset", kSpace),
    p(u"account", u"string", u"getset", kSpace),
    p(u"async", u"boolean", u"getset", kSpace),
    p(u"error", u"string", u"getset", kSpace),
    p(u"success", u"boolean", u"getset", kSpace),
    p(u"loggerData", u"string", u"getset", kSpace),
    p(u"logger", u"string", u"set", kSpace),
    p(u"isBusy", u"boolean", u"getset", kSpace),
    p(u"lastReply", u"string", u"getset", kSpace),
    p(u"noop", u"string", u"getset", kSpace),
    p(u"passive", u"string", u"getset", kSpace),
    p(u"serverType", u"string", u"getset", kSpace),
    p(u"supportsResume", u"boolean", u"getset", kSpace),
    p(u"timeout", u"string", u"getset", kSpace),
    p(u"transferMode", u"string", u"getset", kSpace),
    p(u"transferTime", u"string", u"getset", kSpace),
    p(u"bytesTransferred", u"string", u"getset", kSpace),
};

constexpr Property kForms[] = {
    p(u"id", u"string", u"@set", u"0"),
    p(u"type", u"string", u"@set", u"standard"),
    noDefault(u"title", u"string", u"@getset"),
    noDefault(u"titleUnicode", u"string", u"@set"),
    noDefault(u"alpha", u"number", u"getset"),
    noDefault(u"baseURL", u"string", u"getset"),
    noDefault(u"bgColor", u"string", u"getset"),
    noDefault(u"isCreated", u"boolean", u"get"),
    noDefault(u"windowState", u"string", u"getset"),
    noDefault(u"x", u"string", u"getset"),
    noDefault(u"y", u"string", u"getset"),
    noDefault(u"width", u"string", u"getset"),
    noDefault(u"height", u"string", u"getset"),
    noDefault(u"visible", u"boolean", u"getset"),
    noDefault(u"name", u"string", u"get"),
    p(u"style", u"string", u"set", u"standard"),
    noDefault(u"showMaxBtn", u"boolean", u"set"),
    noDefault(u"showMinBtn", u"boolean", u"set"),
    noDefault(u"showSysBtn", u"boolean", u"set"),
    noDefault(u"leftMouseBtn", u"boolean", u"set"),
};

constexpr Property kComPort[] = {
    p(u"initialDTR", u"string", u"getset", u"-1"), p(u"initialRTS", u"string", u"getset", kSpace),
    p(u"txBuffer", u"integer", u"set", kSpace),    p(u"rxBuffer", u"integer", u"set", kSpace),
    p(u"ports", u"string", u"getset", kSpace),
};

constexpr Property kBrowseFolder[] = {
    p(u"defaultDirectory", u"string", u"getset", kSpace),
    p(u"title", u"string", u"getset", kSpace),
};

constexpr Property kHttp[] = {p(u"id", u"integer", u"set", u"-1")};

constexpr DeclaredClass header(std::u16string_view name,
                               std::span<const Property> properties = {}) {
  return {name, true, properties};
}
constexpr DeclaredClass bare(std::u16string_view name) { return {name, false, {}}; }

constexpr DeclaredClass kFixedClasses[] = {
    header(u"GlobalVariables", kGlobalVariables),
    header(u"@Browser", kBrowser),
    header(u"@ActiveX", kActiveX),
    header(u"@MediaPlayer6", kMediaPlayer6),
    header(u"@MediaPlayer", kMediaPlayer),
    header(u"@QuickTime", kTimedMedia),
    header(u"@RealMedia", kTimedMedia),
    header(u"@Shockwave", kShockwave),
    header(u"@PDF7", kDocument),
    header(u"@PDF", kDocument),
    header(u"Application", kApplication),
    header(u"Application.Screensaver"),
    header(u"Application.Kiosk"),
    header(u"System", kSystem),
    header(u"System.Paths", kSystemPaths),
    header(u"Dialogs.BrowseFile", kBrowseFile),
    bare(u"Dialogs"),
    header(u"Dialogs.BrowseFileUnicode", kBrowseFileUnicode),
    header(u"Menu"),
    header(u"Menu.Tray", kMenuTray),
    header(u"Menu.Main", kMenuType),
    header(u"Menu.Context", kMenuType),
    header(u"Database.MySQL"),
    header(u"Database"),
    header(u"Database.MSAccess"),
    header(u"Database.ADO"),
    header(u"Database.SQLite"),
    header(u"FileExplorer"),
    header(u"FileExplorer.ComboBox"),
    header(u"FileExplorer.ListView"),
    header(u"FileExplorer.TreeView"),
    header(u"Input.Mouse"),
    header(u"Input.Joystick"),
    header(u"Input.Tablet"),
    header(u"String"),
    header(u"@DLL"),
    header(u"Network", kNetwork),
    header(u"Process"),
    header(u"@FTP", kFtp),
    header(u"@Forms", kForms),
    header(u"COMPort", kComPort),
    bare(u"Flash"),
    bare(u"FileSystem"),
    bare(u"Network.UDP.Socket"),
    bare(u"Network.TCP.Socket"),
    bare(u"System.DirectX"),
    bare(u"Network.Mail"),
    header(u"Dialogs.BrowseFolder", kBrowseFolder),
    bare(u"System.JScript"),
    bare(u"System.VBScript"),
    bare(u"Encryption"),
    bare(u"Image"),
    bare(u"Image.ScreenCapture"),
    bare(u"Exception"),
    bare(u"Exception.DebugWindow"),
    bare(u"Network.UDP.TFTP"),
    bare(u"Network.HTTPD"),
    bare(u"System.Registry"),
    bare(u"Network.TCP.ProxyHTTP"),
    bare(u"Clipboard"),
    bare(u"Input.Twain"),
    bare(u"Application.Library"),
    bare(u"Network.TCP.FileServer"),
    bare(u"Application.Timer"),
    bare(u"FileSystem.BinaryFile"),
    header(u"@HTTP", kHttp),
    header(u"Audio"),
};

// The host's values, taken once per declaration.
class ComputedValues {
 public:
  explicit ComputedValues(const HostEnvironment* host) {
    if (!host) return;
    const std::u16string executable = host->executablePath();
    const std::size_t lastBackslash = executable.rfind(u'\\');
    if (lastBackslash != std::u16string::npos) {
      executableFolder_ = executable.substr(0, lastBackslash + 1);
      replaceAll(executableFolder_, u"\\\\", u"\\");
    }
    executableName_ =
        lastBackslash == std::u16string::npos ? executable : executable.substr(lastBackslash + 1);
    screenWidth_ = text::formatInt(host->screenWidth());
    screenHeight_ = text::formatInt(host->screenHeight());
  }

  std::u16string valueOf(const Property& property) const {
    switch (property.fill) {
      case Fill::kConstant:
      case Fill::kNoDefault:
        return std::u16string(property.value);
      case Fill::kExecutableFolder:
        return executableFolder_;
      case Fill::kExecutableName:
        return executableName_;
      case Fill::kScreenWidth:
        return screenWidth_;
      case Fill::kScreenHeight:
        return screenHeight_;
      case Fill::kTempFolder:
        return SystemHelper::instance().tempPath();
      case Fill::kSpecialFolder:
        return SystemHelper::instance().specialFolderPath(property.folderId) + u'\\';
    }
    return {};
  }

 private:
  std::u16string executableFolder_;
  std::u16string executableName_;
  std::u16string screenWidth_ = u"0";
  std::u16string screenHeight_ = u"0";
};

void appendProperty(std::u16string& out, const Property& property, const ComputedValues& values) {
  out.append(property.name).append(kFieldEnd);
  out.append(property.type).append(kFieldEnd);
  out.append(property.access);
  if (property.fill != Fill::kNoDefault) out.append(kFieldEnd).append(values.valueOf(property));
  out.append(kPropertyEnd);
}

void appendClass(std::u16string& out, const DeclaredClass& declared, const ComputedValues& values) {
  out.append(declared.name);
  if (declared.hasHeader) {
    out.append(kHeaderEnd);
    for (const Property& property : declared.properties) appendProperty(out, property, values);
  }
  out.append(kClassEnd);
}

}  // namespace

std::u16string buildApiDeclaration(const ModuleRegistry::ModuleMap& modules,
                                   const HostEnvironment* host) {
  std::u16string out;
  out.reserve(8192);
  out.append(u"Extensions").append(kHeaderEnd).append(kClassEnd);
  for (const auto& [name, module] : modules) {
    if (!name.starts_with(kExtensionPrefix)) continue;
    out.append(u"Extensions.");
    if (name.size() > kExtensionNameStart) out.append(name, kExtensionNameStart);
    out.append(kHeaderEnd).append(kClassEnd);
  }
  const ComputedValues values(host);
  for (const DeclaredClass& declared : kFixedClasses) appendClass(out, declared, values);
  return out;
}

}  // namespace orv::bridge
