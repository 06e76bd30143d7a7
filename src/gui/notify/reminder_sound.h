#pragma once
// The reminder chime, computed once and played from memory without waiting
// for it. Where there is no sound device (a server, a test display) playing
// does nothing and says nothing.

#include <QByteArray>
#include <QObject>

class QAudioSink;
class QBuffer;

namespace lanshan::gui {

class ReminderSound : public QObject {
  Q_OBJECT
public:
  explicit ReminderSound(QObject* parent = nullptr);
  ~ReminderSound() override;

  // Computes the chime; before this, or when it failed, Play is silent.
  void Load();
  bool Loaded() const { return !pcm_.isEmpty(); }

  // Starts the chime from its beginning and returns at once; false when
  // nothing could be played (no chime, no device). Errors are not shown.
  bool Play();
  int Plays() const { return plays_; }

private:
  void Stop();

  QByteArray pcm_;
  QAudioSink* sink_ = nullptr;
  QBuffer* buffer_ = nullptr;
  int plays_ = 0;
};

} // namespace lanshan::gui
