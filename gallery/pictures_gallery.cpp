// The picture elements: the image view, the frosted label, the draft mark and the picture button.
// Network pictures come from a small server of the gallery's own on a loopback port.

#include "gallery.h"

#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/ui/kit/bubble_box.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_draft.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/picture_box.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/blurhash.h"

#include <QBuffer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

using zanth::KitContext;

// A landscape drawn here: sky, sun and hills.
QImage galleryLandscape(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x3C, 0xB0, 0xE1));
    sky.setColorAt(1, QColor(0xF2, 0xBA, 0x9B));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xCB, 0x05));
    p.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.3), size.height() * 0.12,
                  size.height() * 0.12);
    p.setBrush(QColor(0x42, 0xAB, 0x44));
    p.drawEllipse(QRectF(-size.width() * 0.2, size.height() * 0.6, size.width() * 0.9, size.height() * 0.8));
    p.setBrush(QColor(0x7D, 0xC1, 0x5D));
    p.drawEllipse(QRectF(size.width() * 0.35, size.height() * 0.65, size.width() * 0.9, size.height() * 0.7));
    return image;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves "/landscape.png"; "/hang" is never answered, so a picture stays loading.
class GalleryPictureServer : public QObject {
public:
    GalleryPictureServer() : m_picture(png(galleryLandscape(QSize(480, 300)))) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    if (request.startsWith("GET /hang"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(m_picture.size()) + "\r\n\r\n" + m_picture);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url(const QString& path) const {
        return QString("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    QTcpServer m_server;
    QByteArray m_picture;
};

struct GalleryNetwork {
    GalleryPictureServer server;
    zanth::ImageCacheManager cache;
    zanth::ImageFileService files;
    zanth::NetworkImageLoader loader{cache, files};
};

GalleryNetwork& galleryNetwork() {
    static GalleryNetwork network;
    return network;
}

// The gallery's kit contexts are made per panel: each gets the services on first use.
void withImages(KitContext& kit) {
    if (zanth::ZanthImageServices::of(kit))
        return;
    new zanth::ZanthImageServices(kit, galleryNetwork().loader,
                                  [](const QString&, const QMap<QString, QString>& extra) {
                                      zanth::HeaderList list;
                                      for (auto it = extra.cbegin(); it != extra.cend(); ++it)
                                          list.append({it.key(), it.value()});
                                      return list;
                                  });
}

// The panel is drawn once: a picture that should show loaded gets the time to arrive.
void settle(zanth::UIImageView* view) {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(view, &zanth::UIImageView::stateChanged, &loop, &QEventLoop::quit);
    deadline.start(3000);
    if (view->state() == zanth::UIImageView::State::loading)
        loop.exec();
}

gallery::Sample imageSample(const QString& state,
                            std::function<void(zanth::UIImageView::Settings&, KitContext&)> edit,
                            bool wait = true) {
    return {state, [edit, wait](KitContext& kit) -> QWidget* {
                withImages(kit);
                zanth::UIImageView::Settings s;
                s.width = 160;
                s.height = 100;
                edit(s, kit);
                auto* view = new zanth::UIImageView(kit, std::move(s));
                if (wait)
                    settle(view);
                return view;
            }};
}

QWidget* overlayText(KitContext& kit, const QString& text) {
    auto* label =
        new zanth::TextView(text, kit.theme().text(zanth::TextRole::titleSmall).withColour(Qt::white));
    label->setContentsMargins(8, 8, 8, 8);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addStretch();
    layout->addWidget(label);
    return holder;
}

// A picture with a frosted label over it, as on a cover.
class OnPicture : public QWidget {
public:
    OnPicture(KitContext& kit, const QString& text, int labelWidth) {
        auto* picture = new zanth::PictureBox(this);
        picture->setImage(galleryLandscape(QSize(480, 300)));
        picture->setGeometry(0, 0, 240, 120);
        picture->setClip(zanth::CornerRadii::all(12));
        auto* bubble = new zanth::BubbleBox(kit, {text, std::nullopt, Qt::AlignLeft}, this);
        bubble->setGeometry(12, 12, std::min(labelWidth, bubble->sizeHint().width()),
                            bubble->sizeHint().height());
    }
    QSize sizeHint() const override { return QSize(240, 120); }
};

gallery::Sample buttonSample(const QString& state, std::function<void(zanth::ImagedButton::Settings&)> edit,
                             bool pressed = false) {
    return {state,
            [edit, pressed](KitContext& kit) -> QWidget* {
                withImages(kit);
                zanth::ImagedButton::Settings s;
                s.imageUrl = galleryNetwork().server.url("/landscape.png");
                s.bottomText = QStringLiteral("Истории сотрудников");
                s.cornerRadius = 16;
                s.onTap = [] {};
                edit(s);
                auto* button = new zanth::ImagedButton(kit, std::move(s));
                if (pressed)
                    button->surface()->setForcedLook(zanth::InkSurface::Look::pressed);
                settle(button->image());
                return button;
            },
            200, 150};
}

const gallery::Registration picturesGallery("pictures", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"ui_image_view",
         {
             imageSample("loaded, cover",
                         [](auto& s, auto&) { s.source = galleryNetwork().server.url("/landscape.png"); }),
             imageSample("circle 100, contain on a background",
                         [](auto& s, KitContext& kit) {
                             s.source = galleryNetwork().server.url("/landscape.png");
                             s.width = 100;
                             s.shape = zanth::UIImageView::Shape::circle;
                             s.fit = zanth::BoxFit::contain;
                             s.backgroundColour = zanth::qcolor(kit.theme().colors().outline);
                         }),
             imageSample("darkened 0x4D000000, radius 16, overlay",
                         [](auto& s, KitContext& kit) {
                             s.source = galleryNetwork().server.url("/landscape.png");
                             s.colourFilter = zanth::PictureBox::ColourFilter{
                                 QColor::fromRgba(0x4D000000), QPainter::CompositionMode_Darken};
                             s.cornerRadius = zanth::CornerRadii::all(16);
                             s.overlay = overlayText(kit, QStringLiteral("Новость дня"));
                         }),
             imageSample(
                 "loading with a BlurHash",
                 [](auto& s, auto&) {
                     s.source = galleryNetwork().server.url("/hang");
                     s.blurHash = zanth::blurhash::encode(galleryLandscape(QSize(64, 40)), 4, 3);
                 },
                 false),
             imageSample(
                 "loading without a placeholder: background and overlay",
                 [](auto& s, KitContext& kit) {
                     s.source = galleryNetwork().server.url("/hang");
                     s.backgroundColour = zanth::qcolor(kit.theme().colors().shimmerBase);
                     s.cornerRadius = zanth::CornerRadii::all(8);
                     s.overlay = overlayText(kit, QStringLiteral("Загрузка"));
                 },
                 false),
             imageSample("empty source", [](auto& s, auto&) { s.source = QString(); }),
             imageSample("failed, error icon",
                         [](auto& s, auto&) {
                             s.source = QStringLiteral("javascript:alert(1)");
                             s.errorIcon = true;
                         }),
             imageSample("failed, with the overlay",
                         [](auto& s, KitContext& kit) {
                             s.source = QStringLiteral("file:///etc/hostname");
                             s.overlay = overlayText(kit, QStringLiteral("Подпись"));
                         }),
             imageSample(
                 "bad BlurHash while loading",
                 [](auto& s, auto&) {
                     s.source = galleryNetwork().server.url("/hang");
                     s.blurHash = QStringLiteral("not a hash");
                 },
                 false),
         }});
    elements.push_back(
        {"bubble_box",
         {
             {"on a cover",
              [](KitContext& kit) -> QWidget* { return new OnPicture(kit, QStringLiteral("Обложка"), 200); }},
             {"long text, 140 wide",
              [](KitContext& kit) -> QWidget* {
                  return new OnPicture(kit, QStringLiteral("Обложка очень длинной новости компании"), 140);
              }},
         }});
    elements.push_back(
        {"zanth_draft",
         {
             {"full", [](KitContext& kit) -> QWidget* { return zanth::ZanthDraft::full(kit); }},
             {"icon", [](KitContext& kit) -> QWidget* { return zanth::ZanthDraft::icon(kit); }},
             {"without background",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthDraft(kit, zanth::DraftViewMode::withoutBackground);
              }},
         }});
    elements.push_back(
        {"imaged_button",
         {
             buttonSample("bottom text", [](auto&) {}),
             buttonSample("top text, darkened",
                          [](auto& s) {
                              s.topText = QStringLiteral("Новое");
                              s.darkeningColour = QColor::fromRgba(0x4D000000);
                          }),
             buttonSample("top text in the frosted label",
                          [](auto& s) {
                              s.topText = QStringLiteral("Обложка");
                              s.inBubble = true;
                          }),
             buttonSample("draft top right, long texts",
                          [](auto& s) {
                              s.topText = QStringLiteral(
                                  "Очень длинный верхний текст, который не помещается в две строки");
                              s.bottomText =
                                  QStringLiteral("И очень длинный нижний текст карточки, который обрезается");
                              s.draft = true;
                              s.draftPosition = zanth::DraftPosition::topRight;
                          }),
             buttonSample("draft bottom right",
                          [](auto& s) {
                              s.draft = true;
                              s.draftPosition = zanth::DraftPosition::bottomRight;
                          }),
             buttonSample(
                 "pressed", [](auto&) {}, true),
             buttonSample("picture failed",
                          [](auto& s) { s.imageUrl = QStringLiteral("javascript:void(0)"); }),
         }});
    return elements;
});

} // namespace
