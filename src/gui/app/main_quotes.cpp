// The main window's side of the quote window: "股市行情" on the tool bar
// (btn4) and in the View menu (N17). Whether they show follows `showstock`.
#include "gui/app/main_window.h"

#include "gui/market/quote_context.h"
#include "gui/market/quote_window.h"

#include <QAction>

namespace lanshan::gui {

QuoteContext TfrmMain::MakeQuoteContext() {
  return QuoteContext{
      .window = this,
      .db = [this] { return db_.get(); },
      .settings = [this] { return settings_.Current(); },
  };
}

void TfrmMain::BuildQuoteCommands() {
  toolBar_.btn4->setEnabled(true);
  menus_.N17->setEnabled(true);
  connect(toolBar_.btn4, &QAction::triggered, this, [this] { TfrmStock::Open(MakeQuoteContext()); });
  connect(menus_.N17, &QAction::triggered, toolBar_.btn4, &QAction::trigger);
}

} // namespace lanshan::gui
