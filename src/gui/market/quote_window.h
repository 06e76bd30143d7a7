#pragma once
// TfrmStock: stock-quote web pages in browser tabs that may rotate. At most
// one is open; it frees itself when closed. Its pages come from the web, so
// they get the built-in browser window's profile, never the one of the
// program's own pages.

#include "core/market/quote_tabs.h"
#include "gui/market/quote_context.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace lanshan::gui {

class Browser;

class TfrmStock : public QWidget {
  Q_OBJECT
public:
  // "股市行情": the page of the preferred site (`stockweb`), or the built-in
  // page. An open window only takes the new site name and address: nothing
  // it shows changes.
  static TfrmStock* Open(const QuoteContext& context);
  static TfrmStock* Existing();

  const QString& SiteName() const { return siteName_; }
  const QString& PageAddress() const { return pageAddress_; }
  // The browser of a tab, in tab order.
  Browser* TabBrowser(int index) const;

  // Handlers
  void ComboBox1Change();
  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void CheckBox1Click();
  void SpinEdit1Change();
  void Timer1Timer();

  QComboBox* ComboBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr; // 刷新
  QPushButton* BitBtn2 = nullptr; // 退出
  QPushButton* BitBtn3 = nullptr; // 新增窗口
  QPushButton* BitBtn4 = nullptr; // 关闭窗口
  QCheckBox* CheckBox1 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* Panel2 = nullptr; // covers the tabs while they are switched
  QTimer* Timer1 = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TfrmStock(QuoteContext context, const QString& siteName, const QString& pageAddress);
  void BuildControls();
  void FormShow();
  // Opens a tab with the current site at the active tab's place.
  void OpenTab();
  void ShowActiveTab();

  QuoteContext context_;
  QString siteName_;
  QString pageAddress_;
  market::QuoteTabs tabs_;
  bool shown_ = false;
  bool mirroring_ = false; // the tab set follows tabs_; its own signals are not the user's
};

} // namespace lanshan::gui
