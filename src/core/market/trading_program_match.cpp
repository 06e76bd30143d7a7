#include "core/market/trading_program_match.h"

#include <algorithm>
#include <initializer_list>

namespace lanshan::market {

namespace {

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

template <typename Equal>
bool AnyNameEquals(const RunningProcess& process, const std::string& wanted, Equal equal) {
  if (wanted.empty()) return false;
  for (const std::string* name : {&process.exeName, &process.name, &process.argvName})
    if (equal(*name, wanted)) return true;
  return false;
}

} // namespace

bool IsCopyToRaise(const RunningProcess& process, const std::string& jysoft) {
  return AnyNameEquals(process, ProgramFileName(jysoft), std::equal_to<std::string>());
}

bool IsCopyToClose(const RunningProcess& process, const std::string& jysoft) {
  return AnyNameEquals(process, ProgramFileName(jysoft), EqualIgnoringCase) ||
         AnyNameEquals(process, jysoft, EqualIgnoringCase);
}

} // namespace lanshan::market
