// Saves what an X display shows (the root window) as a PNG, for the smoke runs on a virtual
// display, where no capture tool is installed. With --require-nonblank it fails when the picture,
// or the given region of it, is nearly one colour: a window that never painted.
//   xgrab --out FILE.png [--region X,Y,W,H] [--require-nonblank] [--max-background SHARE]
// Exit codes: 0 saved (and not blank), 1 blank, 2 bad arguments or nothing to grab.

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Grabs the root window, saves it whole, then counts the colours of the checked part to decide
// whether something was drawn there. Arguments are validated before the grab, except the region,
// which needs the picture's size and so is read after the file is written. Every refusal goes
// through one helper that yields exit code 2, which leaves 1 to mean blank alone.
struct ColourCensus {
    qint64 pixels = 0;
    qint64 commonest = 0; // pixels of the most frequent colour
    int colours = 0;
};

// Expects 32-bit pixels, as each scan line is read as QRgb; the caller converts to RGB32 first. An
// empty image gives zeros throughout.
ColourCensus countColours(const QImage& image) {
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The top byte carries no colour in RGB32, so it is set to ff; otherwise equal colours
        // could be counted apart.
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    ColourCensus census;
    // Widening the first factor makes the whole product 64-bit.
    census.pixels = qint64(image.width()) * image.height();
    census.colours = int(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        census.commonest = std::max(census.commonest, it.value());
    return census;
}

// Spaces around a number are accepted, so "0, 0, 100, 50" works. A negative X or Y passes too and
// is cut to the screen later, while a zero or negative width or height makes the rectangle empty
// and is refused.
std::optional<QRect> parseRegion(const QString& text) {
    const QStringList parts = text.split(',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect region(values[0], values[1], values[2], values[3]);
    if (region.isEmpty())
        return std::nullopt;
    return region;
}

// Returns the exit code so that main can report and leave in one statement.
int fail(const QString& message) {
    std::fprintf(stderr, "xgrab: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Saves the X display's root window as a PNG."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The PNG to write."),
                                 QStringLiteral("file"));
    const QCommandLineOption region(
        QStringLiteral("region"),
        QStringLiteral("Only this part (X,Y,W,H) is checked; the whole screen is saved."),
        QStringLiteral("x,y,w,h"));
    const QCommandLineOption requireNonblank(
        QStringLiteral("require-nonblank"),
        QStringLiteral("Fail when the checked part is nearly one colour."));
    const QCommandLineOption maxBackground(
        QStringLiteral("max-background"),
        QStringLiteral("The largest share of one colour still not blank (0.97)."), QStringLiteral("share"),
        QStringLiteral("0.97"));
    parser.addOptions({out, region, requireNonblank, maxBackground});
    parser.process(app);

    if (!parser.isSet(out))
        return fail(QStringLiteral("--out is needed"));
    bool shareOk = false;
    const double maxShare = parser.value(maxBackground).toDouble(&shareOk);
    if (!shareOk || maxShare <= 0 || maxShare > 1)
        return fail(QStringLiteral("--max-background is a share between 0 and 1"));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return fail(QStringLiteral("no screen (is DISPLAY set and QT_QPA_PLATFORM=xcb?)"));

    // Window 0 stands for the whole screen. A failed grab stays null through both conversions, so
    // one test afterwards covers them all.
    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (shot.isNull())
        return fail(QStringLiteral("the root window could not be grabbed"));
    // The format is named, so the file's suffix does not choose it. Saving comes before the blank
    // check, which leaves the picture on disk for inspection even when the exit code is 1.
    if (!shot.save(parser.value(out), "PNG"))
        return fail(QStringLiteral("cannot write ") + parser.value(out));

    QRect checked = shot.rect();
    if (parser.isSet(region)) {
        const std::optional<QRect> asked = parseRegion(parser.value(region));
        if (!asked)
            return fail(QStringLiteral("--region is X,Y,W,H with a positive size"));
        // On a 1280x720 screen, 1200,700,200,100 shrinks to 80x20 at the same corner. The empty
        // test that follows also keeps the share below from dividing by zero.
        checked = asked->intersected(shot.rect());
        if (checked.isEmpty())
            return fail(QStringLiteral("--region lies outside the screen"));
    }
    const ColourCensus census = countColours(shot.copy(checked));
    const double share = double(census.commonest) / double(census.pixels);
    std::printf("xgrab: %s %dx%d, checked %dx%d+%d+%d: %d colours, the commonest on %.1f%%\n",
                qPrintable(parser.value(out)), shot.width(), shot.height(), checked.width(), checked.height(),
                checked.x(), checked.y(), census.colours, share * 100.0);
    // With the default limit, 9800 of 10000 pixels in one colour is a share of 0.98 and blank,
    // while 9600 passes. The colour count matters when the limit is 1: a single-coloured picture
    // has a share of exactly 1, which is not above it.
    if (parser.isSet(requireNonblank) && (census.colours < 2 || share > maxShare)) {
        std::fprintf(stderr,
                     "xgrab: %s is blank: one colour covers %.1f%% of the checked part (at most %.1f%%)\n",
                     qPrintable(parser.value(out)), share * 100.0, maxShare * 100.0);
        return 1;
    }
    return 0;
}
