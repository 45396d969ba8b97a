// kit_gallery --out DIR [--only NAME]: draws every registered element offscreen.

#include "gallery.h"

#include "zanth_common/ui/kit/zanth_style.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace gallery {

namespace {

// The list is created on the first call. Registrations in different source files run in an
// unspecified order before main, and a plain global list might not be constructed yet when the
// first of them appends to it.
QList<RegisteredFamily>& registry() {
    static QList<RegisteredFamily> all;
    return all;
}

constexpr int galleryMargin = 16;
constexpr int galleryCaptionGap = 4;
// Separates samples, and also remains below the last one as the bottom margin of the panel.
constexpr int galleryRowGap = 20;

// A width or height given by the sample wins over what the widget asks for. With width 240 and
// height 0 the result is 240 by the widget's height for 240; with both 0 it comes from the hint.
// Neither side falls below 1.
QSize sampleSize(QWidget* widget, const Sample& sample) {
    // A plain QWidget without a layout has the invalid hint -1 x -1. Expanding it to the minimum
    // size turns that into at least 0 x 0 and also picks up a fixed height set by the sample.
    QSize hint = widget->sizeHint().expandedTo(widget->minimumSize());
    int w = sample.width > 0 ? sample.width : std::max(1, hint.width());
    int h = sample.height;
    if (h <= 0)
        h = widget->hasHeightForWidth() ? widget->heightForWidth(w) : hint.height();
    return QSize(w, std::max(1, h));
}

// Stops at the first pixel that differs from the background. A widget that paints nothing, or
// paints exactly the background colour, gives false, and so does an area wholly outside the image.
bool regionVaries(const QImage& image, const QRect& area, QRgb background) {
    // Clipping keeps the scan line reads inside the image. QRect's bottom() and right() are the
    // last row and column inside the rectangle, hence the <= in both loops.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // Reading a line as QRgb values needs a format with 32 bits per pixel in ARGB order;
        // drawPanel converts its image to that format first.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (line[x] != background)
                return true;
        }
    }
    return false;
}

// A tab fault already carries its state's name, while a blank state is the bare name; main adds
// the element name to both when it prints them.
struct Drawn {
    QImage image;
    QStringList blankStates;
    QStringList tabFaults; // "state: what Tab does against the reading order"
};

