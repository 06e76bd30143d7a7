// Moving through the views with the real window and WebEngine: pseudo-address
// links, the page bar, the pop-up menu's view switches, back and forward over
// the snapshots, and a search for unread items.
#include "gui/app/main_window.h"
#include "gui/browser/browser_window.h"
#include "gui/pages/browser.h"
#include "gui_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

namespace lanshan::gui::testing {
namespace {

// Subtracts the minutes from the current local time and formats the result the way the seeded rows
// store dates. For example, at 12:00:00, MinutesAgo(30) gives the same day's 11:30:00. Item i is
// dated 10*i minutes back, so item 1 is the newest and item 13 the oldest.
std::string MinutesAgo(int minutes) {
  return QDateTime::currentDateTime()
      .addSecs(-60 * minutes)
      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
      .toStdString();
}

class NavigationTest : public ::testing::Test {
protected:
  // The database is filled inside an inner scope, so its object is destroyed before the window
  // starts on the same folder.
  void SetUp() override {
    {
      auto db = folder_.CreateDatabase();
      // Five items a page (the fewest the settings allow), the mixed category
      // layout, news pages in the portal layout.
      db->Execute("update sysset set days=15, clsnum=5, bClassbyKey=0, bbbsStyle=0, showstock=0");
      // The category row is inserted first because the keyword row below needs its id.
      db->Execute("insert into clstab(cls, iord) values(?, 1)", std::string("宏观经济"));
      const auto clsid = db->LastInsertId();
      db->Execute("insert into keystrings(keyword, clsid, isvalid, source) values(?, ?, 1, '全部')",
                  std::string("降准"), clsid);
      // Thirteen items at five a page give three pages: items 1-5, 6-10 and 11-13. zt is 1 only
      // for the fifth item.
      for (int i = 1; i <= 13; ++i)
        db->Execute("insert into newstab(keyword, title, bt, dtime, url, source, zt, newstype, userdefine) "
                    "values(?, ?, ?, ?, ?, '测试来源', ?, '新闻', 0)",
                    std::string("降准"), "降准新闻第" + std::to_string(i) + "条",
                    "降准新闻第" + std::to_string(i) + "条", MinutesAgo(10 * i),
                    "http://127.0.0.1:1/n" + std::to_string(i), i == 5 ? 1 : 0);
      // One microblog item with an empty title carries its text in nrzy. It is five minutes old,
      // newer than every news item.
      db->Execute("insert into newstab(keyword, title, bt, dtime, url, source, zt, newstype, nrzy) "
                  "values(?, '', '', ?, 'http://127.0.0.1:1/w', '财经博主', 0, '微博', ?)",
                  std::string("降准"), MinutesAgo(5), std::string("央行降准的微博讨论"));
      // A subscription group, then a page under it that takes the group's id, then a report keyed
      // by LastInsertId, which by then is the page's id.
      db->Execute("insert into ordertop(topname, iord) values(?, 1)", std::string("券商研报"));
      db->Execute(
          "insert into orderpage(webname, website, topid, isvalid) values(?, 'http://127.0.0.1:1/', ?, 1)",
          std::string("研报首页"), db->LastInsertId());
      db->Execute("insert into blogstab(keyid, title, dtime, url, source, zt) values(?, ?, ?, "
                  "'http://127.0.0.1:1/r', '研报网', 0)",
                  db->LastInsertId(), std::string("券商晨会纪要"), MinutesAgo(3));
      // Adjust runs while the database is still open, so a fixture's extra settings and rows exist
      // before InitSystem reads them.
      Adjust(*db);
    }
    // With screenshots on, the real page assets are copied into the folder's image/ directory, so
    // the pictures look like the program.
    if (qEnvironmentVariableIsSet("LANSHAN_SCREENSHOTS")) // pictures with the pages' own assets
      QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(LANSHAN_ASSETS_DIR "/."),
                                               folder_.Path() + QStringLiteral("image/")});
    window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    // The ender is an empty function, so nothing the window does to end the program stops the test
    // run.
    window_->SetProgramEnder([] {});
    // Each link the window would hand to the desktop is recorded here as program plus address
    // instead of being opened. Several tests expect it to stay empty.
    window_->SetLinkOpener(
        [this](const QString& program, const QString& address) { opened_ << program + address; });
    // Setup stops here unless start-up reached the running state.
    ASSERT_EQ(window_->InitSystem(), TfrmMain::StartState::Running);
    window_->resize(1200, 760);
    window_->move(0, 0);
    window_->show();
    // page_ is the embedded view's page, found by object name and owned by the window.
    page_ = window_->findChild<QWebEngineView*>(QStringLiteral("EmbeddedWB1"))->page();
    // The portal is ready once the newest item's title is in the body text. Every test starts from
    // that view.
    ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("降准新闻第1条")));
  }

  // Settings or rows a fixture adds to the database before the window starts.
  virtual void Adjust(store::Database&) {}

  // A missing child is reported with its object name, and the call goes on returning nullptr.
  template <class T> T* Find(const char* name) {
    T* found = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Clicks the first link of the shown page whose address is `href`.
  void ClickLink(const QString& href) {
    // %1 is the exact href, so only an anchor whose attribute matches character for character is
    // clicked, and only the first such anchor.
    RunScript(page_, QStringLiteral("document.querySelector('a[href=\"%1\"]').click()").arg(href));
  }

  // Gives the shown page's file path. It is empty when the page's URL is not a file URL.
  QString FileShown() const { return page_->url().toLocalFile(); }

  // With LANSHAN_SCREENSHOTS set to a folder, the screen as the page shows it.
  static void Screenshot(const char* name) {
    // Without the variable this returns at once. Otherwise it waits 1.5 s for rendering, then
    // grabs the whole root window into <folder>/<name>.png.
    const QString folder = qEnvironmentVariable("LANSHAN_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(1500);
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"),
                       folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")});
  }

  // Holds the database and the image folder that the window works in.
  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  // Filled by the link opener set up in SetUp.
  QStringList opened_;
  std::unique_ptr<TfrmMain> window_;
  // Not owned. It stays valid while window_ lives.
  QWebEnginePage* page_ = nullptr;
};

// The label reads 第1/3页 because 13 items at 5 per page make 3 pages. Item 5 closes page 1 and item
// 6 opens page 2.
TEST_F(NavigationTest, ClassLinkOpensTheCategoryPageAndTheBarPagesThroughIt) {
  ClickLink(QStringLiteral("CLASS:宏观经济"));
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("宏观经济当前新闻网页信息数")));
  Screenshot("category");
  EXPECT_EQ(window_->View().viewKind, pages::ViewState::Category);
  EXPECT_EQ(window_->View().subject, "宏观经济");
  EXPECT_EQ(Find<QLabel>("Label10")->text(), QStringLiteral("第1/3页"));
  EXPECT_TRUE(BodyText(page_).contains(QStringLiteral("降准新闻第5条")));
  EXPECT_FALSE(BodyText(page_).contains(QStringLiteral("降准新闻第6条")));

  // NEXT:1 moves one page forward: page 2 holds items 6-10 and drops item 1.
  ClickLink(QStringLiteral("NEXT:1"));
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("降准新闻第6条")));
  EXPECT_EQ(window_->View().pageNo, 2);
  EXPECT_EQ(Find<QLabel>("Label10")->text(), QStringLiteral("第2/3页"));
  EXPECT_FALSE(BodyText(page_).contains(QStringLiteral("降准新闻第1条")));

  // The paging panel's last-page button, then NEXT on the last page stays there.
  Find<QPushButton>("SpeedButton6")->click();
  // Item 13 appears only on page 3, the last.
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("降准新闻第13条")));
  ClickLink(QStringLiteral("NEXT:1"));
  // Clicking NEXT on the last page leaves pageNo at 3 rather than going past it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->View().pageNo == 3; }, kPageTimeoutMs));
  EXPECT_TRUE(opened_.isEmpty());
}

