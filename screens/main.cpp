// screens --out DIR [--dark] [--list] [name...]: the program's pages in the states a user meets,
// drawn offscreen into DIR/<name>.png (at 1280 x 720 unless a shot says otherwise), and index.png
// with all of them, captioned. The pages that talk to a back end run the whole program against a
// teststand child. Without names every shot is drawn; an unknown name is an error. With
// SCREENS_PROFILE=FILE (or a folder ending in "/") the run writes where each shot's time went.

#include "event_watch.h"
#include "program_at_stand.h"
#include "shots.h"
#include "stand_child.h"

#include "zanth_common/ui/kit/zanth_style.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

using namespace screens;

namespace {

// What a shot left open over its window (a sheet, a dialog, a snack bar) goes before the next shot
// draws: every shot shows only its own.
void closeLeftOverlays() {
    bool closed = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (zanth::OverlayLayer* layer : top->findChildren<zanth::OverlayLayer*>()) {
            for (const auto& route : layer->routes()) {
                route->closeNow();
                closed = true;
            }
        }
    }
    if (closed)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A shot that hangs ends the run instead of the caller's patience (the stand child goes with it).
// The thread is joined before the watchdog goes: a detached one went on reading the dead object's
// stack slot while the program shut down, and a stale value there read as an overlong shot.
class ShotWatchdog {
public:
    static constexpr int kShotSeconds = 120;
    ShotWatchdog() : m_thread([this] { watch(); }) {}
    ~ShotWatchdog() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    ShotWatchdog(const ShotWatchdog&) = delete;
    ShotWatchdog& operator=(const ShotWatchdog&) = delete;
    void begin() {
        const std::lock_guard lock(m_mutex);
        m_started = std::chrono::steady_clock::now();
        m_running = true;
    }

private:
    void watch() {
        std::unique_lock lock(m_mutex);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::seconds(1));
            if (!m_done && m_running &&
                std::chrono::steady_clock::now() - m_started > std::chrono::seconds(kShotSeconds)) {
                std::fprintf(stderr, "screens: a shot took over %d s, stopping\n", kShotSeconds);
                std::_Exit(1);
            }
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_started;
    bool m_running = false;
    bool m_done = false;
    std::thread m_thread; // last: it starts once the rest is made
};

// Three to a row, each picture in a 320 x 180 cell with its caption below.
QImage indexOf(const QList<std::pair<QString, QImage>>& drawn) {
    constexpr int kCellW = 320;
    constexpr int kCellH = 180;
    constexpr int kCaptionH = 22;
    const qsizetype columns = std::min<qsizetype>(3, std::max<qsizetype>(1, drawn.size()));
    const qsizetype rows = std::max<qsizetype>(1, (drawn.size() + columns - 1) / columns);
    QImage index(int(kCellW * columns), int((kCellH + kCaptionH) * rows), QImage::Format_ARGB32);
    index.fill(Qt::white);
    QPainter painter(&index);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (int i = 0; i < drawn.size(); ++i) {
        const QRect cell(kCellW * int(i % columns), (kCellH + kCaptionH) * int(i / columns), kCellW, kCellH);
        const QImage& image = drawn.at(i).second;
        const QSize fitted = image.size().scaled(cell.size(), Qt::KeepAspectRatio);
        const QRect target(cell.topLeft() + QPoint((cell.width() - fitted.width()) / 2, 0), fitted);
        painter.drawImage(target, image);
        painter.setPen(Qt::black);
        painter.drawText(QRect(cell.left() + 4, cell.bottom() + 1, kCellW - 8, kCaptionH),
                         Qt::AlignLeft | Qt::AlignVCenter, drawn.at(i).first);
    }
    painter.end();
    return index;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before the application: its own objects are watched as well.
    watchObjects();
    QApplication app(argc, argv);
    // A focused field shows its cursor in every shot, whenever the shot is drawn: a blinking one
    // would show or not by the time the page took.
    QApplication::setCursorFlashTime(0);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("The folder of the PNGs."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("The dark theme.")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("Print the shots' names and stop.")});
    parser.addPositionalArgument(QStringLiteral("name"),
                                 QStringLiteral("The shots to draw (--list names them)."));
    parser.process(app);
    QTextStream err(stderr);

