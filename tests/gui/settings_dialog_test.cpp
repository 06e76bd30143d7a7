// The settings dialog on its own (controls, behaviour, checks) and the
// settings command of the main window (save, publish, visibility, icon).
#include "core/settings/settings_loader.h"
#include "gui/app/main_window.h"
#include "gui/settings/settings_dialog.h"
#include "gui/widgets/artwork.h"
#include "gui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace lanshan::gui::testing {
namespace {

using settings::SyssetForm;

SyssetForm SampleForm() {
  settings::Settings s;
  s.simnum = 80;
  s.multiKey = "只采集一次";
  s.news = true;
  s.bbs = true;
  s.days = 15;
  s.OrderCjfs = "极速采集";
  s.crawlgap = 25;
  s.proxip = "10.0.0.1";
  s.proxport = 8080;
  s.clshomenum = 10;
  s.clsnum = 200;
  s.pageopenstyle = "系统内部";
  s.newinfo = "打开";
  s.newstyle = "自动弹窗";
  s.showweb = true;
  s.newsnum = 10;
  s.stockweb = "东方财富";
  return settings::FormFromSettings(s, {"新浪财经", "东方财富", "同花顺"});
}

class SettingsDialogTest : public ::testing::Test {
protected:
  template <class Widget> Widget* Find(const char* name) {
    auto* widget = dialog_.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QComboBox* List(const char* name) { return Find<QComboBox>(name); }
  QSpinBox* Spin(const char* name) { return Find<QSpinBox>(name); }
  QCheckBox* Check(const char* name) { return Find<QCheckBox>(name); }
  QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
  QPushButton* Button(const char* name) { return Find<QPushButton>(name); }

  // A file of the program folder, executable or not.
  QString MakeFile(const char* name, const QByteArray& text, bool executable) {
    folder_.WriteText(name, text);
    const QString path = QString::fromStdString(folder_.File(name));
    QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           : QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  TfrmSysset dialog_{SampleForm(), prompts_};
};

TEST_F(SettingsDialogTest, ShowsThreePagesAndTheSettings) {
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("系统设置"));
  EXPECT_EQ(dialog_.minimumSize(), QSize(370, 428));
  EXPECT_EQ(dialog_.maximumSize(), QSize(370, 428));
  auto* pages = Find<QTabWidget>("pages");
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), QStringLiteral("采集选项"));
  EXPECT_EQ(pages->tabText(1), QStringLiteral("显示选项"));
  EXPECT_EQ(pages->tabText(2), QStringLiteral("其他选项"));
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(Button("okButton")->text(), QStringLiteral("确  定"));
  EXPECT_EQ(Button("cancelButton")->text(), QStringLiteral("取  消"));

  EXPECT_EQ(Spin("simnumSpin")->value(), 80);
  EXPECT_EQ(List("multiKeyList")->currentText(), QStringLiteral("只采集一次"));
  EXPECT_TRUE(Check("newsCheck")->isChecked());
  EXPECT_TRUE(Check("bbsCheck")->isChecked());
  EXPECT_FALSE(Check("blogCheck")->isChecked());
  EXPECT_EQ(Spin("daysSpin")->value(), 15);
  EXPECT_EQ(List("wbuserList")->currentText(), QStringLiteral("模糊匹配"));
  EXPECT_EQ(List("stockwebList")->count(), 3);
  EXPECT_EQ(List("stockwebList")->currentText(), QStringLiteral("东方财富"));
  EXPECT_EQ(List("newstyleList")->currentText(), QStringLiteral("自动弹窗"));
  EXPECT_EQ(Edit("proxipEdit")->text(), QStringLiteral("10.0.0.1"));
  EXPECT_TRUE(Edit("jysoftEdit")->isReadOnly());
  EXPECT_TRUE(Edit("explorerEdit")->isReadOnly());
  EXPECT_EQ(Check("st1Check")->text(), QStringLiteral("允许内部浏览器下载和播放多媒体："));
  // Untouched, the dialog gives back what it was given.
  EXPECT_EQ(dialog_.Form(), SampleForm());
}

struct SpinCase {
  const char* name;
  int min;
  int max;
  int step;
};

