#pragma once
// The program's pictures, drawn at run time: no image files to ship or lose.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace lanshan::gui {

// Misty mountain behind a fir: the program icon.
QIcon ProgramIcon();

// The splash picture, 958 × 281.
QPixmap SplashPicture();

// A round toolbar picture with one character on it.
QIcon GlyphIcon(const QString& glyph, const QColor& colour, int size = 32);

// Status-bar reminder pictures.
QPixmap SpeakerPicture();      // sound reminder
QPixmap PopupWindowPicture();  // popup reminder
QPixmap MutedSpeakerPicture(); // reminder off

// The reminder window's close picture, 25 × 25.
QPixmap ClosePicture();

} // namespace lanshan::gui
