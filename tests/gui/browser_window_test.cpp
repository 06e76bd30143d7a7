// The built-in browser window with the real main window and WebEngine: links
// opened in it, favourites kept across a restart, its stored geometry, the
// tree's folder commands, the workbook round trip, and web pages kept away
// from local files. Every page comes from the test's folder or 127.0.0.1.
#include "gui/app/main_window.h"
#include "gui/browser/add_favourite_dialog.h"
#include "gui/browser/browser_window.h"
#include "gui/browser/outside_pages_profile.h"
#include "gui_test_support.h"
#include "net/local_server.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEngineView>

namespace lanshan::gui::testing {
namespace {

// Content type for every served page. Without the UTF-8 charset the Chinese titles and text would
// not decode as written.
constexpr char kHtml[] = "text/html; charset=utf-8";

// Fixture with a real main window over a program folder. The folder holds a local secret.html and
// a database with the browser settings and one web link. A local server serves /page and /remote.
class BrowserWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Path() is joined directly to the file name, so it ends with a separator.
    secretPath_ = folder_.Path() + QStringLiteral("secret.html");
    folder_.WriteText("secret.html",
                      "<html><head><title>SECRET</title></head><body>local secret</body></html>");
    // The secret file's file: URL is captured by value into the /remote handler, which runs after
    // SetUp's locals are gone.
    const std::string secretUrl = QUrl::fromLocalFile(secretPath_).toString().toStdString();
    server_.Http().Get("/page", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><head><title>本地测试页</title></head><body>测试页面内容</body></html>", kHtml);
    });
    // /remote links to the secret file, loads it as an image and fetches it. The results collect
    // in div r: "img-refused;" from the image's onerror, and "read:" plus the text or
    // "fetch-refused;" from the fetch.
    server_.Http().Get("/remote", [secretUrl](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html><head><title>远程页</title></head><body>"
          "<a id='local' href='" +
              secretUrl +
              "'>本地文件</a><div id='r'></div>"
              "<img src='" +
              secretUrl +
              "' onerror=\"r.textContent+='img-refused;'\">"
              "<script>fetch('" +
              secretUrl +
              "').then(x => x.text()).then("
              "t => { r.textContent += 'read:' + t; }, e => { r.textContent += 'fetch-refused;'; });"
              "</script></body></html>",
          kHtml);
    });
    server_.Start();
    {
      // The database handle is scoped to this block, so it is closed before the main window opens
      // the same folder.
      auto db = folder_.CreateDatabase();
      // The stored browser geometry is left 20, top 30, width 700, height 500. The first test
      // checks the width of 700.
      db->Execute("update sysset set pageopenstyle='系统内部', bleft=20, btop=30, bwidth=700, bheight=500");
      // This weblink row is what later appears as the single entry of the W1 menu.
      db->Execute("insert into weblink(webname, website) values(?, ?)", std::string("本地站"),
                  server_.Url("/page"));
    }
    StartMainWindow();
  }

  void TearDown() override {
    window_.reset();
    // Destroying the main window must also end the browser window, so no browser window carries
    // over into the next test.
    EXPECT_TRUE(QTest::qWaitFor([] { return Tfrmbrowser::Existing() == nullptr; }, kPageTimeoutMs));
  }

  // A fresh main window over the same program folder, as after a restart.
  void StartMainWindow() {
    // The old window is destroyed before the new one is built over the same folder.
    window_.reset();
    window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    // Ending the program does nothing here.
    window_->SetProgramEnder([] {});
    // The link opener only records program plus address in opened_. Tests check that it stays
    // empty, which shows nothing was handed to another program.
    window_->SetLinkOpener(
        [this](const QString& program, const QString& address) { opened_ << program + address; });
    ASSERT_EQ(window_->InitSystem(), TfrmMain::StartState::Running);
    window_->show();
  }

  Tfrmbrowser* Browser() {
    Tfrmbrowser* browser = Tfrmbrowser::Existing();
    // A missing window is recorded as a failure but null is still returned.
    EXPECT_NE(browser, nullptr);
    return browser;
  }
  // Looks up a child of the browser window by object name, such as Edit1, W1, F1 or TreeView1.
  template <class T> T* In(const char* name) { return Browser()->findChild<T*>(QString::fromLatin1(name)); }
  QWebEnginePage* Page() { return Browser()->View()->page(); }

  bool WaitForCaption(const QString& title) {
    // The caption is a fixed prefix followed by the page title.
    return QTest::qWaitFor(
        [&] { return Browser()->windowTitle() == QStringLiteral("岚杉新闻浏览器---") + title; },
        kPageTimeoutMs);
  }

  void CloseBrowser() {
    Browser()->close();
    // Close may remove the window later, so this waits until Existing reports none.
    ASSERT_TRUE(QTest::qWaitFor([] { return Tfrmbrowser::Existing() == nullptr; }, kPageTimeoutMs));
  }

  QTreeWidgetItem* FindNode(const QString& text) {
    // Searches the whole tree for an exact match and returns the first one, or null.
    const auto found = In<QTreeWidget>("TreeView1")->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }

  QAction* FindMenuAction(QMenu* menu, const QString& text) {
    // Searches depth-first through submenus and returns the first action whose text matches.
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return action;
      if (action->menu())
        if (QAction* inner = FindMenuAction(action->menu(), text)) return inner;
    }
    return nullptr;
  }

  // The add/edit dialog answers with this folder and, when given, this name.
  void AnswerDialog(const QString& folder, const QString& name = QString()) {
    // Each time the dialog opens, it records "title|name|folder" as it was shown. It then sets the
    // name only when one was given, because a null QString keeps the proposed name. Next it sets
    // the folder and clicks BitBtn1. The result is true only if the dialog accepted.
    Browser()->SetDialogRunner([this, folder, name](TfrmAddFavor& dialog) {
      dialogSeen_ << dialog.windowTitle() + QLatin1Char('|') + dialog.Edit1->text() + QLatin1Char('|') +
                         dialog.ComboBox1->currentText();
      if (!name.isNull()) dialog.Edit1->setText(name);
      dialog.ComboBox1->setEditText(folder);
      dialog.BitBtn1->click();
      return dialog.result() == QDialog::Accepted;
    });
  }

  std::int64_t Stored(const char* sql) {
    // Opens news.mdb directly, so the value is what was written to the database and not what the
    // window holds in memory.
    store::Database db(folder_.File("news.mdb"));
    return db.QueryInt(sql);
  }

  ProgramFolder folder_;
  net::testing::LocalServer server_;
  QString secretPath_;
  ScriptedPrompts prompts_;
  QStringList opened_;
  QStringList dialogSeen_;
  // window_ is declared last, so it is destroyed before prompts_, server_ and folder_, which it
  // was given.
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(BrowserWindowTest, LinkOpensInTheWindowAndItsFavouriteOutlivesARestart) {
  const QString address = QString::fromStdString(server_.Url("/page"));
  // The link must open in the built-in window, leaving opened_ empty. The window takes its width
  // of 700 from the stored bwidth, and favourites start hidden.
  window_->HandleNewWindow(address);
  ASSERT_TRUE(WaitForCaption(QStringLiteral("本地测试页")));
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_EQ(Browser()->objectName(), QStringLiteral("frmBrowser"));
  EXPECT_TRUE(Browser()->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(Browser()->isVisible());
  EXPECT_FALSE(Browser()->FavouritesVisible());
  EXPECT_EQ(In<QLineEdit>("Edit1")->text(), address);
  EXPECT_EQ(Browser()->width(), 700);
  QMenu* websites = In<QMenu>("W1");
  ASSERT_EQ(websites->actions().size(), 1);
  // The W1 entry is the weblink name, "& " and the address.
  EXPECT_EQ(websites->actions()[0]->text(), QStringLiteral("本地站& ") + address);

  // The dialog first proposes the page title with an empty folder. Answering a new folder name
  // files the node, named "title_address", under that folder and expands it.
  AnswerDialog(QStringLiteral("财经网站"));
  In<QPushButton>("BitBtn2")->click();
  EXPECT_EQ(dialogSeen_, QStringList{QStringLiteral("加入收藏|本地测试页|")});
  const QString nodeText = QStringLiteral("本地测试页_") + address;
  QTreeWidgetItem* node = FindNode(nodeText);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->parent()->text(0), QStringLiteral("财经网站"));
  EXPECT_TRUE(node->parent()->isExpanded());

  // A second link reuses the window.
  Tfrmbrowser* first = Browser();
  // A second open must reuse the same window object.
  window_->OpenInBrowserWindow("about:blank", true);
  EXPECT_EQ(Tfrmbrowser::Existing(), first);
  CloseBrowser();

  StartMainWindow();
  // After the restart, N60 opens the window with favourites shown. The favourite stored before the
  // restart is found both in the tree and in the F1 menu.
  window_->findChild<QAction*>(QStringLiteral("N60"))->trigger();
  ASSERT_NE(Tfrmbrowser::Existing(), nullptr);
  EXPECT_TRUE(Browser()->FavouritesVisible());
  ASSERT_NE(FindNode(nodeText), nullptr);
  Browser()->TreeView1DblClick(FindNode(nodeText));
  ASSERT_TRUE(WaitForCaption(QStringLiteral("本地测试页")));
  Browser()->BrowserNavigate(QStringLiteral("about:blank"));
  // The F1 menu entry is the title, "&  " with two spaces, and the address. This is unlike the
  // single space in W1.
  QAction* item = FindMenuAction(In<QMenu>("F1"), QStringLiteral("本地测试页&  ") + address);
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(WaitForCaption(QStringLiteral("本地测试页")));
  EXPECT_EQ(In<QLineEdit>("Edit1")->text(), address);
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(BrowserWindowTest, GeometryIsStoredOnlyAboveOneHundredPixels) {
  window_->findChild<QAction*>(QStringLiteral("ToolButton4"))->trigger();
  // 640 by 480 is above 100 on both sides, so it is stored on close, both in the database and in
  // the running settings.
  Browser()->resize(640, 480);
  const int left = Browser()->x();
  CloseBrowser();
  EXPECT_EQ(Stored("select bwidth from sysset"), 640);
  EXPECT_EQ(Stored("select bheight from sysset"), 480);
  EXPECT_EQ(Stored("select bleft from sysset"), left);
  EXPECT_EQ(window_->CurrentSettings()->bwidth, 640);

  struct Shrunk {
    int width, height;
  };
  // Each shrunk size has a side of 100 or less, and 100x400 shows that exactly 100 is not enough.
  // After each close the stored size stays 640 by 480, and the next open uses it again.
  for (const Shrunk size : {Shrunk{100, 400}, Shrunk{400, 100}, Shrunk{60, 60}}) {
    window_->findChild<QAction*>(QStringLiteral("ToolButton4"))->trigger();
    EXPECT_EQ(Browser()->size(), QSize(640, 480)); // placed by the kept geometry
    Browser()->resize(size.width, size.height);
    ASSERT_EQ(Browser()->size(), QSize(size.width, size.height));
    CloseBrowser();
    EXPECT_EQ(Stored("select bwidth from sysset"), 640);
    EXPECT_EQ(Stored("select bheight from sysset"), 480);
  }
}

TEST_F(BrowserWindowTest, MultimediaOptionChangesOnlyTheRunningProgram) {
  window_->OpenInBrowserWindow("about:blank", true);
  // Multimedia starts off with the page muted. N4 flips st1 and the mute state in memory only,
  // while the stored st1 stays 0.
  EXPECT_FALSE(In<QAction>("N4")->isChecked());
  EXPECT_TRUE(Page()->isAudioMuted());
  In<QAction>("N4")->trigger();
  EXPECT_EQ(window_->CurrentSettings()->st1, 1);
  EXPECT_FALSE(Page()->isAudioMuted());
  EXPECT_EQ(Stored("select st1 from sysset"), 0);
  In<QAction>("N4")->trigger();
  EXPECT_EQ(window_->CurrentSettings()->st1, 0);
  EXPECT_TRUE(Page()->isAudioMuted());
}

TEST_F(BrowserWindowTest, WebPageCannotReachALocalFile) {
  window_->OpenInBrowserWindow(server_.Url("/remote"), true);
  ASSERT_TRUE(WaitForCaption(QStringLiteral("远程页")));
  // Both refusal marks must appear, so the image load and the fetch of the local file each failed.
  ASSERT_TRUE(WaitForBodyText(Page(), QStringLiteral("img-refused;")));
  ASSERT_TRUE(WaitForBodyText(Page(), QStringLiteral("fetch-refused;")));

  QStringList seen;
  // Every URL the page moves to is recorded. No file: entry may appear after the link is clicked.
  QObject::connect(Page(), &QWebEnginePage::urlChanged, Browser(),
                   [&seen](const QUrl& url) { seen << url.toString(); });
  // The title set after 1.5 seconds can only appear if the click left the page where it was.
  RunScript(Page(), QStringLiteral("document.getElementById('local').click();"
                                   "setTimeout(() => { document.title = 'still-here'; }, 1500);"));
  ASSERT_TRUE(WaitForCaption(QStringLiteral("still-here")));
  EXPECT_EQ(Page()->url().scheme(), QStringLiteral("http"));
  EXPECT_TRUE(seen.filter(QStringLiteral("file:")).isEmpty()) << seen.join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(BodyText(Page()).contains(QStringLiteral("local secret")));

  // The same file given as an address opens: the refusal is for web pages, not for the file.
  Browser()->BrowserNavigate(secretPath_);
  EXPECT_TRUE(WaitForCaption(QStringLiteral("SECRET")));
}

// One case for RefusesFileRequest: the requested url, whether it is a main-frame load, the
// initiator origin, the first-party URL, and the expected answer.
struct FileRequestCase {
  const char* name;
  const char* url;
  bool mainFrame;
  const char* initiator;
  const char* firstParty;
  bool refused;
};

class FileRequestRule : public ::testing::TestWithParam<FileRequestCase> {};

TEST_P(FileRequestRule, WebPagesNeverReachFiles) {
  const FileRequestCase& c = GetParam();
  const FileRequest request{QUrl(QString::fromLatin1(c.url)), c.mainFrame,
                            QUrl(QString::fromLatin1(c.initiator)), QUrl(QString::fromLatin1(c.firstParty))};
  // The cases show the rule. A file request is refused whenever the initiator is a web origin or
  // the opaque "null", even inside a local page, and also for an upper-case FILE scheme. It is
  // allowed as a main-frame address with no initiator, or as part of a local page with a file or
  // empty initiator. A web address is never refused.
  EXPECT_EQ(RefusesFileRequest(request), c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileRequestRule,
    ::testing::Values(
        FileRequestCase{"WebPageLinkToFile", "file:///etc/passwd", true, "http://127.0.0.1",
                        "file:///etc/passwd", true},
        FileRequestCase{"WebPagePictureFromFile", "file:///tmp/a.png", false, "https://example.com",
                        "https://example.com/", true},
        FileRequestCase{"WebFrameInLocalPage", "file:///tmp/a.png", false, "http://127.0.0.1",
                        "file:///tmp/p.htm", true},
        FileRequestCase{"OpaqueOrigin", "file:///tmp/a.png", false, "null", "http://127.0.0.1/", true},
        FileRequestCase{"UpperCaseScheme", "FILE:///tmp/a.png", false, "http://127.0.0.1", "", true},
        FileRequestCase{"AddressGivenToTheBrowser", "file:///tmp/p.htm", true, "", "file:///tmp/p.htm",
                        false},
        FileRequestCase{"LocalPagePicture", "file:///tmp/a.png", false, "file:///", "file:///tmp/p.htm",
                        false},
        FileRequestCase{"LocalPagePartWithoutInitiator", "file:///tmp/a.png", false, "", "file:///tmp/p.htm",
                        false},
        FileRequestCase{"PartOfNoLocalPage", "file:///tmp/a.png", false, "", "http://127.0.0.1/", true},
        FileRequestCase{"WebAddress", "http://127.0.0.1/x", false, "http://127.0.0.1", "", false}),
    [](const ::testing::TestParamInfo<FileRequestCase>& param) { return std::string(param.param.name); });

TEST_F(BrowserWindowTest, TreeCommandsKeepFoldersAndPages) {
  window_->findChild<QAction*>(QStringLiteral("ToolButton4"))->trigger();
  // With only about:blank showing, adding a favourite is refused with a message.
  In<QPushButton>("BitBtn2")->click(); // about:blank
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("不能收藏单条微博或空白地址的页面")});
  prompts_.informed.clear();

  // The first answer " 我的 '收藏'? " is stored as 我的收藏, so spaces, quotes and question marks are
  // dropped. The second answer is the same name, which N14 refuses as a duplicate.
  prompts_.texts = {QStringLiteral(" 我的 '收藏'? "), QStringLiteral("我的收藏")};
  In<QAction>("N14")->trigger();
  ASSERT_NE(FindNode(QStringLiteral("我的收藏")), nullptr);
  EXPECT_EQ(In<QTreeWidget>("TreeView1")->currentItem()->text(0), QStringLiteral("我的收藏"));
  In<QAction>("N14")->trigger();
  // Each prompt is recorded as title, "|", then the question.
  EXPECT_EQ(prompts_.asked.front(), QStringLiteral("新增收藏文件夹　|请输入收藏文件夹名:　"));
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("收藏文件夹名[我的收藏]已经存在,不能重复!")});
  // The new folder also appears in the F1 menu as its name followed by "&".
  EXPECT_NE(FindMenuAction(In<QMenu>("F1"), QStringLiteral("我的收藏&")), nullptr);

  // An empty name is refused by the dialog, which stays open.
  Browser()->BrowserNavigate(QString::fromStdString(server_.Url("/page")));
  ASSERT_TRUE(WaitForCaption(QStringLiteral("本地测试页")));
  prompts_.informed.clear();
  // A name of only spaces is refused and nothing reaches favorpage.
  AnswerDialog(QStringLiteral("我的收藏"), QStringLiteral("  "));
  In<QPushButton>("BitBtn2")->click();
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("收藏名称不能为空!")});
  EXPECT_EQ(Stored("select count(*) from favorpage"), 0);

  AnswerDialog(QStringLiteral("我的收藏"));
  In<QPushButton>("BitBtn2")->click();
  QTreeWidgetItem* page =
      FindNode(QStringLiteral("本地测试页_") + QString::fromStdString(server_.Url("/page")));
  ASSERT_NE(page, nullptr);

  // Page commands refuse a folder, then edit and delete the page.
  In<QTreeWidget>("TreeView1")->setCurrentItem(page->parent());
  prompts_.informed.clear();
  In<QAction>("N18")->trigger();
  In<QAction>("N17")->trigger();
  EXPECT_EQ(prompts_.informed,
            (QStringList{QStringLiteral("请选择要编辑的收藏!"), QStringLiteral("请选择要删除的收藏!")}));
  In<QTreeWidget>("TreeView1")->setCurrentItem(page);
  dialogSeen_.clear();
  // The edit dialog opens with title 编辑收藏, the current name and folder. Answering a new folder and
  // name moves and renames the node.
  AnswerDialog(QStringLiteral("新夹"), QStringLiteral("改过的名字"));
  In<QAction>("N18")->trigger();
  EXPECT_EQ(dialogSeen_, QStringList{QStringLiteral("编辑收藏|本地测试页|我的收藏")});
  page = FindNode(QStringLiteral("改过的名字_") + QString::fromStdString(server_.Url("/page")));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->parent()->text(0), QStringLiteral("新夹"));

  In<QTreeWidget>("TreeView1")->setCurrentItem(page);
  // The single true answer confirms the deletion, and the question quotes the node's text.
  prompts_.answers = {true};
  In<QAction>("N17")->trigger();
  EXPECT_EQ(prompts_.asked.back(), QStringLiteral("删除收藏确认|您确认要删除收藏[改过的名字_") +
                                       QString::fromStdString(server_.Url("/page")) + QStringLiteral("]么?"));
  EXPECT_EQ(Stored("select count(*) from favorpage"), 0);

  // Folder commands: rename, then delete after confirming.
  In<QTreeWidget>("TreeView1")->setCurrentItem(FindNode(QStringLiteral("我的收藏")));
  // 改名?夹 is stored as 改名夹, since the question mark is dropped as in the names above.
  prompts_.texts = {QStringLiteral("改名?夹")};
  In<QAction>("N16")->trigger();
  ASSERT_NE(FindNode(QStringLiteral("改名夹")), nullptr);
  In<QTreeWidget>("TreeView1")->setCurrentItem(FindNode(QStringLiteral("改名夹")));
  // Deleting the renamed folder after confirming removes it from the tree and from favorcls.
  prompts_.answers = {true};
  In<QAction>("N15")->trigger();
  EXPECT_EQ(FindNode(QStringLiteral("改名夹")), nullptr);
  EXPECT_EQ(Stored("select count(*) from favorcls where clsname='改名夹'"), 0);
}

