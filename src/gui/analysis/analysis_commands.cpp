#include "gui/analysis/analysis_commands.h"

#include "gui/analysis/keyans_window.h"
#include "gui/widgets/guarded.h"

#include <QAction>

namespace lanshan::gui {

AnalysisCommands::AnalysisCommands(AnalysisContext context)
    : QObject(context.keyAns.window), context_(std::move(context)) {
  setObjectName(QStringLiteral("analysisCommands"));
  // The button stays off the tool bar; the menu item is how users reach it.
  context_.button->setEnabled(true);
  context_.item->setEnabled(true);
  connect(context_.button, &QAction::triggered, this, [this] { Guarded([this] { btn10Click(); }); });
  connect(context_.item, &QAction::triggered, context_.button, &QAction::trigger);
}

void AnalysisCommands::btn10Click() {
  // The counts come from the database: without one open there is nothing to show.
  if (!context_.keyAns.db()) return;
  TfrmKeyAns window(context_.keyAns);
  window.exec();
}

} // namespace lanshan::gui
