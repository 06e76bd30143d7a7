#include "gui/notify/reminder_sound.h"

#include "core/notify/chime.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <exception>

namespace lanshan::gui {

ReminderSound::ReminderSound(QObject* parent) : QObject(parent) {}

ReminderSound::~ReminderSound() {
  Stop();
}

void ReminderSound::Load() {
  try {
    const std::vector<std::int16_t> samples = notify::ChimeSamples();
    pcm_ = QByteArray(reinterpret_cast<const char*>(samples.data()),
                      static_cast<qsizetype>(samples.size() * sizeof(std::int16_t)));
  } catch (const std::exception&) {
    pcm_.clear();
  }
}

void ReminderSound::Stop() {
  if (sink_) {
    sink_->stop();
    delete sink_;
    sink_ = nullptr;
  }
  delete buffer_;
  buffer_ = nullptr;
}

bool ReminderSound::Play() {
  ++plays_;
  if (pcm_.isEmpty()) return false;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;
  QAudioFormat format;
  format.setSampleRate(notify::kChimeSampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) return false;

  // A chime still sounding is cut short by the next one.
  Stop();
  buffer_ = new QBuffer(&pcm_);
  buffer_->open(QIODevice::ReadOnly);
  sink_ = new QAudioSink(device, format);
  sink_->start(buffer_);
  return sink_->error() == QAudio::NoError;
}

} // namespace lanshan::gui
