#include "gui/app/program_entry.h"

#include "gui/app/app_folder.h"
#include "gui/app/main_window.h"
#include "gui/app/qt_chinese.h"
#include "gui/app/single_instance.h"
#include "gui/app/splash_window.h"
#include "gui/app/startup_compaction.h"
#include "gui/app/startup_prompts.h"
#include "gui/app/version.h"
#include "gui/pages/pseudo_addresses.h"
#include "gui/widgets/artwork.h"
#include "gui/widgets/user_prompts.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QThread>

namespace lanshan::gui {

int RunProgram(int argc, char** argv) {
  // WebEngine needs the pseudo-address schemes and shared contexts before the application exists.
  RegisterPseudoAddressSchemes();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(ProgramTitle());
  QApplication::setWindowIcon(ProgramIcon());
  InstallQtChinese();

  MessageBoxPrompts prompts;
  QString folderError;
  const QString appDir = ProgramFolder(&folderError);
  if (appDir.isEmpty()) {
    prompts.Inform(folderError);
    return 1;
  }
  // The user's data folder may not exist before the first start; the lock lives in it.
  QDir().mkpath(appDir);
  SingleInstanceLock instance(appDir);
  if (!instance.TryClaim()) {
    prompts.Inform(QStringLiteral("系统已运行，请不要重复运行!"), QStringLiteral("提醒"));
    return 0;
  }
  if (const QString error = PrepareProgramFolder(appDir); !error.isEmpty()) {
    prompts.Inform(error);
    return 1;
  }

  QPointer<TflashFrm> splash = new TflashFrm;
  splash->show();
  QCoreApplication::processEvents();

  // Every box of the window first takes the splash off the screen.
  StartupPrompts windowPrompts(prompts, splash);
  TfrmMain frmMain(appDir, windowPrompts);
  prompts.SetParent(&frmMain);
  splash->SetProgress(20);
  CompactIfDue(appDir);
  QThread::msleep(300);

  const TfrmMain::StartState state = frmMain.InitSystem();
  if (state == TfrmMain::StartState::Ending) {
    if (splash) splash->close();
    return 0;
  }
  frmMain.EnableEntryTimers();
  splash->SetProgress(80);
  QThread::msleep(300);
  splash->SetProgress(100);
  QThread::msleep(300);

  auto showMain = [&frmMain] {
    if (frmMain.OpensMaximized()) {
      // Without a window manager (a bare X server) maximizing does nothing;
      // the screen's work area is the same thing.
      if (const QScreen* screen = frmMain.screen()) frmMain.setGeometry(screen->availableGeometry());
      frmMain.showMaximized();
    } else
      frmMain.show();
  };
  QObject::connect(splash, &TflashFrm::fadedOut, &frmMain, showMain);
  splash->FadeOut();
  return QApplication::exec();
}

} // namespace lanshan::gui