// N70 switches to the microblog layout, shown from weibo.htm, and sets ComboBox3 to its second
// entry. N71 returns to news.htm.
TEST_F(NavigationTest, PopUpMenuSwitchesToMicroblogAndForumLayouts) {
  Screenshot("portal");
  Find<QAction>("N70")->trigger();
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("央行降准的微博讨论")));
  Screenshot("weibo");
  EXPECT_TRUE(window_->View().weiboMode);
  EXPECT_TRUE(FileShown().endsWith(QStringLiteral("/image/weibo.htm")));
  EXPECT_EQ(Find<QComboBox>("ComboBox3")->currentIndex(), 1);

  Find<QAction>("N71")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return FileShown().endsWith(QStringLiteral("/image/news.htm")); },
                              kPageTimeoutMs));
  EXPECT_FALSE(window_->View().weiboMode);

  // N100 shows the forum layout, ansxx.htm, and its BBS:NEW link makes 新闻 the forum kind.
  Find<QAction>("N100")->trigger();
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("显示新闻和网页")));
  Screenshot("forum");
  EXPECT_TRUE(FileShown().endsWith(QStringLiteral("/image/ansxx.htm")));
  ClickLink(QStringLiteral("BBS:NEW"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->View().forumKind == "新闻"; }, kPageTimeoutMs));
}

