#pragma once
// The trading-program keys: "  交易软件(F1)  " (ToolButton12, N25) starts the
// user's trading program or brings its window to the front; "关闭交易(F12) "
// (ToolButton14, N26) ends every running copy.

#include "core/market/trading_program.h"
#include "gui/market/trading_context.h"

#include <QObject>

#include <functional>
#include <memory>

namespace lanshan::gui {

class TradingCommands : public QObject {
  Q_OBJECT
public:
  // The desktop's windows, looked at afresh for each key; null where they
  // cannot be listed (no X11 display).
  using WindowsOpener = std::function<std::unique_ptr<market::TopLevelWindows>()>;

  // A child of the context's window; enables the four actions.
  explicit TradingCommands(TradingContext context);

  // Tests put stand-ins in place of the machine's processes and desktop.
  void SetProcessTable(market::ProcessTable& processes) { processes_ = &processes; }
  void SetWindowsOpener(WindowsOpener opener) { openWindows_ = std::move(opener); }

  void ToolButton12Click();
  void ToolButton14Click();

private:
  TradingContext context_;
  market::SystemProcessTable systemProcesses_;
  market::ProcessTable* processes_ = &systemProcesses_;
  WindowsOpener openWindows_;
};

} // namespace lanshan::gui
