#pragma once
// Helpers of the window tests: finding controls, driving modal dialogs,
// waiting on the event loop, reading what a page shows, answering message
// boxes and noting who asked them, and program folders with a database.

#include "core/pages/page_lines.h"
#include "core/pages/publish.h"
#include "core/store/database.h"
#include "core/store/delivered_database.h"
#include "core/store/upgrade.h"
#include "gui/pages/browser.h"
#include "gui/widgets/user_prompts.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace lanshan::gui::testing {

// Generous: the first page of a run starts the whole engine.
inline constexpr int kPageTimeoutMs = 60000;

// A named child of `owner`; a failure when there is none.
template <class T> T* In(QObject& owner, const char* name) {
  T* found = owner.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

inline void Click(QObject& owner, const char* button) {
  In<QAbstractButton>(owner, button)->click();
}

// Runs `script` on the modal dialog `Dialog` once `open` has shown it; the
// script must close it. False when `open` returned without one.
template <class Dialog>
bool WithDialog(QObject& owner, const std::function<void()>& open,
                const std::function<void(Dialog&)>& script) {
  bool ran = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &owner, [&] {
    auto* dialog = owner.findChild<Dialog*>();
    if (!dialog) {
      timer.start(10); // not open yet; the timer ends with this call anyway
      return;
    }
    EXPECT_TRUE(dialog->isModal());
    ran = true;
    script(*dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the script left the dialog open";
      dialog->reject();
    }
  });
  timer.start(0);
  open();
  EXPECT_EQ(owner.findChild<Dialog*>(), nullptr); // freed after use
  return ran;
}

// Runs a script and waits for its result; an empty variant after the time-out.
inline QVariant RunScript(QWebEnginePage* page, const QString& script) {
  auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
  page->runJavaScript(script, [result](const QVariant& value) {
    result->second = value;
    result->first = true;
  });
  if (!QTest::qWaitFor([&] { return result->first; }, kPageTimeoutMs)) return QVariant();
  return result->second;
}

// One notch of the mouse wheel, away from the user, over the browser's view.
inline void TurnWheelUp(Browser& browser) {
  QWidget* view = browser.Widget();
  QWidget* target = view->focusProxy() ? view->focusProxy() : view;
  const QPointF at(50, 50);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &event);
}

inline QString BodyText(QWebEnginePage* page) {
  return RunScript(page, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

// True once the page's text contains the given text.
inline bool WaitForBodyText(QWebEnginePage* page, const QString& text) {
  return QTest::qWaitFor([&] { return BodyText(page).contains(text); }, kPageTimeoutMs);
}

// Answers message boxes from a script and records what was shown.
class ScriptedPrompts : public UserPrompts {
public:
  QStringList informed;
  QStringList asked;
  std::deque<bool> answers;  // an empty queue answers No / Cancel
  std::deque<QString> texts; // typed into input boxes; an empty queue cancels

  void Inform(const QString& text, const QString& caption = QString()) override {
    informed << (caption.isEmpty() ? text : caption + QStringLiteral("|") + text);
  }
  bool AskYesNo(const QString& text, const QString& caption) override { return Answer(text, caption); }
  bool AskOkCancel(const QString& text, const QString& caption) override { return Answer(text, caption); }
  bool AskText(const QString& prompt, const QString& caption, QString& value) override {
    asked << caption + QStringLiteral("|") + prompt;
    if (texts.empty()) return false;
    value = texts.front();
    texts.pop_front();
    return true;
  }

private:
  bool Answer(const QString& text, const QString& caption) {
    asked << caption + QStringLiteral("|") + text;
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Answers like ScriptedPrompts and notes, for each box, the window that asked
// it (null for a box asked without one); `onBox` runs as each box opens.
class RecordingPrompts : public ScriptedPrompts {
public:
  QList<QPointer<QWidget>> askers;
  std::function<void()> onBox;

  void Inform(const QString& text, const QString& caption = QString()) override {
    Note();
    ScriptedPrompts::Inform(text, caption);
  }
  bool AskYesNo(const QString& text, const QString& caption) override {
    Note();
    return ScriptedPrompts::AskYesNo(text, caption);
  }
  bool AskOkCancel(const QString& text, const QString& caption) override {
    Note();
    return ScriptedPrompts::AskOkCancel(text, caption);
  }
  bool AskText(const QString& prompt, const QString& caption, QString& value) override {
    Note();
    return ScriptedPrompts::AskText(prompt, caption, value);
  }
  std::unique_ptr<UserPrompts> For(QWidget* asker) override {
    return std::make_unique<AskedBy>(*this, asker);
  }

private:
  class AskedBy : public ForwardingPrompts {
  public:
    AskedBy(RecordingPrompts& all, QWidget* asker) : all_(all), asker_(asker) {}
    std::unique_ptr<UserPrompts> For(QWidget* asker) override { return all_.For(asker); }

  protected:
    UserPrompts& Target() override {
      all_.asker_ = asker_;
      return all_;
    }

  private:
    RecordingPrompts& all_;
    QPointer<QWidget> asker_;
  };

  void Note() {
    askers << asker_;
    asker_ = nullptr;
    if (onBox) onBox();
  }

  QPointer<QWidget> asker_; // of the box being asked
};

// A program folder in a temporary directory.
class ProgramFolder {
public:
  ProgramFolder() { QDir(dir_.path()).mkpath(QStringLiteral("image")); }

  QString Path() const { return dir_.path() + QLatin1Char('/'); }
  std::string StdPath() const { return Path().toStdString(); }
  std::string File(const char* name) const { return StdPath() + name; }

  // news.mdb as the program delivers it, brought to the current layout.
  std::unique_ptr<store::Database> CreateDatabase(const char* name = "news.mdb") const {
    store::CreateDeliveredDatabase(File(name));
    auto db = std::make_unique<store::Database>(File(name));
    std::string error;
    EXPECT_TRUE(store::UpgradeDatabase(*db, &error)) << error;
    return db;
  }

  void WriteText(const char* name, const QByteArray& bytes) const {
    QFile file(QString::fromStdString(File(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

private:
  QTemporaryDir dir_;
};

// A category with one keyword and one fresh news item.
inline void AddNewsItem(store::Database& db, const std::string& category, const std::string& keyword,
                        const std::string& title) {
  db.Execute("insert into clstab(cls, iord) values(?, ?)", category, 1);
  const auto clsid = db.LastInsertId();
  db.Execute("insert into keystrings(keyword, clsid, isvalid, source) values(?, ?, 1, '全部')", keyword,
             clsid);
  const std::string dtime = QDateTime::currentDateTime()
                                .addSecs(-3600)
                                .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                .toStdString();
  db.Execute("insert into newstab(keyword, title, bt, dtime, url, source, zt, newstype, userdefine) "
             "values(?, ?, ?, ?, ?, ?, 0, '新闻', 0)",
             keyword, title, title, dtime, std::string("http://127.0.0.1:1/item"), std::string("测试来源"));
}

// A page file written the way the page builders write theirs (GBK, CR LF).
inline std::string WriteLinkPage(const ProgramFolder& folder, const pages::PageLines& body) {
  pages::PageLines lines{"<html><head>", std::string(pages::kPortalMetaLine), "</head><body>"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("</body></html>");
  const std::string path = folder.File("image/links.htm");
  pages::WritePageFile(path, lines);
  return path;
}

} // namespace lanshan::gui::testing
