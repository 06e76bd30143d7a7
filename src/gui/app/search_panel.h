#pragma once
// The controls of the search panel `Panel7` and its two layouts; what a
// search means is decided by the navigator.

#include "core/pages/search_filter.h"

#include <QObject>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lanshan::gui {

class SearchPanel : public QObject {
  Q_OBJECT
public:
  // Fills `panel`; both days start today until StartRange sets them.
  explicit SearchPanel(QFrame* panel);

  // The range the panel starts with: `days` before today up to today.
  void StartRange(int days);

  // Two rows up to 980 pixels of browser width, one row beyond.
  void ApplyLayout(int browserWidth);

  pages::SearchRequest Request() const;
  void SetTexts(const std::string& titleWords, const std::string& source);
  void SetScope(int scope);

  QPushButton* BitBtn1 = nullptr; // "搜搜"
  QPushButton* BitBtn2 = nullptr; // "取消"

private:
  QFrame* panel_;
  QDateEdit* DateTimePicker1 = nullptr;
  QDateEdit* DateTimePicker2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* sourceLabel_ = nullptr;
  QLineEdit* Edit2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
};

} // namespace lanshan::gui
