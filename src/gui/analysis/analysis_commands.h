#pragma once
// The View menu's "关键词分析&" (N42) presses the tool button btn10, which
// opens the keyword statistics TfrmKeyAns modally.

#include "gui/analysis/analysis_context.h"

#include <QObject>

namespace lanshan::gui {

class AnalysisCommands : public QObject {
  Q_OBJECT
public:
  // A child of the context's window; enables both commands.
  explicit AnalysisCommands(AnalysisContext context);

  void btn10Click();

private:
  AnalysisContext context_;
};

} // namespace lanshan::gui
