#pragma once
// The batch pickers: the keyword manager's new enabled state, category and
// source for every ticked keyword, and the collection mode picker that the
// subscription page window reuses for its categories.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace lanshan::gui {

// A fixed dialog with one labelled control over "确     定" and "取　消".
class BatchPicker : public QDialog {
  Q_OBJECT
protected:
  BatchPicker(const char* name, const QString& caption, const QString& label, QWidget* parent);

  // Lays out the picker's control beside the label; once, from the derived constructor.
  template <class Control> Control* Place(Control* control) {
    PlaceControl(control);
    return control;
  }

  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QLabel* pickerLabel = nullptr;

private:
  void PlaceControl(QWidget* control);

  QHBoxLayout* row_ = nullptr;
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

// TfrmEditCJFS: the collection mode, "快速采集" preset. Reused with another
// caption, label and list (the first entry chosen).
class TfrmEditCJFS : public BatchPicker {
  Q_OBJECT
public:
  explicit TfrmEditCJFS(QWidget* parent = nullptr);
  void Reuse(const QString& caption, const QString& label, const QStringList& entries);
  QString Choice() const;
  int ChoiceIndex() const;

private:
  QComboBox* cjfsList = nullptr;
};

} // namespace lanshan::gui
