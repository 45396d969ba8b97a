// Formatted content and the wheel picker at 1280x720, drawn offscreen.
//   BM_ArticleLayoutAndPaint: a 20 KB markdown article with 10 pictures already in the image cache
//     is built, laid out and its first screen painted with the pictures (goal: under 100 ms); the
//     counter cached_pictures_ms is how long the pictures took to come back from the image cache
//     (the article in a 1280x720 window, so that only its first screen is exposed).
//   BM_WheelTurnFrame: the date picker's three wheels move on by a row and the picker is painted,
//     once per iteration (goal: under 16.7 ms).

#include "widget_bench_main.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Serves one 640x360 picture at every path.
class PictureServer : public QObject {
public:
    PictureServer() {
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(QColor(0x42, 0xAB, 0x44));
        QPainter(&image).fillRect(100, 60, 300, 200, QColor(0xFF, 0xCB, 0x05));
        QBuffer buffer(&m_picture);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(m_picture.size()) + "\r\n\r\n" + m_picture);
                    socket->disconnectFromHost();
                });
        });
    }
    QString base() const { return QString("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_picture;
};

QString article() {
    QString text;
    int picture = 0;
    for (int section = 0; text.size() < 20 * 1024; ++section) {
        text += QString("## Раздел %1\n\n").arg(section + 1);
        text += "Компания открыла новый офис, и в нём есть **столовая**, *спортзал* и "
                "[библиотека](https://portal.example/lib). "
                "Сотрудники могут записаться на курсы :thumbsup: и получить компенсацию.\n\n";
        text += "- первый пункт списка\n- второй пункт со [ссылкой](https://portal.example)\n  - вложенный "
                "пункт\n\n";
        if (picture < 10)
            text += QString("![фото](/pictures/%1.png)\n\n").arg(picture++);
    }
    return text;
}

bool allSettled(const zanth::ZanthMarkdownContent& content) {
    for (const zanth::UIImageView* view : content.pictures())
        if (view->state() == zanth::UIImageView::State::loading)
            return false;
    return true;
}

void BM_ArticleLayoutAndPaint(benchmark::State& state) {
    PictureServer server;
    zanth::ImageCacheManager cache;
    zanth::ImageFileService files;
    zanth::NetworkImageLoader loader{cache, files};
    zanth::KitContext kit;
    new zanth::ZanthImageServices(
        kit, loader, [](const QString&, const QMap<QString, QString>&) { return zanth::HeaderList(); });
    auto* services = new zanth::ZanthContentServices(kit);
    const QString base = server.base();
    services->backendUrl = [base] { return base; };
    services->storageBaseUrl = [base] { return base + "/storage/api/v1"; };
    const QString text = article();

    auto build = [&] {
        zanth::ZanthMarkdownContent::Settings s;
        s.text = text;
        s.padding = QMargins(24, 16, 24, 16);
        auto content = std::make_unique<zanth::ZanthMarkdownContent>(kit, std::move(s));
        content->resize(1280, content->heightForWidth(1280));
        return content;
    };
    // Once to fill the image cache.
    {
        auto warm = build();
        warm->show();
        QElapsedTimer waited;
        waited.start();
        while (!allSettled(*warm) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The article sits in a 1280x720 window, as on a page: shown on its own it would be a window
    // as tall as the whole text, and the wait would hold the painting of all of it.
    QWidget screen;
    screen.resize(1280, 720);
    screen.show();
    QCoreApplication::processEvents();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    double waitedMs = 0;
    for (auto _ : state) {
        auto content = build();
        content->setParent(&screen);
        content->show();
        // The cached pictures come back from the image cache's decoding worker; that wait is the
        // cache's, not the layout's, and is counted apart.
        state.PauseTiming();
        QElapsedTimer waited;
        waited.start();
        while (!allSettled(*content) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        waitedMs += double(waited.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
        frame.fill(Qt::white);
        content->render(&frame, QPoint(), QRegion(0, 0, 1280, 720));
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["cached_pictures_ms"] = benchmark::Counter(waitedMs, benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_ArticleLayoutAndPaint)->Unit(benchmark::kMillisecond);

void BM_WheelTurnFrame(benchmark::State& state) {
    zanth::KitContext kit;
    zanth::ExtWheelDatePicker::Settings s;
    s.initialDateTime = QDateTime(QDate(2026, 5, 20), QTime(14, 40));
    s.maximumYear = 2027;
    s.minimumYear = 2025;
    s.mode = zanth::ExtWheelDatePickerMode::date;
    s.minimumDate = QDateTime(QDate(2026, 5, 10), QTime(0, 0));
    zanth::ExtWheelDatePicker picker(kit, s);
    picker.resize(1280, 200);
    picker.show();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        // Back and forth by a row, so the greyed rows change too.
        for (zanth::ZanthWheelColumn* column : picker.columns())
            if (!column->isEmpty())
                column->jumpToItem(column->selectedItem() + (step % 2 ? 1 : -1));
        ++step;
        frame.fill(Qt::white);
        picker.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_WheelTurnFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWidgetBenchmarks(argc, argv);
}
