#pragma once
// TfrmWebSource: the information-source websites in a grid with a tick per
// row; single changes through Tfrmaddweb, batch changes through the pickers.
// The queries and changes are the core's.

#include "gui/catalog/ticked_grid.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class GridFooter;
class InfoSourceTableModel;

class TfrmWebSource : public QDialog {
  Q_OBJECT
public:
  // `endWebsitePass` is called once when the window closes after a change,
  // so the crawler's next pass reads the changed list.
  TfrmWebSource(store::Database& db, UserPrompts& prompts, std::function<void()> endWebsitePass,
                QWidget* parent = nullptr);

  bool Changed() const { return changed_; }
  InfoSourceTableModel& Model() { return *model_; }
  const GridFooter& Footer() const { return *footer_; }

  // Handlers
  void AddClick();
  void EditClick();
  void DeleteClick();
  void BatchModeClick();
  void BatchKindClick();

  void done(int result) override;

private:
  void BuildGridMenu();
  // The grid's query again, ticks kept; the current row returns to `id`.
  void Requery(std::int64_t id);
  void ShowCount();

  store::Database& db_;
  WindowPrompts prompts_;
  std::function<void()> endWebsitePass_;
  bool changed_ = false;
  InfoSourceTableModel* model_ = nullptr;

  std::unique_ptr<TickedGrid> grid_;
  GridFooter* footer_ = nullptr;
  QMenu* gridMenu = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* editButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* batchModeButton = nullptr;
  QPushButton* batchKindButton = nullptr;
  QPushButton* okButton = nullptr;
};

} // namespace lanshan::gui