// ToolButton13 shows every subscription, selects the second tab of pgc1 and the third entry of
// ComboBox3.
TEST_F(NavigationTest, SubscriptionsFromTheToolbarAndTheTree) {
  Find<QAction>("ToolButton13")->trigger();
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("券商晨会纪要")));
  Screenshot("subscriptions");
  EXPECT_TRUE(FileShown().endsWith(QStringLiteral("/image/order.htm")));
  EXPECT_EQ(window_->View().viewKind, pages::ViewState::AllSubscriptions);
  EXPECT_EQ(Find<QTabWidget>("pgc1")->currentIndex(), 1);
  EXPECT_EQ(Find<QComboBox>("ComboBox3")->currentIndex(), 2);

  auto* tree = Find<QTreeWidget>("TreeView2");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* subscribedPage = tree->topLevelItem(0)->child(0);
  ASSERT_NE(subscribedPage, nullptr);
  // The signal is emitted directly with the group's first child, the seeded page, rather than by
  // simulating a double click.
  Q_EMIT tree->itemDoubleClicked(subscribedPage, 0);
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("研报首页当前订阅新闻")));
  EXPECT_EQ(window_->View().viewKind, pages::ViewState::SubscribedPage);
}

// The portal and the category page each leave one snapshot, so the history holds two and TreeView3
// lists two.
TEST_F(NavigationTest, BackAndForwardMoveOverTheSnapshots) {
  ClickLink(QStringLiteral("CLASS:宏观经济"));
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("宏观经济当前新闻网页信息数")));
  ASSERT_EQ(window_->SnapshotNodes().size(), 2u);
  EXPECT_EQ(Find<QTreeWidget>("TreeView3")->topLevelItemCount(), 2);

  // Back shows the first snapshot file and forward the second, rather than rebuilding the views.
  Find<QAction>("N87")->trigger(); // back: the portal's snapshot
  ASSERT_TRUE(QTest::qWaitFor([&] { return FileShown().endsWith(QStringLiteral("/image/history1.htm")); },
                              kPageTimeoutMs))
      << FileShown().toStdString();
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("我的新闻当前信息数")));
  Find<QAction>("N88")->trigger(); // forward: the category page's snapshot
  ASSERT_TRUE(QTest::qWaitFor([&] { return FileShown().endsWith(QStringLiteral("/image/history2.htm")); },
                              kPageTimeoutMs));
  // The view did not change, so a refresh rebuilds the category page.
  window_->findChild<QAction*>(QStringLiteral("btnTry"))->trigger();
  // After the refresh the page is built again. The cursor is -1, meaning it is no longer on a
  // snapshot, and a third snapshot exists.
  ASSERT_TRUE(QTest::qWaitFor([&] { return FileShown().endsWith(QStringLiteral("/image/news.htm")); },
                              kPageTimeoutMs));
  EXPECT_EQ(window_->View().historyCursor, -1);
  EXPECT_EQ(window_->SnapshotNodes().size(), 3u);
}

TEST_F(NavigationTest, SearchForUnreadItemsListsOnlyThemAndHidesThePagingPanel) {
  // Ticking chk1 shows the search panel Panel7.
  Find<QCheckBox>("chk1")->setChecked(true);
  EXPECT_TRUE(Find<QFrame>("Panel7")->isVisible());
  // Every item but the fifth is read by now; one more is unread again.
  {
    // A second connection to news.mdb, opened while the window runs, marks item 2 unread again.
    store::Database db(folder_.File("news.mdb"));
    db.Execute("update newstab set zt=0 where title=?", std::string("降准新闻第2条"));
  }
  Find<QComboBox>("ComboBox1")->setCurrentIndex(2); // 新消息
  Find<QPushButton>("BitBtn1")->click();
  EXPECT_TRUE(window_->View().filterClause.unreadOnly);
  // The list is right once item 2 is present and item 1, still read, is absent.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QString text = BodyText(page_);
        return text.contains(QStringLiteral("降准新闻第2条")) &&
               !text.contains(QStringLiteral("降准新闻第1条"));
      },
      kPageTimeoutMs))
      << BodyText(page_).toStdString();
  // The unread list hides the paging panel, and the search button stays usable.
  EXPECT_FALSE(Find<QFrame>("navigate")->isVisible());
  EXPECT_TRUE(Find<QPushButton>("BitBtn1")->isEnabled());

  Find<QPushButton>("BitBtn2")->click(); // cancel: every item again
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("降准新闻第1条")));
  // Cancelling clears the whole filter, so item 1 comes back.
  EXPECT_TRUE(window_->View().filterClause.empty());
}

