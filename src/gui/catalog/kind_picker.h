#pragma once
// TfrmeditNewstype: the kind every ticked information source is listed under.

#include "gui/catalog/batch_pickers.h"

namespace lanshan::gui {

class TfrmeditNewstype : public BatchPicker {
  Q_OBJECT
public:
  explicit TfrmeditNewstype(QWidget* parent = nullptr); // "新闻" preset
  QString Kind() const;

private:
  QComboBox* kindList = nullptr;
};

} // namespace lanshan::gui
