#pragma once
// The main window's catalogue commands: the keyword tree with its pop-up menu
// `pm1`, the category and keyword windows, the common-website list with its
// pop-up menu `PopupMenu1`, the File menu's workbook export and import, and
// the information-source window.
// What each command means is the core's; this only connects gestures.

#include "core/catalog/excel_lists.h"
#include "gui/catalog/catalog_context.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QListWidgetItem;
class QMenu;
class QTreeWidgetItem;

namespace lanshan::gui {

class CatalogCommands : public QObject {
  Q_OBJECT
public:
  // Asks for a workbook to write (`forSaving`) or to read; empty when cancelled.
  using FileChooser = std::function<QString(const QString& title, bool forSaving)>;

  // A child of the context's window.
  explicit CatalogCommands(CatalogContext context);

  // Tests answer the file dialogs themselves.
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // Keyword tree (pm1).
  void N3Click();  // 新增分类
  void N5Click();  // 修改分类
  void N4Click();  // 删除分类
  void N1Click();  // 新增关键词
  void N59Click(); // 修改关键词
  void N2Click();  // 删除关键词
  void N40Click(); // 展开树形
  void N41Click(); // 收缩树形
  void pm1Popup();
  // Category dialog and keyword manager.
  void N68Click();
  void ToolButton3Click();

  // Common websites (PopupMenu1).
  void N6Click();  // 打开网站
  void N7Click();  // 新增网站
  void N9Click();  // 编辑网站
  void N8Click();  // 删除网站
  void N83Click(); // 列表显示
  void N84Click(); // 大图标显示
  void PopupMenu1Popup();

  // File menu.
  void N12Click();
  void N13Click();
  void N44Click();
  void N45Click();
  void N57Click(); // 导出信息源网站
  void N58Click(); // 导入信息源网站

  // Information sources.
  void ToolButton2Click();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildTreeMenu();
  void BuildWebsiteMenu();
  void BuildFileCommands();
  void BuildInfoSourceCommands();
  QTreeWidgetItem* SelectedNode() const;
  QListWidgetItem* SelectedWebsite() const;
  void ExpandAll(bool expanded);
  void ReloadWebsites(const QString& select);
  void ShowWebsitesAs(bool plainList);
  void OpenWebsite(const std::string& address);
  void ExportList(const catalog::ExcelList& list);
  void ImportList(const catalog::ExcelList& list, const std::function<void()>& refresh);
  QString ChooseFile(const QString& title, bool forSaving) const;

  KeywordTreeContext tree_;
  WebsiteListContext websites_;
  WorkbookContext workbooks_;
  InfoSourceContext sources_;
  FileChooser chooseFile_;

  QMenu* pm1 = nullptr;
  QAction* N3 = nullptr;
  QAction* N5 = nullptr;
  QAction* N4 = nullptr;
  QAction* N1 = nullptr;
  QAction* N59 = nullptr;
  QAction* N2 = nullptr;
  QAction* N40 = nullptr;
  QAction* N41 = nullptr;
  QAction* weiboSwitch_ = nullptr;
  QAction* newsSwitch_ = nullptr;

  QMenu* PopupMenu1 = nullptr;
  QAction* N6 = nullptr;
  QAction* N7 = nullptr;
  QAction* N9 = nullptr;
  QAction* N8 = nullptr;
  QAction* N83 = nullptr;
  QAction* N84 = nullptr;
};

} // namespace lanshan::gui
