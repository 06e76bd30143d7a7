#pragma once
// What the trading-program keys may reach of the main window, and nothing
// more. The window fills this in; the commands never see the window.

#include "core/settings/settings.h"

#include <functional>

class QAction;
class QWidget;

namespace lanshan::gui {

class UserPrompts;

struct TradingContext {
  UserPrompts& prompts;
  QWidget* window;
  QAction* startButton; // "  交易软件(F1)  " (ToolButton12)
  QAction* startItem;   // "交易软件&" (N25)
  QAction* closeButton; // "关闭交易(F12) " (ToolButton14)
  QAction* closeItem;   // "关闭交易&" (N26)
  std::function<settings::SettingsSnapshot()> settings;
  // Whether the main browser shows an outside page or a snapshot, and
  // "我的新闻" as if its button were pressed.
  std::function<bool()> showsOutsidePage;
  std::function<void()> showMyNews;
};

} // namespace lanshan::gui