TEST_F(BrowserWindowTest, FavouritesGoToAWorkbookAndComeBack) {
  window_->OpenInBrowserWindow(server_.Url("/page"), false);
  ASSERT_TRUE(WaitForCaption(QStringLiteral("本地测试页")));
  // An empty folder answer leaves the page in 默认分类, the folder deleted further down.
  AnswerDialog(QString());
  In<QPushButton>("BitBtn2")->click();
  const QString workbook = folder_.Path() + QStringLiteral("favourites.xlsx");
  QStringList captions;
  // The chooser always returns the same workbook and records each caption, so the test can check
  // which dialogs asked.
  Browser()->SetFileChooser([&](bool, const QString& caption) {
    captions << caption;
    return workbook;
  });
  In<QAction>("N12")->trigger();
  EXPECT_EQ(prompts_.informed.back(), QStringLiteral("导出收藏夹完成，保存在文件:") + workbook);
  // A second export asks before replacing the file; No leaves it.
  const int informedBefore = static_cast<int>(prompts_.informed.size());
  In<QAction>("N12")->trigger();
  // No answer is queued, so the overwrite question gets No and no completion message is added.
  EXPECT_EQ(prompts_.asked.back(), QStringLiteral("询问|该文件已经存在，要覆盖吗？"));
  EXPECT_EQ(prompts_.informed.size(), informedBefore);

  // Importing what is stored adds nothing and names what was left out.
  In<QAction>("N13")->trigger();
  // The page is already stored by address, so the import skips it and names it in the message.
  EXPECT_EQ(prompts_.informed.back(),
            QStringLiteral("导入收藏夹完成，以下页面因为已经网址已存在于收藏夹中而放弃导入:本地测试页"));
  EXPECT_EQ(captions,
            (QStringList{QStringLiteral("导出收藏夹保存为..."), QStringLiteral("导出收藏夹保存为..."),
                         QStringLiteral("请选择收藏夹EXCEL文件...")}));

  In<QTreeWidget>("TreeView1")->setCurrentItem(FindNode(QStringLiteral("默认分类")));
  prompts_.answers = {true};
  // Deleting 默认分类 after confirming also removes the page in it, leaving favorpage empty.
  In<QAction>("N15")->trigger();
  ASSERT_EQ(Stored("select count(*) from favorpage"), 0);
  // Importing into the empty store succeeds and restores the page's node under its address.
  In<QAction>("N13")->trigger();
  EXPECT_EQ(prompts_.informed.back(), QStringLiteral("导入收藏夹完成! "));
  EXPECT_NE(FindNode(QStringLiteral("本地测试页_") + QString::fromStdString(server_.Url("/page"))), nullptr);
}

} // namespace
} // namespace lanshan::gui::testing
