// Formatted content: an article with headings, a list, links, a shortcode and a picture; the
// same without pictures and with a window-wide picture; raw HTML and a refused picture.

#include "gallery.h"

#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/ui/kit/horizontal_text_progress_bar.h"
#include "zanth_common/ui/kit/scaffold_with_progress_bar.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

using zanth::KitContext;
using zanth::ZanthMarkdownContent;

// Serves one picture at every path.
class MarkdownPictureServer : public QObject {
public:
    // Draws the picture once, keeps it as PNG bytes in m_picture and then listens. Requests are
    // answered from the event loop of the thread that made the server, so a caller that waits for
    // a picture must keep that loop running.
    MarkdownPictureServer() {
        QImage image(480, 270, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient sky(0, 0, 0, 270);
        sky.setColorAt(0, QColor(0x3C, 0xB0, 0xE1));
        sky.setColorAt(1, QColor(0x99, 0xD6, 0xA0));
        // A new QImage has undefined pixels; the gradient covers the full rectangle, so none of
        // them remain.
        p.fillRect(image.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x42, 0xAB, 0x44));
        p.drawEllipse(QRectF(-80, 160, 420, 260));
        p.setBrush(QColor(0xFF, 0xCB, 0x05));
        p.drawEllipse(QPointF(360, 70), 32, 32);
        // The painter is ended before the image is saved, so that drawing is complete and the
        // image is no longer in use by a paint device session.
        p.end();
        QBuffer buffer(&m_picture);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Port 0 lets the system choose a free port, which base() reads back. Listening on the
        // loopback address keeps the server reachable from this machine alone.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied in a loop.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The request is read and dropped without looking at its path, which is why
                    // any address under base() yields the same picture.
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(m_picture.size()) + "\r\n\r\n" + m_picture);
                    // disconnectFromHost waits until the written bytes have been sent, so the
                    // picture isn't cut off. It also keeps the promise of the "Connection: close"
                    // header.
                    socket->disconnectFromHost();
                });
        });
    }
    // Valid only after the constructor has started listening; the port differs from run to run, so
    // the address must not be stored as a constant.
    QString base() const { return QString("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_picture;
};

struct MarkdownGalleryNetwork {
    MarkdownPictureServer server;
    zanth::ImageCacheManager cache;
    zanth::ImageFileService files;
    // Members are constructed in the order they are declared, so cache and files must stay above
    // the loader that is built from them. They are also destroyed after it.
    zanth::NetworkImageLoader loader{cache, files};
};

// Created on the first call and shared by the samples from then on. The calls come from inside the
// sample builders, not from the registration, so no socket is opened during static initialisation,
// before the application object exists.
MarkdownGalleryNetwork& markdownNetwork() {
    static MarkdownGalleryNetwork network;
    return network;
}

// Gives the kit its image and content services unless it has them already, so several samples can
// call this with the same kit. The new objects aren't stored here: they are found again through
// of(kit).
void withContentServices(KitContext& kit) {
    if (!zanth::ZanthImageServices::of(kit))
        new zanth::ZanthImageServices(
            kit, markdownNetwork().loader,
            [](const QString&, const QMap<QString, QString>&) { return zanth::HeaderList(); });
    if (!zanth::ZanthContentServices::of(kit)) {
        auto* services = new zanth::ZanthContentServices(kit);
        // The address is copied into both callbacks. The storage address only adds a path to it,
        // and the picture server answers that path like any other.
        const QString base = markdownNetwork().server.base();
        services->backendUrl = [base] { return base; };
        services->storageBaseUrl = [base] { return base + "/storage/api/v1"; };
    }
}

// Drawn once: the pictures get the time to arrive.
void settlePictures(ZanthMarkdownContent* content) {
    for (zanth::UIImageView* view : content->pictures()) {
        // Pictures that have finished or have no source are skipped; waiting for a state change on
        // them would just use up the full three seconds.
        if (view->state() != zanth::UIImageView::State::loading || !view->settings().source)
            continue;
        // A nested event loop is used instead of a blocking wait because the local server answers
        // on this same thread. It ends at the first state change, failure included, or after 3000
        // ms, so two silent pictures would take about six seconds.
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        QObject::connect(view, &zanth::UIImageView::stateChanged, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Must stay above the registration at the end: objects at namespace scope are initialised in the
// order they are defined, and that registration's lambda reads this text.
const QString kArticle =
    QString::fromUtf8("# Новая столовая\n"
                      "С понедельника открыта столовая на **третьем этаже** :tada:\n"
                      "Часы работы — с 9 до 18.\n\n"
                      "## Что в меню\n"
                      "- супы и салаты\n"
                      "- горячее *на выбор*\n"
                      "  - вегетарианское\n\n"
                      "![зал](/pictures/hall.png)\n\n"
                      "Подробности на [портале](https://portal.example/news/42) :thumbsup: :nosuch:\n");

// Wraps a text and an image mode into a sample. Both are copied into the builder, which installs
// the services first, then makes the content and waits for its pictures before handing it over.
gallery::Sample content(const QString& state, const QString& text,
                        zanth::MarkdownImageMode mode = zanth::MarkdownImageMode::standart) {
    return {state,
            [text, mode](KitContext& kit) -> QWidget* {
                withContentServices(kit);
                ZanthMarkdownContent::Settings s;
                s.text = text;
                s.padding = QMargins(24, 16, 24, 16);
                s.imageMode = mode;
                auto* made = new ZanthMarkdownContent(kit, std::move(s));
                settlePictures(made);
                return made;
            },
            400};
}

// Stripes under the frosted bar, so the glass shows.
class ProgressBackdrop : public QWidget {
public:
    // The bar is 320 px wide in a 340 px backdrop, which leaves 10 px of bare stripes at either
    // side. Its height comes from its own size hint.
    ProgressBackdrop(KitContext& kit, int pages, int current, int percent) {
        setFixedSize(340, 104);
        zanth::HorizontalTextProgressBar::Settings s;
        s.pagesCount = pages;
        s.currentPage = current;
        s.percent = percent;
        auto* bar = new zanth::HorizontalTextProgressBar(kit, s, this);
        bar->setGeometry(10, 20, 320, bar->sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QList<QColor> colours = {QColor(0xFF42AB44), QColor(0xFF3CB0E1), QColor(0xFFF2BA9B), Qt::white};
        // Seventeen stripes of 20 px make up the 340 px width. The colours repeat after four, so
        // stripe 4 has the colour of stripe 0, and so does the last one, stripe 16. A change of
        // the fixed width needs a new stripe count.
        for (int i = 0; i < 17; ++i)
            p.fillRect(i * 20, 0, 20, height(), colours[i % colours.size()]);
    }
};

gallery::Sample progress(const QString& state, int pages, int current, int percent) {
    return {state,
            [=](KitContext& kit) -> QWidget* { return new ProgressBackdrop(kit, pages, current, percent); }};
}

// Thirty numbered paragraphs make the text much taller than the 640 px page, so that readingPage
// has something to scroll.
QString readingDocument() {
    QString text = QString::fromUtf8("# Как всё начиналось\n\nВ первый год нас было **двенадцать**.\n\n"
                                     "## Первые шаги\n\n> Главное — люди.\n\n");
    for (int i = 1; i <= 30; ++i)
        text += QString::fromUtf8("Абзац %1: компания росла, открывала новые офисы и учила новых людей.\n\n")
                    .arg(i);
    return text;
}

gallery::Sample readingPage(const QString& state, int scrollPercent, bool hideBar) {
    return {state,
            [=](KitContext& kit) -> QWidget* {
                withContentServices(kit);
                zanth::ScaffoldWithProgressBar::Settings s;
                s.document = "docs/history.md";
                s.title = QString::fromUtf8("История компании");
                s.picture = markdownNetwork().server.base() + "/pictures/header.png";
                // The reader ignores the document name and returns the generated text, so no file
                // has to exist.
                s.read = [](const QString&, QString&) { return std::optional<QString>(readingDocument()); };
                auto* page = new zanth::ScaffoldWithProgressBar(kit, std::move(s));
                page->resize(420, 640);
                // Lets the queued resize and layout work run, since the scroll bar's maximum is
                // needed next. With a maximum of 0, any percentage would leave the page at the
                // top.
                QCoreApplication::processEvents();
                if (QScrollArea* area = page->scrollArea()) {
                    // The multiplication comes before the integer division: for a maximum of 1000
                    // and 40 percent this gives 400, while 40 / 100 on its own would be 0.
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() * scrollPercent /
                                                        100);
                    // This call flips the bar's state rather than setting it, so it is made once
                    // and after the scroll.
                    if (hideBar)
                        page->toggleProgressBar();
                }
                QEventLoop loop;
                // A fixed 300 ms in a running loop gives timers and the header picture's local
                // request time to proceed before the page is drawn.
                QTimer::singleShot(300, &loop, &QEventLoop::quit);
                loop.exec();
                return page;
            },
            420, 640};
}

const gallery::Registration markdownGallery("markdown", [] {
    QList<gallery::Element> elements;
    // The first two samples use the same article, so the image mode is the one difference between
    // them.
    elements.push_back(
        {"markdown_content",
         {
             content("article with a picture", kArticle),
             content("without pictures", kArticle, zanth::MarkdownImageMode::withoutImage),
             content("window-wide picture", "Перед картинкой\n\n![a](/pictures/wide.png)\n\nПосле",
                     zanth::MarkdownImageMode::fullWidth),
             content("raw HTML stays text; a refused picture",
                     "<img src=\"http://127.0.0.1:1/x.png\"> <b>жирный?</b>\n\n"
                     "![x](javascript:alert(1))\n\n> цитата\n\n`код` и [пустая ссылка]()"),
         }});
    // Percent is passed in, not worked out from the pages, so the numbers must be kept in step by
    // hand: page 4 of 7 leaves 3 pages and is 57 %, page 6 of 7 leaves 1 and is 86 %. The last
    // sample goes to page 8 of 7 on purpose.
    elements.push_back({"horizontal_text_progress_bar",
                        {
                            progress("3 pages left, 57 %", 7, 4, 57),
                            progress("1 page left", 7, 6, 86),
                            progress("all read", 7, 7, 100),
                            progress("past the end: no text", 7, 8, 100),
                        }});
    elements.push_back({"reading_page",
                        {
                            readingPage("after a scroll: the bar", 40, false),
                            readingPage("bar hidden by a tap", 40, true),
                        }});
    return elements;
});

} // namespace
