/*
 * Wires the start and close actions to two handlers. Each passes the jysoft setting and a process
 * table to the market functions, and shows any message they return. The process table is the
 * machine's own unless a test sets another. A fresh desktop window list is opened for each start
 * and released when that handler returns.
 */
#include "gui/market/trading_commands.h"

#include "gui/market/x11_top_level_windows.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>

namespace lanshan::gui {

TradingCommands::TradingCommands(TradingContext context)
    : QObject(context.window), context_(std::move(context)),
      openWindows_([]() -> std::unique_ptr<market::TopLevelWindows> { return X11TopLevelWindows::Open(); }) {
  setObjectName(QStringLiteral("tradingCommands"));
  for (QAction* start : {context_.startButton, context_.startItem}) {
    start->setEnabled(true);
    connect(start, &QAction::triggered, this, &TradingCommands::ToolButton12Click);
  }
  for (QAction* close : {context_.closeButton, context_.closeItem}) {
    close->setEnabled(true);
    connect(close, &QAction::triggered, this, &TradingCommands::ToolButton14Click);
  }
}

void TradingCommands::ToolButton12Click() {
  // windows lives only for this call, so any display connection it holds ends when the handler
  // returns.
  const std::unique_ptr<market::TopLevelWindows> windows = openWindows_();
  const market::TradingOutcome outcome =
      market::StartOrRaiseTradingProgram(context_.settings()->jysoft, *processes_, windows.get());
  if (!outcome.message.empty()) context_.prompts.Inform(FromStd(outcome.message));
}

void TradingCommands::ToolButton14Click() {
  // When the main browser shows an outside page, it switches to 我的新闻 before the program is closed,
  // whatever the close then reports.
  if (context_.showsOutsidePage()) context_.showMyNews();
  const market::TradingOutcome outcome =
      market::CloseTradingProgram(context_.settings()->jysoft, *processes_);
  if (!outcome.message.empty()) context_.prompts.Inform(FromStd(outcome.message));
}

} // namespace lanshan::gui
