#pragma once
// The checks the settings dialog makes before it closes as accepted.

#include <string>

namespace lanshan::settings {

// The dialog fields the checks read.
struct ProgramFields {
  std::string tradingProgram; // jysoft
  std::string browser;        // explorer
  std::string pageOpenStyle;  // pageopenstyle list text
};

// Which field takes the focus with the message.
enum class FocusField { None, Browser };

struct ValidationResult {
  bool ok = true;
  std::string message; // shown to the user when not ok
  FocusField field = FocusField::None;
  // The trimmed path texts, written back into the fields either way.
  std::string tradingProgram;
  std::string browser;
};

inline constexpr char kInvalidTradingProgram[] = "交易软件名无效，必须是可执行文件!";
inline constexpr char kMissingBrowser[] = "指定浏览器程序不存在，请重设！";
inline constexpr char kInvalidBrowser[] = "指定浏览器程序无效，必须是可执行文件!";
inline constexpr char kBrowserNotChosen[] = "请选择指定的浏览器！";

// In order, stopping at the first failure: a trading program that is given
// must be executable; a browser that is given must exist and be executable;
// "指定浏览器" needs a browser.
ValidationResult ValidateProgramFields(const ProgramFields& fields);

} // namespace lanshan::settings
