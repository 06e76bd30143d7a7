#pragma once
// TfrmClearData: deletes the chosen kinds of data. The rules and statements
// are the core's (core/store/clear_data.h); this window only collects the
// choice, asks, and refreshes the main window's views afterwards.

#include "core/store/clear_data.h"
#include "gui/store/maintenance_context.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lanshan::gui {

class TfrmClearData : public QDialog {
  Q_OBJECT
public:
  TfrmClearData(const MaintenanceContext& context, QWidget* parent = nullptr);

  // The choice as the core takes it.
  store::ClearRequest Request() const;
  QCheckBox* Box(store::ClearObject object) const { return boxes_[static_cast<std::size_t>(object)]; }

  // Handlers
  void Button1Click(); // 确定清除
  void KeywordsClick();
  void CategoriesClick();

private:
  const MaintenanceContext& context_;
  WindowPrompts prompts_;
  std::array<QCheckBox*, store::kClearObjectCount> boxes_{};

  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLabel* Label1 = nullptr;
  QDateEdit* DateTimePicker1 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
};

} // namespace lanshan::gui
