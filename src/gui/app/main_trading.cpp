// The main window's side of the trading-program keys.
#include "gui/app/main_window.h"

#include "gui/market/trading_context.h"

namespace lanshan::gui {

TradingContext TfrmMain::MakeTradingContext() {
  return TradingContext{
      .prompts = prompts_,
      .window = this,
      .startButton = toolBar_.ToolButton12,
      .startItem = menus_.N25,
      .closeButton = toolBar_.ToolButton14,
      .closeItem = menus_.N26,
      .settings = [this] { return settings_.Current(); },
      .showsOutsidePage = [this] { return view_.viewKind == pages::ViewState::Outside; },
      .showMyNews = [this] { toolBar_.btn2->trigger(); },
  };
}

} // namespace lanshan::gui