TEST_F(NavigationTest, WheelWithZHeldZoomsAndThePagingPanelClosesByItsLabel) {
  auto& browser = window_->MainBrowser();
  // The zoom starts from a known 100.
  browser.SetZoom(100);
  const auto wheel = [&] { TurnWheelUp(browser); };
  wheel(); // without the key the page scrolls
  EXPECT_EQ(browser.Zoom(), 100);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
  QCoreApplication::sendEvent(window_.get(), &press);
  // With Z held, one wheel step up adds 5: 100 becomes 105. After the release, the wheel scrolls
  // again and the zoom stays at 105.
  wheel();
  EXPECT_EQ(browser.Zoom(), 105);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
  QCoreApplication::sendEvent(window_.get(), &release);
  wheel();
  EXPECT_EQ(browser.Zoom(), 105);

  // A paged view offers the panel; "X" closes it.
  ClickLink(QStringLiteral("CLASS:宏观经济"));
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("宏观经济当前新闻网页信息数")));
  // N85 shows the paging panel. It is offered here because the category view is paged.
  Find<QAction>("N85")->trigger();
  auto* panel = Find<QFrame>("navigate");
  ASSERT_TRUE(panel->isVisible());
  auto* close = Find<QLabel>("Label9");
  // Only a press is sent, at local point (2,2) inside the label. That press alone closes the
  // panel.
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), close->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(close, &click);
  EXPECT_FALSE(panel->isVisible());
}

// Links that name no web address open nothing: an item link written as "#"
// (the page's own file) and a script's window.open of a local file.
TEST_F(NavigationTest, LinksToLocalFilesOpenNothing) {
  // The page's single link points at "#", its own file, and opens a new window.
  const std::string path = WriteLinkPage(folder_, {"<A id=own href=\"#\" target=_blank>无地址的条目</A>"});
  window_->MainBrowser().Navigate(QString::fromStdString(path));
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("无地址的条目")));

  RunScript(page_, QStringLiteral("document.getElementById('own').click()"));
  RunScript(page_, QStringLiteral("window.open('file:///etc/passwd')"));
  // The window records every address it is asked to open. Both requests must arrive, and the
  // script's local-file address must be among them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->ReceivedLinkAddresses().size() >= 2; }, kPageTimeoutMs))
      << window_->ReceivedLinkAddresses().join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(window_->ReceivedLinkAddresses().contains(QStringLiteral("file:///etc/passwd")));
  // Links open in the built-in browser window here; none was made.
  EXPECT_EQ(Tfrmbrowser::Existing(), nullptr);
  EXPECT_TRUE(opened_.isEmpty());
}

// Common websites open inside the main window, as outside pages.
class OutsidePageTest : public NavigationTest {
protected:
  // Outside pages open inside the main window, and one common website makes TreeView1 hold exactly
  // one item.
  void Adjust(store::Database& db) override {
    db.Execute("update sysset set pageopenstyle='系统内部'");
    db.Execute("insert into weblink(webname, website) values('本机', 'http://127.0.0.1:1/')");
  }
};

// N6 opens the listed site as an outside page, where the microblog search switch Panel8 is hidden.
// Double-clicking the category returns to the microblog layout, and the switch shows again.
TEST_F(OutsidePageTest, MicroblogCategoryAfterAnOutsidePageShowsTheSearchSwitch) {
  Find<QAction>("N70")->trigger();
  ASSERT_TRUE(WaitForBodyText(page_, QStringLiteral("央行降准的微博讨论")));
  auto* list = Find<QListWidget>("ListView1");
  ASSERT_EQ(list->count(), 1);
  list->setCurrentItem(list->item(0));
  Find<QAction>("N6")->trigger();
  ASSERT_EQ(window_->View().viewKind, pages::ViewState::Outside);
  auto* searchSwitch = Find<QWidget>("Panel8");
  ASSERT_FALSE(searchSwitch->isVisible());

  auto* tree = Find<QTreeWidget>("TreeView1");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(0), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FileShown().endsWith(QStringLiteral("/image/weibo.htm")); },
                              kPageTimeoutMs));
  EXPECT_EQ(window_->View().viewKind, pages::ViewState::Category);
  EXPECT_TRUE(window_->View().weiboMode);
  EXPECT_TRUE(searchSwitch->isVisible());
}

} // namespace
} // namespace lanshan::gui::testing
