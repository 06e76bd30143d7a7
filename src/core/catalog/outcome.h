#pragma once
// What a catalogue operation reports back to the window that started it.

#include <cstdint>
#include <string>

namespace lanshan::catalog {

struct Outcome {
  bool ok = false;      // done, or nothing needed doing
  bool changed = false; // the database changed (windows refresh their views)
  std::string message;  // for a message box; empty when there is nothing to show
  std::int64_t id = 0;  // key of the row added

  static Outcome Refused(std::string text) { return {false, false, std::move(text), 0}; }
  static Outcome Done(std::int64_t id = 0) { return {true, true, {}, id}; }
  static Outcome Unchanged() { return {true, false, {}, 0}; }
};

} // namespace lanshan::catalog