// One theme's column: each state's caption over the widget, on the page background.
Drawn drawPanel(const Element& element, zanth::Brightness brightness) {
    // Declared before the panel, so it is destroyed after it: widgets that refer to the kit are
    // gone by then.
    zanth::KitContext kit(brightness);
    // Copying does nothing here, so drawing the gallery leaves the user's clipboard alone.
    kit.setCopyToClipboard([](const QString&) {});
    const zanth::ZanthTheme& theme = kit.theme();
    auto panel = std::make_unique<QWidget>();
    // Lets show() run the usual layout and show events without putting a window on the screen.
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    zanth::followThemePalette(panel.get(), kit);
    // Read after followThemePalette, so that only the Window role is replaced and the other roles
    // stay as that call left them.
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, zanth::qcolor(theme.colors().scaffoldBackground));
    panel->setPalette(palette);

    // The sample pointer refers into element.samples, which outlives this function's work; the
    // loop below must therefore go over the list by reference. The rectangle stays empty until
    // layoutAll fills it.
    struct Placed {
        QWidget* caption;
        QWidget* widget;
        QRect rect;
        const Sample* sample;
    };
    QList<Placed> placed;
    const zanth::TextStyle captionStyle = theme.text(zanth::TextRole::bodySmall)
                                              .withSize(11)
                                              .withColour(zanth::qcolor(theme.colors().hintText));
    auto* title =
        new zanth::TextView(element.name + (brightness == zanth::Brightness::dark ? "  (dark)" : ""),
                            theme.text(zanth::TextRole::titleSmall), panel.get());
    for (const Sample& sample : element.samples) {
        auto* caption = new zanth::TextView(sample.state, captionStyle, panel.get());
        QWidget* widget = sample.make(kit);
        // The panel now owns the widget. This has to happen before the panel is shown, because a
        // child added to a visible parent stays hidden until its own show() is called.
        widget->setParent(panel.get());
        placed.push_back({caption, widget, QRect(), &sample});
    }
    // Some heights follow the window's width (text cut by what the window shows): lay out once,
    // size the panel, and lay out again at its final width.
    auto layoutAll = [&] {
        // With a title 20 high and a caption 14 high, the title sits at 16, the first caption at
        // 16 + 20 + 10 = 46 and its widget at 46 + 14 + 4 = 64.
        int y = galleryMargin;
        title->setGeometry(galleryMargin, y, title->sizeHint().width(), title->sizeHint().height());
        y += title->height() + galleryRowGap / 2;
        int width = title->width();
        for (Placed& p : placed) {
            p.caption->setGeometry(galleryMargin, y, p.caption->sizeHint().width(),
                                   p.caption->sizeHint().height());
            y += p.caption->height() + galleryCaptionGap;
            // Asked again on each pass, so a height that changed once the panel was shown is
            // picked up by the second one.
            const QSize size = sampleSize(p.widget, *p.sample);
            p.widget->setGeometry(galleryMargin, y, size.width(), size.height());
            // Kept for the blank check, which looks at this area of the grabbed image; the second
            // pass overwrites the values of the first.
            p.rect = p.widget->geometry();
            width = std::max({width, p.caption->width(), size.width()});
            y += size.height() + galleryRowGap;
        }
        panel->resize(width + 2 * galleryMargin, y);
    };
    layoutAll();
    panel->show();
    QCoreApplication::processEvents();
    layoutAll();
    // Layout requests are posted events, and handling one can post more, so several rounds run
    // before the picture is taken.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    Drawn drawn;
    // A pixmap may come back in another 32-bit format; converting fixes the pixel layout that
    // regionVaries compares with a QRgb.
    drawn.image = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Taken from the palette that fills the panel, so untouched pixels compare equal to it.
    const QRgb background = palette.color(QPalette::Window).rgba();
    for (const Placed& p : placed) {
        if (!p.sample->mayBeEmpty && !regionVaries(drawn.image, p.rect, background))
            drawn.blankStates << p.sample->state;
        for (const QString& fault : zanth::tabOrderFaults(p.widget))
            drawn.tabFaults << p.sample->state + QStringLiteral(": ") + fault;
    }
    return drawn;
}

// Both images start at the top; the shorter one has white below it. For example, 300 x 500 beside
// 300 x 480 gives 600 x 500.
QImage sideBySide(const QImage& left, const QImage& right) {
    QImage out(left.width() + right.width(), std::max(left.height(), right.height()), QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, left);
    p.drawImage(left.width(), 0, right);
    return out;
}

// Lays the shots out row by row, five to a row. The seventh shot (i = 6) is in column 1 of row 1,
// so its box starts at x = 260 + 10 = 270 and y = 284 + 10 = 294.
QImage indexSheet(const QList<std::pair<QString, QImage>>& shots) {
    constexpr int cell = 260, thumb = 240, label = 24, columns = 5;
    // Rounds up: 7 shots need (7 + 4) / 5 = 2 rows, which makes a sheet of 1300 x 568. At least
    // one row is kept because an image of zero height is null and could not be saved.
    const int rows = std::max<qsizetype>(1, (shots.size() + columns - 1) / columns);
    QImage out(columns * cell, rows * (cell + label), QImage::Format_ARGB32);
    out.fill(QColor(0xF5, 0xF7, 0xF9));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    p.setFont(font);
    for (int i = 0; i < shots.size(); ++i) {
        const QRect box((i % columns) * cell + 10, (i / columns) * (cell + label) + 10, thumb, thumb);
        // The proportions are kept, so a tall shot does not fill the box: 832 x 1664 becomes 120 x
        // 240 and sits at the left, with the white fill showing beside it.
        const QImage scaled =
            shots[i].second.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.fillRect(box, Qt::white);
        p.drawImage(box.topLeft(), scaled);
        p.setPen(QColor(0x58, 0x57, 0x57));
        p.drawText(QRect(box.left(), box.bottom() + 2, thumb, label), Qt::AlignLeft | Qt::AlignTop,
                   shots[i].first);
    }
    return out;
}

} // namespace

