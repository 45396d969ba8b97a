// gallery_png_check DIR [--max-mean N [NAME...]]: fails when DIR has no PNG, or one that cannot be
// read or is one colour; with --max-mean, also when a page's mean colour (the mean of its pixels'
// red, green and blue) is above N, as a white page in the dark theme is. The index and the PNGs
// named after N (pages whose own colours do not follow the theme) are left out of that.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    int maxMean = -1;
    QStringList exempt{QStringLiteral("index.png")};
    if (argc >= 4 && QByteArray(argv[2]) == "--max-mean") {
        bool ok = false;
        maxMean = QByteArray(argv[3]).toInt(&ok);
        if (!ok)
            maxMean = -2;
        for (int i = 4; i < argc; ++i)
            exempt << QString::fromLocal8Bit(argv[i]) + QStringLiteral(".png");
    }
    if ((argc != 2 && argc < 4) || maxMean == -2 || (argc >= 4 && maxMean < 0)) {
        err << "usage: gallery_png_check DIR [--max-mean N [NAME...]]\n";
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
        if (maxMean >= 0 && !exempt.contains(name)) {
            double sum = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
                }
            }
            const double mean = sum / (double(image.width()) * image.height());
            if (mean > maxMean) {
                err << name << ": mean colour " << int(mean) << " is above " << maxMean << "\n";
                ++bad;
            }
        }
    }
    QTextStream(stdout) << files.size() << " PNGs, " << bad << " blank\n";
    return bad == 0 && files.size() > 1 ? 0 : 1;
}
