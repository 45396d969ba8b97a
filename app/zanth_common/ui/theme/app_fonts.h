#pragma once

#include <QString>
#include <QStringList>

namespace zanth {

// What registerAppFonts found.
struct AppFontsReport {
    QStringList registered; // file names
    QStringList missing;    // families that fall back to the system's fonts
};

// The folder the fonts ship in: data/fonts beside the program.
QString defaultFontsDir();

// Registers the shipped fonts (Inter, ZanthIcons, Noto Color Emoji) once per process and makes the
// emoji font the fallback of the text font. A missing one falls back with one log line.
AppFontsReport registerAppFonts(const QString& fontsDir = defaultFontsDir());

} // namespace zanth
