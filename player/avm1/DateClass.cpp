// Date: a time value in UTC milliseconds; local fields use the host's time
// zone offset (no daylight saving).
#include <cmath>
#include <limits>

#include "player/avm1/Builtins.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMsPerDay = 86400000.0;

double daysFromCivil(double y, double m, double d) {
  // m is 1-12.
  y -= m <= 2 ? 1 : 0;
  double era = std::floor(y / 400);
  double yoe = y - era * 400;
  double mp = std::fmod(m + 9, 12);
  double doy = std::floor((153 * mp + 2) / 5) + d - 1;
  double doe = yoe * 365 + std::floor(yoe / 4) - std::floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

struct Fields {
  double year, month, day, hours, minutes, seconds, ms, weekday;
};

Fields split(double t) {
  double days = std::floor(t / kMsPerDay);
  double msInDay = t - days * kMsPerDay;
  double z = days + 719468;
  double era = std::floor(z / 146097);
  double doe = z - era * 146097;
  double yoe = std::floor((doe - std::floor(doe / 1460) + std::floor(doe / 36524) -
                           std::floor(doe / 146096)) / 365);
  double doy = doe - (365 * yoe + std::floor(yoe / 4) - std::floor(yoe / 100));
  double mp = std::floor((5 * doy + 2) / 153);
  double d = doy - std::floor((153 * mp + 2) / 5) + 1;
  double m = mp < 10 ? mp + 3 : mp - 9;
  double y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  Fields f;
  f.year = y;
  f.month = m - 1;
  f.day = d;
  f.hours = std::floor(msInDay / 3600000);
  f.minutes = std::fmod(std::floor(msInDay / 60000), 60);
  f.seconds = std::fmod(std::floor(msInDay / 1000), 60);
  f.ms = std::fmod(msInDay, 1000);
  f.weekday = std::fmod(std::fmod(days + 4, 7) + 7, 7);
  return f;
}

double makeTime(double year, double month, double day, double h, double mi, double s, double ms) {
  double ym = year + std::floor(month / 12);
  double mn = std::fmod(month, 12);
  if (mn < 0) mn += 12;
  double days = daysFromCivil(ym, mn + 1, 1) + day - 1;
  return days * kMsPerDay + h * 3600000 + mi * 60000 + s * 1000 + ms;
}

double offsetMs(Vm& vm) { return vm.host().timezoneOffsetMinutes() * 60000.0; }

// Time values beyond 8.64e15 ms either side of 1970 are no dates.
double clipTime(double t) {
  if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return kNaN;
  return t;
}

double timeOf(Object* self) {
  return self && self->kind() == ObjectKind::Date ? clipTime(self->primitive.asNumber()) : kNaN;
}

std::u16string pad2(double v) {
  std::u16string s = numberToString(v);
  return s.size() < 2 ? u"0" + s : s;
}

std::u16string dateString(Vm& vm, double t) {
  t = clipTime(t);
  if (std::isnan(t)) return u"Invalid Date";
  static const char16_t* days[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  static const char16_t* months[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                     u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  Fields f = split(t + offsetMs(vm));
  int offset = vm.host().timezoneOffsetMinutes();
  int magnitude = offset < 0 ? -offset : offset;
  std::u16string zone = offset < 0 ? u"-" : u"+";
  zone += pad2(magnitude / 60) + pad2(magnitude % 60);
  return std::u16string(days[static_cast<int>(f.weekday)]) + u" " +
         months[static_cast<int>(f.month)] + u" " + numberToString(f.day) + u" " +
         pad2(f.hours) + u":" + pad2(f.minutes) + u":" + pad2(f.seconds) + u" GMT" + zone +
         u" " + numberToString(f.year);
}

// Applies setter arguments to the fields from index `first` (0 year ... 6 ms).
Value setFields(Vm& vm, Object* self, std::vector<Value>& args, int first, bool utc) {
  if (!self || self->kind() != ObjectKind::Date) return Value();
  double t = timeOf(self);
  double local = utc ? t : t + offsetMs(vm);
  if (std::isnan(local)) local = 0;
  Fields f = split(local);
  double parts[7] = {f.year, f.month, f.day, f.hours, f.minutes, f.seconds, f.ms};
  for (std::size_t i = 0; i < args.size() && first + static_cast<int>(i) < 7; ++i)
    parts[first + static_cast<int>(i)] = vm.toNumber(args[i]);
  double result = makeTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]);
  if (!utc) result -= offsetMs(vm);
  result = clipTime(result);
  self->primitive = Value(result);
  return Value(result);
}

void getter(Vm& vm, Object* proto, std::u16string_view name, bool utc, double (*pick)(const Fields&)) {
  defineMethod(vm, proto, name, [utc, pick](Vm& vm, Object* self, std::vector<Value>&) {
    double t = timeOf(self);
    if (std::isnan(t)) return Value(kNaN);
    return Value(pick(split(utc ? t : t + offsetMs(vm))));
  });
}

void setter(Vm& vm, Object* proto, std::u16string_view name, int first, bool utc) {
  defineMethod(vm, proto, name, [first, utc](Vm& vm, Object* self, std::vector<Value>& args) {
    return setFields(vm, self, args, first, utc);
  });
}

// The time a new Date(args) stands for.
double timeFrom(Vm& vm, std::vector<Value>& args) {
  double t;
  if (args.empty()) {
    t = std::floor(vm.host().nowMs());
  } else if (args.size() == 1) {
    t = vm.toNumber(args[0]);
  } else {
    double p[7] = {0, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < args.size() && i < 7; ++i) p[i] = vm.toNumber(args[i]);
    if (p[0] >= 0 && p[0] <= 99) p[0] += 1900;
    t = makeTime(p[0], p[1], p[2], p[3], p[4], p[5], p[6]) - offsetMs(vm);
  }
  return clipTime(t);
}

Value construct(Vm& vm, Object*, std::vector<Value>& args) {
  Object* d = vm.heap().make<Object>(ObjectKind::Date);
  d->setProto(vm.prototypeOf(u"Date"));
  d->primitive = Value(timeFrom(vm, args));
  return d;
}

// super(args) in a subclass constructor: "this" becomes the Date.
Value initialize(Vm& vm, Object* self, std::vector<Value>& args) {
  self->becomeKind(ObjectKind::Date);
  self->primitive = Value(timeFrom(vm, args));
  return Value(self);
}

}  // namespace