TEST_F(SettingsDialogTest, NumberBoxesHaveTheirRangesAndSteps) {
  for (const SpinCase& c :
       {SpinCase{"simnumSpin", 50, 100, 1}, SpinCase{"daysSpin", 1, 365, 1},
        SpinCase{"proxportSpin", 1, 600000, 5}, SpinCase{"autorefreshtimeSpin", 1, 600000, 5},
        SpinCase{"clshomenumSpin", 5, 600000, 1}, SpinCase{"clsnumSpin", 5, 600000, 1},
        SpinCase{"newsnumSpin", 1, 100, 1}, SpinCase{"crawlgapSpin", 0, 1440, 1}}) {
    QSpinBox* spin = Spin(c.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), c.min) << c.name;
    EXPECT_EQ(spin->maximum(), c.max) << c.name;
    EXPECT_EQ(spin->singleStep(), c.step) << c.name;
  }
}

TEST_F(SettingsDialogTest, HiddenControlsAreFilledAndGivenBack) {
  for (const char* hidden : {"autorefreshtimeSpin", "st0List", "webopenstyleList", "newsnumSpin"})
    EXPECT_TRUE(Find<QWidget>(hidden)->isHidden()) << hidden;
  EXPECT_EQ(Spin("autorefreshtimeSpin")->value(), 180);
  EXPECT_EQ(List("st0List")->currentText(), QStringLiteral("深度采集"));
  EXPECT_EQ(List("webopenstyleList")->currentText(), QStringLiteral("系统内部"));
  Spin("autorefreshtimeSpin")->setValue(300);
  List("st0List")->setCurrentIndex(1);
  List("webopenstyleList")->setCurrentIndex(1);
  Spin("newsnumSpin")->setValue(30);
  const SyssetForm form = dialog_.Form();
  EXPECT_EQ(form.autorefreshtime, 300);
  EXPECT_EQ(form.crawlMode, "快速采集");
  EXPECT_EQ(form.webopenstyle, "默认浏览器");
  EXPECT_EQ(form.newsnum, 30);
}

TEST_F(SettingsDialogTest, NewsBoxCannotBeCleared) {
  dialog_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  QCheckBox* news = Check("newsCheck");
  QTest::mouseClick(news, Qt::LeftButton);
  EXPECT_TRUE(news->isChecked());
  QCheckBox* blog = Check("blogCheck");
  QTest::mouseClick(blog, Qt::LeftButton);
  EXPECT_TRUE(blog->isChecked());
  QTest::mouseClick(blog, Qt::LeftButton);
  EXPECT_FALSE(blog->isChecked());
}

TEST_F(SettingsDialogTest, ProxyBoxEnablesAddressAndPort) {
  EXPECT_FALSE(Edit("proxipEdit")->isEnabled());
  EXPECT_FALSE(Spin("proxportSpin")->isEnabled());
  Check("bproxCheck")->click();
  EXPECT_TRUE(Edit("proxipEdit")->isEnabled());
  EXPECT_TRUE(Spin("proxportSpin")->isEnabled());
  Check("bproxCheck")->click();
  EXPECT_FALSE(Edit("proxipEdit")->isEnabled());
  // Disabled fields still give their values.
  EXPECT_EQ(dialog_.Form().proxip, "10.0.0.1");
  EXPECT_EQ(dialog_.Form().proxport, 8080);
}

TEST_F(SettingsDialogTest, ChooseBrowserOnlyForTheChosenBrowser) {
  QComboBox* opening = List("pageopenstyleList");
  QPushButton* choose = Button("chooseBrowserButton");
  const QStringList items{QStringLiteral("系统内部"), QStringLiteral("默认浏览器"),
                          QStringLiteral("指定浏览器")};
  ASSERT_EQ(opening->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(opening->itemText(i), items[i]);
    opening->setCurrentIndex(i);
    EXPECT_EQ(choose->isEnabled(), i == 2) << i;
  }
}

TEST_F(SettingsDialogTest, ListenShowsOnlyForTheSoundReminderAndPlaysIt) {
  QComboBox* kind = List("newstyleList");
  QPushButton* listen = Button("listenButton");
  EXPECT_TRUE(listen->isHidden());
  kind->setCurrentIndex(1);
  EXPECT_FALSE(listen->isHidden());
  // Nothing to play yet: the button waits for the sound.
  EXPECT_FALSE(listen->isEnabled());
  int played = 0;
  dialog_.SetListenAction([&] { ++played; });
  EXPECT_TRUE(listen->isEnabled());
  listen->click();
  EXPECT_EQ(played, 1);
  kind->setCurrentIndex(0);
  EXPECT_TRUE(listen->isHidden());
}

