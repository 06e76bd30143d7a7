#pragma once
// The keyword manager's three batch pickers: the new enabled state, the new
// category and the new source for every ticked keyword.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace lanshan::gui {

// A fixed dialog with one labelled control over "确     定" and "取　消".
class BatchPicker : public QDialog {
  Q_OBJECT
protected:
  BatchPicker(const char* name, const QString& caption, const QString& label, QWidget* control,
              QWidget* parent);

  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
};

class TfrmeditQYZT : public BatchPicker {
  Q_OBJECT
public:
  explicit TfrmeditQYZT(QWidget* parent = nullptr);
  bool Enabled() const;

private:
  QCheckBox* enabledCheck = nullptr;
};

class TfrmeditCLS : public BatchPicker {
  Q_OBJECT
public:
  struct Choice {
    std::int64_t clsid = 0;
    std::string name;
  };
  // Categories oldest first; the first is selected.
  TfrmeditCLS(const std::vector<Choice>& categories, QWidget* parent = nullptr);
  std::int64_t Clsid() const;
  QString CategoryName() const;

private:
  QComboBox* clsList = nullptr;
};

class TfrmeditSource : public BatchPicker {
  Q_OBJECT
public:
  explicit TfrmeditSource(QWidget* parent = nullptr);
  QString Source() const;

private:
  QComboBox* sourceList = nullptr;
};

} // namespace lanshan::gui
