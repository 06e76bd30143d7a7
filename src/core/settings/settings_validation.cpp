/*
 * Checks the trading-program and browser paths from the settings dialog, stopping at the first
 * failure. Both paths are trimmed and returned in the result whether or not a check fails, so the
 * dialog can write them back. Failure copies in the message and the focus field.
 */
#include "core/settings/settings_validation.h"

#include "core/settings/program_paths.h"
#include "core/settings/settings_form.h"

#include <filesystem>
#include <system_error>

namespace lanshan::settings {

namespace {

ValidationResult Failure(ValidationResult result, const char* message, FocusField field) {
  result.ok = false;
  result.message = message;
  result.field = field;
  return result;
}

} // namespace

ValidationResult ValidateProgramFields(const ProgramFields& fields) {
  ValidationResult result;
  result.tradingProgram = TrimmedText(fields.tradingProgram);
  result.browser = TrimmedText(fields.browser);

  // An empty trading program passes; only a program that is given must be executable.
  if (!result.tradingProgram.empty() && !IsExecutableProgram(result.tradingProgram))
    return Failure(std::move(result), kInvalidTradingProgram, FocusField::None);

  if (!result.browser.empty()) {
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be checked counts as missing.
    if (!std::filesystem::exists(result.browser, error))
      return Failure(std::move(result), kMissingBrowser, FocusField::Browser);
    if (!IsExecutableProgram(result.browser))
      return Failure(std::move(result), kInvalidBrowser, FocusField::None);
  }

  // This check comes last, so a browser that is given but fails an earlier check reports that
  // fault instead.
  if (fields.pageOpenStyle == kChosenBrowser && result.browser.empty())
    return Failure(std::move(result), kBrowserNotChosen, FocusField::Browser);
  return result;
}

} // namespace lanshan::settings