// Only stores the function. It runs before main, when there is no QApplication, so calling
// elements here would create widgets too early.
Registration::Registration(const char* family, Family elements) {
    registry().push_back({QString::fromUtf8(family), std::move(elements)});
}

const QList<RegisteredFamily>& families() {
    return registry();
}

} // namespace gallery

// Exit codes: 2 for bad arguments, 1 when the directory cannot be made or any failure was counted,
// 0 otherwise.
int main(int argc, char** argv) {
    // Must come before the QApplication constructor, which picks the platform plugin. A value
    // already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    QString outDir, only;
    // Taken from the application rather than argv, since QApplication removes the options it
    // handles itself.
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // An option needs a value after it: a trailing --out falls through to the usage message.
        // If an option is repeated, the last value wins.
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            outDir = args[++i];
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else {
            err << "usage: kit_gallery --out DIR [--only ELEMENT]\n";
            return 2;
        }
    }
    if (outDir.isEmpty()) {
        err << "usage: kit_gallery --out DIR [--only ELEMENT]\n";
        return 2;
    }
    // Creates missing parent directories too, and succeeds if the directory already exists.
    if (!QDir().mkpath(outDir)) {
        err << "cannot create " << outDir << "\n";
        return 1;
    }
    // Fonts and style come before the first element is built, so the sizes measured in drawPanel
    // already reflect them.
    zanth::registerAppFonts();
    zanth::installKitStyle();

    QList<gallery::RegisteredFamily> families = gallery::families();
    // Registration order depends on how the source files were linked. Sorting a copy by family
    // name keeps the order of index.png stable; elements within a family keep the order of their
    // list.
    std::sort(families.begin(), families.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    QList<std::pair<QString, QImage>> shots;
    int failures = 0;
    for (const auto& family : families) {
        for (const gallery::Element& element : family.elements()) {
            // The filter compares the whole element name, not the family, and index.png then holds
            // just what matched.
            if (!only.isEmpty() && element.name != only)
                continue;
            // The samples are built anew for each theme, so nothing carries over from the light
            // panel to the dark one.
            const auto light = gallery::drawPanel(element, zanth::Brightness::light);
            const auto dark = gallery::drawPanel(element, zanth::Brightness::dark);
            const QImage image = gallery::sideBySide(light.image, dark.image);
            const QString path = QDir(outDir).filePath(element.name + QStringLiteral(".png"));
            // A failed write is counted and the run goes on, so one run reports as many problems
            // as it can.
            if (!image.save(path)) {
                err << "cannot write " << path << "\n";
                ++failures;
            }
            // A state that is blank in both themes is listed twice and counts as two failures.
            for (const QString& state : light.blankStates + dark.blankStates) {
                err << element.name << ": state \"" << state << "\" drew nothing\n";
                ++failures;
            }
            // Taken from the light panel alone: both panels are built from the same samples, and
            // adding the dark list would repeat the same faults.
            for (const QString& fault : light.tabFaults) {
                err << element.name << ": " << fault << "\n";
                ++failures;
            }
            shots.push_back({element.name, image});
        }
    }
    if (!gallery::indexSheet(shots).save(QDir(outDir).filePath(QStringLiteral("index.png")))) {
        err << "cannot write index.png\n";
        ++failures;
    }
    QTextStream(stdout) << shots.size() << " elements drawn into " << outDir << "\n";
    return failures == 0 ? 0 : 1;
}