TEST(SettingsDialog, StoredTextsNotAmongTheItemsShowNoSelection) {
  settings::Settings s;
  s.newstyle = "震动";
  s.stockweb = "已停用";
  ScriptedPrompts prompts;
  TfrmSysset dialog(settings::FormFromSettings(s, {"新浪财经"}), prompts);
  EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("newstyleList"))->currentIndex(), -1);
  EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("stockwebList"))->currentIndex(), -1);
  EXPECT_EQ(dialog.Form().newstyle, "");
  EXPECT_EQ(dialog.Form().stockweb, "");
}

TEST_F(SettingsDialogTest, ChosenFilesFollowTheShortcutRuleAndClearEmpties) {
  const QString program = MakeFile("trade",
                                   "\x7f"
                                   "ELF",
                                   true);
  const QString desktop =
      MakeFile("trade.desktop", "[Desktop Entry]\nExec=\"" + program.toUtf8() + "\" %U\n", false);
  QString answer;
  QStringList asked;
  dialog_.SetFileChooser([&](QWidget*, const QString& title, const QString& filter) {
    asked << title + QLatin1Char('|') + filter;
    return answer;
  });

  answer = desktop;
  Button("browseButton")->click();
  EXPECT_EQ(Edit("jysoftEdit")->text(), program);
  // A shortcut through a launcher is refused and the field stays.
  answer =
      MakeFile("env.desktop", "[Desktop Entry]\nExec=/usr/bin/env A=1 \"" + program.toUtf8() + "\"\n", false);
  Button("browseButton")->click();
  EXPECT_EQ(prompts_.informed,
            QStringList(QStringLiteral(
                "交易软件:/usr/bin/env是启动器、解释器或脚本，不是交易程序本身，请直接选择交易程序文件!")));
  EXPECT_EQ(Edit("jysoftEdit")->text(), program);
  answer.clear(); // cancelled: the field stays
  Button("browseButton")->click();
  EXPECT_EQ(Edit("jysoftEdit")->text(), program);
  Button("clearButton")->click();
  EXPECT_EQ(Edit("jysoftEdit")->text(), QString());

  List("pageopenstyleList")->setCurrentIndex(2);
  answer = program;
  Button("chooseBrowserButton")->click();
  EXPECT_EQ(Edit("explorerEdit")->text(), program);
  ASSERT_EQ(asked.size(), 4);
  EXPECT_TRUE(asked[0].startsWith(QStringLiteral("选择交易软件|交易程序")));
  EXPECT_TRUE(asked[3].startsWith(QStringLiteral("选择交易软件|浏览器程序")));
}

struct CheckCase {
  const char* name;
  const char* tradingProgram; // "@x" is file x of the folder
  const char* browser;
  int pageOpening;
  const char* message; // empty: accepted
  const char* focus;   // the field that has the focus, or empty
};

class SettingsDialogCheckTest : public SettingsDialogTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SettingsDialogCheckTest, FirstFailureKeepsTheDialogOpen) {
  const CheckCase& c = GetParam();
  MakeFile("prog", "\177ELF", true); // a program, not a script: scripts are refused
  MakeFile("notes.exe", "text\n", false);
  auto path = [&](const char* text) {
    const std::string s = text;
    return QString::fromStdString(!s.empty() && s[0] == '@' ? folder_.File(s.c_str() + 1) : s);
  };
  QString answer;
  dialog_.SetFileChooser([&](QWidget*, const QString&, const QString&) { return answer; });
  List("pageopenstyleList")->setCurrentIndex(2);
  answer = path(c.tradingProgram);
  if (!answer.isEmpty()) Button("browseButton")->click();
  answer = path(c.browser);
  if (!answer.isEmpty()) Button("chooseBrowserButton")->click();
  List("pageopenstyleList")->setCurrentIndex(c.pageOpening);

