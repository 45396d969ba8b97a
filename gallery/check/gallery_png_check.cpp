// gallery_png_check DIR: fails when DIR has no PNG, or one that cannot be read or is one colour.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: gallery_png_check DIR\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QStringList files = dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (!files.contains(QStringLiteral("index.png"))) {
        err << "no index.png in " << dir.path() << "\n";
        return 1;
    }
    int bad = 0;
    for (const QString& name : files) {
        const QImage image(dir.filePath(name));
        if (image.isNull() || image.width() < 8 || image.height() < 8) {
            err << name << ": unreadable or empty\n";
            ++bad;
            continue;
        }
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != first) {
                    varied = true;
                    break;
                }
            }
        }
        if (!varied) {
            err << name << ": one colour only\n";
            ++bad;
        }
    }
    QTextStream(stdout) << files.size() << " PNGs, " << bad << " blank\n";
    return bad == 0 && files.size() > 1 ? 0 : 1;
}
