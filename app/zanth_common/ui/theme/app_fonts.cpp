/*
 * Loads the font files of one folder into Qt's font database, then checks that the families the
 * themes name can be found there. Both steps write into a single static report, which also answers
 * later calls. A QGuiApplication must exist first, because QFontDatabase depends on it.
 */
#include "app_fonts.h"

#include "app_theme.h"
#include "zanth_theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppFonts, "lumo.ui.fonts")

namespace zanth {

QString defaultFontsDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/fonts");
}

AppFontsReport registerAppFonts(const QString& fontsDir) {
    static bool done = false;
    static AppFontsReport report;
    // A later call gets the first call's report, even if it passes another folder.
    if (done)
        return report;
    done = true;

    const QDir dir(fontsDir);
    const QStringList files =
        dir.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // addApplicationFont returns -1 on failure and ids start at 0, so 0 counts as success.
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0)
            report.registered << file;
        else
            qCWarning(lcAppFonts) << "font file cannot be loaded:" << dir.filePath(file);
    }

    const QString text = lightTheme().fontFamily;
    // Read after the loop so that the list holds the newly registered families beside the
    // system's. A family whose file failed to load still passes the check if the system has it.
    const QStringList families = QFontDatabase::families();
    auto check = [&](const QString& family, const char* fallback) {
        if (families.contains(family, Qt::CaseInsensitive))
            return true;
        report.missing << family;
        qCWarning(lcAppFonts).noquote()
            << "font" << family << "not found in" << fontsDir << "nor the system;" << fallback;
        return false;
    };
    check(text, "text falls back to the system's sans-serif");
    check(ZanthTheme::iconFamily(), "icons show the system's replacement glyph");
    // The substitution is keyed by the text family's name, so it serves both themes only while
    // they share one fontFamily.
    if (check(ZanthTheme::emojiFamily(), "emoji come from whatever font has them"))
        QFont::insertSubstitution(text, ZanthTheme::emojiFamily());
    return report;
}

} // namespace zanth