  dialog_.show();
  Button("okButton")->click();
  const QString message = QString::fromUtf8(c.message);
  if (message.isEmpty()) {
    EXPECT_TRUE(prompts_.informed.isEmpty());
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog_.isVisible());
  } else {
    EXPECT_EQ(prompts_.informed, QStringList{message});
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_NE(dialog_.result(), QDialog::Accepted);
  }
  if (*c.focus) {
    EXPECT_EQ(dialog_.focusWidget(), Find<QWidget>(c.focus));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsDialogCheckTest,
                         ::testing::Values(CheckCase{"nothing_given", "", "", 0, "", ""},
                                           CheckCase{"programs_given", "@prog", "@prog", 2, "", ""},
                                           CheckCase{"trading_program_not_executable", "@notes.exe", "", 0,
                                                     "交易软件名无效，必须是可执行文件!", ""},
                                           CheckCase{"browser_missing", "", "@gone", 1,
                                                     "指定浏览器程序不存在，请重设！", "explorerEdit"},
                                           CheckCase{"browser_not_executable", "", "@notes.exe", 2,
                                                     "指定浏览器程序无效，必须是可执行文件!", ""},
                                           CheckCase{"chosen_browser_missing", "@prog", "", 2,
                                                     "请选择指定的浏览器！", "explorerEdit"}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- The settings command of the main window ----

class SettingsCommandTest : public ::testing::Test {
protected:
  std::unique_ptr<TfrmMain> StartWindow(const char* syssetUpdate) {
    {
      auto db = folder_.CreateDatabase();
      db->Execute(syssetUpdate);
    }
    auto window = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window->SetProgramEnder([] {});
    EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
    return window;
  }

  // Triggers the command and runs `script` on the dialog while it is open.
  // The script must close the dialog.
  static void RunCommand(QAction* command, TfrmMain& window, const std::function<void(TfrmSysset&)>& script) {
    bool ran = false;
    QTimer::singleShot(0, &window, [&] {
      auto* dialog = window.findChild<TfrmSysset*>();
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(dialog->isModal());
      ran = true;
      script(*dialog);
    });
    command->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(window.findChild<TfrmSysset*>(), nullptr); // freed after use
  }

  static QAction* Action(TfrmMain& window, const char* name) {
    return window.findChild<QAction*>(QLatin1String(name));
  }
  template <class Widget> static Widget* In(TfrmSysset& dialog, const char* name) {
    return dialog.findChild<Widget*>(QLatin1String(name));
  }

  std::unique_ptr<store::Database> OpenDatabase() const {
    return std::make_unique<store::Database>(folder_.File("news.mdb"));
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
};

constexpr char kStart[] =
    "update sysset set showweb=1, showstock=0, days=15, newinfo='打开', newstyle='自动弹窗',"
    " stockweb='新浪财经', simnum=75, proxip='10.0.0.1', proxport=80";

TEST_F(SettingsCommandTest, AcceptedValuesAreSavedPublishedAndApplied) {
  auto window = StartWindow(kStart);
  QAction* toolButton7 = Action(*window, "ToolButton7");
  ASSERT_TRUE(toolButton7->isEnabled());
  EXPECT_TRUE(Action(*window, "N23")->isEnabled());
  const settings::SettingsSnapshot before = window->CurrentSettings();
  EXPECT_EQ(before->pageDepth, 6);

  RunCommand(toolButton7, *window, [](TfrmSysset& dialog) {
    EXPECT_EQ(In<QComboBox>(dialog, "stockwebList")->currentText(), QStringLiteral("新浪财经"));
    EXPECT_EQ(In<QComboBox>(dialog, "stockwebList")->count(), 5);
    In<QSpinBox>(dialog, "simnumSpin")->setValue(90);
    In<QSpinBox>(dialog, "daysSpin")->setValue(3);
    In<QCheckBox>(dialog, "showstockCheck")->setChecked(true);
    In<QCheckBox>(dialog, "showwebCheck")->setChecked(false);
    In<QComboBox>(dialog, "newinfoList")->setCurrentText(QStringLiteral("关闭"));
    In<QComboBox>(dialog, "stockwebList")->setCurrentIndex(2);
    In<QComboBox>(dialog, "bbbsStyleList")->setCurrentIndex(1);
    In<QCheckBox>(dialog, "st1Check")->setChecked(true);
    EXPECT_TRUE(In<QCheckBox>(dialog, "robotsCheck")->isChecked());
    In<QCheckBox>(dialog, "robotsCheck")->setChecked(false);
    In<QPushButton>(dialog, "okButton")->click();
  });

  EXPECT_TRUE(prompts_.informed.isEmpty());
  const settings::SettingsSnapshot after = window->CurrentSettings();
  EXPECT_NE(after, before);
  EXPECT_EQ(after->simnum, 90);
  EXPECT_EQ(after->days, 3);
  EXPECT_EQ(after->pageDepth, 6); // derived at load only
  EXPECT_TRUE(after->showstock);
  EXPECT_FALSE(after->showweb);
  EXPECT_EQ(after->newinfo, "关闭");
  EXPECT_EQ(after->stockweb, "同花顺");
  EXPECT_TRUE(after->bbbsStyle);
  EXPECT_EQ(after->st1, 1);
  EXPECT_TRUE(window->View().forumStyle);

  auto db = OpenDatabase();
  const settings::Settings stored = settings::LoadSettings(*db);
  EXPECT_EQ(stored.simnum, 90);
  EXPECT_EQ(stored.days, 3);
  EXPECT_TRUE(stored.showstock);
  EXPECT_FALSE(stored.showweb);
  EXPECT_EQ(stored.newinfo, "关闭");
  EXPECT_EQ(stored.stockweb, "同花顺");
  EXPECT_TRUE(stored.bbbsStyle);
  EXPECT_EQ(stored.st1, 1);
  EXPECT_FALSE(stored.robotstxt);
  EXPECT_EQ(stored.proxip, "10.0.0.1"); // saved unchanged from the disabled field
  EXPECT_EQ(stored.proxport, 80);

  for (const char* stock : {"btn4", "ToolButton12", "ToolButton8", "ToolButton14", "N17", "N25", "N26"})
    EXPECT_TRUE(Action(*window, stock)->isVisible()) << stock;
  EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("Panel5"))->isHidden());
  const auto* icon = window->findChild<QLabel*>(QStringLiteral("Image2"));
  EXPECT_EQ(icon->pixmap().toImage(), MutedSpeakerPicture().toImage());
}

TEST_F(SettingsCommandTest, CancelKeepsEverythingAndStillAppliesTheVisibility) {
  auto window = StartWindow(kStart);
  const settings::SettingsSnapshot before = window->CurrentSettings();
  auto* panel5 = window->findChild<QWidget*>(QStringLiteral("Panel5"));
  EXPECT_FALSE(panel5->isHidden());
  // Something else disturbed the window in the meantime.
  panel5->hide();
  Action(*window, "btn4")->setVisible(true);

  RunCommand(Action(*window, "N23"), *window, [](TfrmSysset& dialog) {
    In<QSpinBox>(dialog, "simnumSpin")->setValue(99);
    In<QPushButton>(dialog, "cancelButton")->click();
  });

  EXPECT_EQ(window->CurrentSettings(), before);
  EXPECT_EQ(OpenDatabase()->QueryInt("select simnum from sysset"), 75);
  EXPECT_FALSE(panel5->isHidden());
  EXPECT_FALSE(Action(*window, "btn4")->isVisible());
  EXPECT_TRUE(prompts_.informed.isEmpty());
}

TEST_F(SettingsCommandTest, FailedCheckKeepsTheDialogOpenWithItsMessage) {
  auto window = StartWindow(kStart);
  RunCommand(Action(*window, "ToolButton7"), *window, [this](TfrmSysset& dialog) {
    In<QComboBox>(dialog, "pageopenstyleList")->setCurrentIndex(2);
    In<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("请选择指定的浏览器！")});
    EXPECT_TRUE(dialog.isVisible());
    In<QPushButton>(dialog, "cancelButton")->click();
  });
  EXPECT_EQ(OpenDatabase()->QueryText("select pageopenstyle from sysset"), "系统内部");
}

