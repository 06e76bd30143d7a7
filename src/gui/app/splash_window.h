#pragma once
// TflashFrm: the picture shown while the program prepares itself.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace lanshan::gui {

class TflashFrm : public QWidget {
  Q_OBJECT
public:
  explicit TflashFrm(QWidget* parent = nullptr);

  // Sets the bar and repaints at once (the caller is busy, no event loop runs).
  void SetProgress(int value);
  // Fades out over a second, then closes and frees itself.
  void FadeOut();

Q_SIGNALS:
  void fadedOut();

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
};

} // namespace lanshan::gui
