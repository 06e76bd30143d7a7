// The first start in an empty user data folder: the folder is made as
// `lanshan-cli init` makes one and the window comes up on it.
#include "gui/app/app_folder.h"
#include "gui/app/main_window.h"
#include "gui_test_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace lanshan::gui::testing {
namespace {

TEST(FirstStartTest, EmptyUserDataFolderIsMadeAndTheWindowRunsOnIt) {
  QTemporaryDir xdg;
  const QString appDir = xdg.path() + QStringLiteral("/lanshan-news/");
  const QByteArray oldAssets = qgetenv("LANSHAN_ASSETS");
  qputenv("LANSHAN_ASSETS", LANSHAN_ASSETS_DIR);
  const QString error = PrepareProgramFolder(appDir);
  if (oldAssets.isNull())
    qunsetenv("LANSHAN_ASSETS");
  else
    qputenv("LANSHAN_ASSETS", oldAssets);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("image/base.css")));
  EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("news.ini")));

  ScriptedPrompts prompts;
  TfrmMain window(appDir, prompts);
  window.SetProgramEnder([] {});
  EXPECT_EQ(window.InitSystem(), TfrmMain::StartState::Running);
  EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("image/news.htm")));
}

TEST(FirstStartTest, FolderThatLostItsDatabaseKeepsItsBackup) {
  ProgramFolder folder;
  folder.WriteText("news.bak", "the last good copy");
  EXPECT_TRUE(PrepareProgramFolder(folder.Path()).isEmpty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("news.mdb"))));
}

} // namespace
} // namespace lanshan::gui::testing