TEST_F(SettingsCommandTest, SavingErrorIsShownAndTheNewValuesStandInMemory) {
  auto window = StartWindow(kStart);
  OpenDatabase()->ExecuteScript("ALTER TABLE sysset DROP COLUMN st1;");

  RunCommand(Action(*window, "ToolButton7"), *window, [](TfrmSysset& dialog) {
    In<QSpinBox>(dialog, "simnumSpin")->setValue(60);
    In<QComboBox>(dialog, "newstyleList")->setCurrentIndex(1);
    In<QPushButton>(dialog, "okButton")->click();
  });

  ASSERT_EQ(prompts_.informed.size(), 1);
  EXPECT_TRUE(prompts_.informed[0].startsWith(QStringLiteral("保存系统设置出错:")));
  EXPECT_TRUE(prompts_.informed[0].contains(QStringLiteral("st1")));
  EXPECT_EQ(window->CurrentSettings()->simnum, 60);
  EXPECT_EQ(window->CurrentSettings()->newstyle, "播放声音");
  EXPECT_EQ(OpenDatabase()->QueryInt("select simnum from sysset"), 75); // the row as it was
  const auto* icon = window->findChild<QLabel*>(QStringLiteral("Image2"));
  EXPECT_EQ(icon->pixmap().toImage(), SpeakerPicture().toImage());
}

} // namespace
} // namespace lanshan::gui::testing
