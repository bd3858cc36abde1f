// The clock, the system default locale's date conventions and option
// matching.
#include <string>

#include "platform/console.h"
#include "platform/locale_ascii.h"
#include "platform/windows/windows_internal.h"

namespace plat {
namespace {

std::string SystemLocaleText(LCTYPE item) {
  const int size = GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, item, nullptr, 0);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  const int length = GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, item, text.data(), size);
  text.resize(length > 1 ? static_cast<std::size_t>(length - 1) : 0);  // without the NUL
  return text;
}

}  // namespace

LocalTime Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

std::string ShortMonthName(int month) {
  if (month < 1 || month > 12) return {};
  return SystemLocaleText(static_cast<LCTYPE>(LOCALE_SABBREVMONTHNAME1 + month - 1));
}

std::string TimeSeparator() { return SystemLocaleText(LOCALE_STIME); }

bool TextEqualNoCase(std::string_view a, std::string_view b) {
  // The option keywords are ASCII, and texts of ASCII alone are compared
  // with ASCII letter case: the locale's casing would not match them in
  // every locale (in Turkish and Azerbaijani the lower-case I is the dotless
  // one, so "-i" would not be the option I). Texts with other bytes follow
  // the user's locale.
  const auto isAscii = [](std::string_view text) {
    for (const char c : text)
      if (static_cast<unsigned char>(c) > 0x7F) return false;
    return true;
  };
  constexpr std::size_t kMax = 0x7FFFFFFF;
  if ((isAscii(a) && isAscii(b)) || a.size() > kMax || b.size() > kMax)
    return AsciiEqualNoCase(a, b);
  // An empty view may have no data pointer, which the call refuses.
  const char* first = a.empty() ? "" : a.data();
  const char* second = b.empty() ? "" : b.data();
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, first, static_cast<int>(a.size()),
                        second, static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace plat
