#pragma once
// A footer line under a grid: a text under chosen columns, kept under them
// when columns are resized or the grid scrolls sideways.

#include <QString>
#include <QWidget>

#include <map>

class QLabel;
class QTableView;

namespace lanshan::gui {

class GridFooter : public QWidget {
  Q_OBJECT
public:
  GridFooter(QTableView* grid, QWidget* parent);

  void SetText(int column, const QString& text);
  QString Text(int column) const;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Place();

  QTableView* grid_;
  std::map<int, QLabel*> labels_;
};

} // namespace lanshan::gui