    ScreensEnv env(parser.isSet(QStringLiteral("dark")) ? zanth::Brightness::dark : zanth::Brightness::light);
    QString fault;
    const QList<Shot> shots = registeredShots(env, &fault);
    if (!fault.isEmpty()) {
        err << fault << "\n";
        return 2;
    }

    if (parser.isSet(QStringLiteral("list"))) {
        QTextStream out(stdout);
        for (const Shot& shot : shots)
            out << shot.name << '\n';
        return 0;
    }
    if (!parser.isSet(QStringLiteral("out"))) {
        err << "usage: screens --out DIR [--dark] [--list] [name...]\n";
        return 2;
    }
    QStringList unknown = parser.positionalArguments();
    for (const Shot& shot : shots)
        unknown.removeAll(shot.name);
    if (!unknown.isEmpty()) {
        err << "unknown screens: " << unknown.join(QStringLiteral(", ")) << " (--list names them)\n";
        return 2;
    }
    const QStringList wanted = parser.positionalArguments();
    const QDir out(parser.value(QStringLiteral("out")));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    zanth::registerAppFonts();
    zanth::installKitStyle();

    ShotWatchdog watchdog;
    QStringList failed;
    QList<std::pair<QString, QImage>> drawn;
    // The texts under their ratio, "shot: text<TAB>colours", one a line, for the check to judge;
    // a pair the design keeps under its ratio ends in "<TAB>kept: <the kit's name of it>". Written
    // after each shot, so that a run that ends early keeps what it found.
    QFile contrastFile(out.filePath(QStringLiteral("contrast.txt")));
    if (!contrastFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        err << "cannot write contrast.txt\n";
        return 1;
    }
    QSet<QString> contrast;
    for (const Shot& shot : shots) {
        if (!wanted.isEmpty() && !wanted.contains(shot.name))
            continue;
        QTextStream(stdout) << shot.name << Qt::endl;
        profile::beginShot(shot.name);
        closeLeftOverlays();
        contrastFindings().clear();
        watchdog.begin();
        QImage image;
        try {
            image = shot.draw(shot.size);
            // What the shot held back to show a loading state is not waited out by the next one.
            StandChild::releaseDelayedReplies();
        } catch (const std::exception& error) {
            // The next shot starts its area afresh.
            err << shot.name << ": " << error.what() << "\n";
            env.release();
            failed << shot.name + QStringLiteral(": ") + QString::fromUtf8(error.what());
            continue;
        }
        QElapsedTimer saving;
        saving.start();
        // The fastest of zlib's levels: the same pixels in about half the time, the file a tenth larger.
        constexpr int kPngQuality = 80;
        const bool saved =
            !image.isNull() && image.save(out.filePath(shot.name + QStringLiteral(".png")), "PNG", kPngQuality);
        profile::add("png.save_ms", saving.elapsed());
        if (!saved) {
            err << "cannot write " << shot.name << ".png\n";
            failed << shot.name + QStringLiteral(": cannot write its PNG");
            continue;
        }
        drawn.append({shot.name + QStringLiteral(": ") + shot.label, image});
        for (const zanth::LowContrast& low : contrastFindings()) {
            const QString line = shot.name + QStringLiteral(": ") + low.text + QLatin1Char('\t') + low.detail +
                                 (low.kept.isEmpty() ? QString() : QStringLiteral("\tkept: ") + low.kept);
            if (!contrast.contains(line)) {
                contrast.insert(line);
                contrastFile.write((line + QLatin1Char('\n')).toUtf8());
            }
        }
        contrastFile.flush();
        profile::endShot();
    }
    env.release();
    profile::finish();
    contrastFile.close();
    if (!indexOf(drawn).save(out.filePath(QStringLiteral("index.png")))) {
        err << "cannot write index.png\n";
        return 1;
    }
    // Repeated last: the program's own log of hundreds of lines buries the first telling.
    for (const QString& failure : failed)
        err << "failed shot " << failure << "\n";
    return failed.isEmpty() ? 0 : 1;
}
