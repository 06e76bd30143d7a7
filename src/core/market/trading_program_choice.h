#pragma once
// The file the user picks as the trading program in the settings dialog.

#include <string>

namespace lanshan::market {

struct TradingProgramChoice {
  std::string path;    // what the setting becomes; empty when a shortcut names no program
  std::string refusal; // the message when the choice is refused; the setting then stays
};

// A shortcut (".desktop", ".lnk") stands for the program it starts. Launchers,
// interpreters and scripts (an Exec line of "env …", "sh -c …", "flatpak run
// …", "python3 …") are refused: the keys could neither find what they start
// nor end them without ending other programs.
TradingProgramChoice ChooseTradingProgram(const std::string& chosen);

} // namespace lanshan::market