void installDateClass(Vm& vm) {
  Function* ctor = defineClass(
      vm, u"Date",
      [](Vm& vm, Object*, std::vector<Value>&) -> Value {
        return Value(dateString(vm, std::floor(vm.host().nowMs())));
      },
      construct);
  ctor->nativeInit = initialize;
  Object* proto = vm.prototypeOf(u"Date");
  defineMethod(vm, ctor, u"UTC", [](Vm& vm, Object*, std::vector<Value>& args) {
    double p[7] = {0, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < args.size() && i < 7; ++i) p[i] = vm.toNumber(args[i]);
    if (p[0] >= 0 && p[0] <= 99) p[0] += 1900;
    return Value(makeTime(p[0], p[1], p[2], p[3], p[4], p[5], p[6]));
  });

  auto time = [](Vm&, Object* self, std::vector<Value>&) { return Value(timeOf(self)); };
  defineMethod(vm, proto, u"getTime", time);
  defineMethod(vm, proto, u"valueOf", time);
  defineMethod(vm, proto, u"toString", [](Vm& vm, Object* self, std::vector<Value>&) {
    return Value(dateString(vm, timeOf(self)));
  });
  defineMethod(vm, proto, u"getTimezoneOffset", [](Vm& vm, Object*, std::vector<Value>&) {
    return Value(static_cast<double>(-vm.host().timezoneOffsetMinutes()));
  });
  defineMethod(vm, proto, u"setTime", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self || self->kind() != ObjectKind::Date) return Value();
    self->primitive = Value(vm.toNumber(arg(args, 0)));
    return self->primitive;
  });
  for (bool utc : {false, true}) {
    std::u16string g = utc ? u"getUTC" : u"get";
    std::u16string s = utc ? u"setUTC" : u"set";
    getter(vm, proto, g + u"FullYear", utc, [](const Fields& f) { return f.year; });
    getter(vm, proto, g + u"Month", utc, [](const Fields& f) { return f.month; });
    getter(vm, proto, g + u"Date", utc, [](const Fields& f) { return f.day; });
    getter(vm, proto, g + u"Day", utc, [](const Fields& f) { return f.weekday; });
    getter(vm, proto, g + u"Hours", utc, [](const Fields& f) { return f.hours; });
    getter(vm, proto, g + u"Minutes", utc, [](const Fields& f) { return f.minutes; });
    getter(vm, proto, g + u"Seconds", utc, [](const Fields& f) { return f.seconds; });
    getter(vm, proto, g + u"Milliseconds", utc, [](const Fields& f) { return f.ms; });
    setter(vm, proto, s + u"FullYear", 0, utc);
    setter(vm, proto, s + u"Month", 1, utc);
    setter(vm, proto, s + u"Date", 2, utc);
    setter(vm, proto, s + u"Hours", 3, utc);
    setter(vm, proto, s + u"Minutes", 4, utc);
    setter(vm, proto, s + u"Seconds", 5, utc);
    setter(vm, proto, s + u"Milliseconds", 6, utc);
  }
  getter(vm, proto, u"getYear", false, [](const Fields& f) { return f.year - 1900; });
}

}  // namespace avm1
