// The note under the address of the source and subscribed-page dialogs:
// a feed, a page announcing one, a plain page; the dialog stays responsive
// while the address is being looked at.
#include "collect/fixture_site.h"
#include "gui/catalog/add_website_dialog.h"
#include "gui/widgets/user_prompts.h"
#include "gui_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace lanshan::gui::testing {
namespace {

using collect::testing::FixtureSite;

// Processes events until the note is not empty, within a generous limit (never a timing check).
QString WaitForNote(Tfrmaddweb& dialog) {
  for (int i = 0; i < 1200 && dialog.FeedNoteText().isEmpty(); ++i)
    QTest::qWait(50);
  return dialog.FeedNoteText();
}

class FeedNoteTest : public ::testing::Test {
protected:
  FeedNoteTest() {
    site.Page("/rss",
              "<?xml version=\"1.0\"?><rss><channel><item><title>降准</title><link>/a</link></item>"
              "<item><title>加息</title><link>/b</link></item></channel></rss>",
              "text/xml");
    site.Page("/page",
              "<html><head><link rel=\"alternate\" type=\"application/atom+xml\" href=\"/atom\"></head>"
              "<body>页</body></html>");
    site.Page("/plain", "<html><body><a href=\"/a\">页</a></body></html>");
  }
  // Types the address and leaves the field, as the user does.
  void Enter(Tfrmaddweb& dialog, const std::string& address) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"));
    edit->setText(QString::fromStdString(address));
    Q_EMIT edit->editingFinished();
  }

  FixtureSite site;
  ScriptedPrompts prompts;
};

TEST_F(FeedNoteTest, SaysWhenTheAddressIsOrAnnouncesAFeed) {
  const struct {
    std::string path;
    QString note;
  } cases[] = {
      {"/rss", QStringLiteral("提示：该网址是RSS/Atom订阅源，采集时直接读取其中的2条文章")},
      {"/page", QStringLiteral("提示：该网页提供订阅源 ") + QString::fromStdString(site.Url("/atom"))}};
  for (const auto& c : cases) {
    Tfrmaddweb dialog(prompts);
    dialog.ShowLists(true, true);
    dialog.EnableFeedNote({});
    dialog.show();
    Enter(dialog, site.Url(c.path));
    EXPECT_EQ(WaitForNote(dialog), c.note) << c.path;
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("feedNote"))->isVisible());
  }
}

TEST_F(FeedNoteTest, APlainPageLeavesNoNoteAndTheDialogNeverWaits) {
  site.Hold("/rss");
  Tfrmaddweb dialog(prompts);
  dialog.EnableFeedNote({});
  dialog.show();
  Enter(dialog, site.Url("/rss"));
  // The request is held by the server, yet the dialog's thread is back here.
  ASSERT_TRUE(site.WaitHeld(1));
  EXPECT_TRUE(dialog.FeedNoteText().isEmpty());
  Enter(dialog, site.Url("/plain")); // a new address replaces the held one's note
  site.ReleaseHolds();
  Enter(dialog, site.Url("/page"));
  EXPECT_EQ(WaitForNote(dialog),
            QStringLiteral("提示：该网页提供订阅源 ") + QString::fromStdString(site.Url("/atom")));
}

TEST_F(FeedNoteTest, CommonWebsitesGetNoNote) {
  Tfrmaddweb dialog(prompts);
  dialog.show();
  Enter(dialog, site.Url("/rss"));
  QTest::qWait(100);
  EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("feedNote"))->isVisible());
  EXPECT_EQ(site.Count("/rss"), 0);
}

} // namespace
} // namespace lanshan::gui::testing
