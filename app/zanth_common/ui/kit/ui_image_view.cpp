/*
 * Shows one picture from the network, the program's resources or a file the user picked, with
 * boxes for the waiting and failed states and an optional overlay on top. The source is classified
 * once in the constructor, and that choice decides the path. A network picture is left to a child
 * widget that calls back for its placeholder, error and image boxes; an asset is read at once; a
 * file is read and decoded on a worker pool. The last two end by swapping m_body and then setting
 * the state, which places the overlay and tells the listeners.
 */
#include "ui_image_view.h"

#include "animated_fade.h"
#include "vorada_vadi_cached_network_image.h"
#include "zanth_common/services/network/image_decoder.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/blurhash.h"
#include "zanth_image_services.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QUrl>
#include <QtConcurrent>

#include <cmath>

Q_LOGGING_CATEGORY(lcImageView, "lumo.kit.imageview")

namespace zanth {

namespace {

constexpr double kBoxGlyphPx = 24;
// A hero picture arrives with its page: it fades in from half opacity while the page slides in.
constexpr int kHeroFadeMs = 300;
constexpr double kHeroStartOpacity = 0.5;

QString assetResource(const QString& path) {
    return QStringLiteral(":/") + path;
}

} // namespace

QImage UIImageView::loadedImage() const {
    if (m_state != State::loaded)
        return {};
    // The network widget keeps its own picture, and m_body may be the fade around it, so it is
    // asked first. For the other sources the body itself is the box with the image.
    if (m_network)
        return m_network->image();
    const auto* box = qobject_cast<const PictureBox*>(m_body.data());
    return box ? box->image() : QImage();
}

UIImageView::Source UIImageView::sourceKind(const std::optional<QString>& source, bool userPickedFile) {
    if (!source || source->isEmpty())
        return Source::empty;
    const QUrl url(*source);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.isValid() && !url.host().isEmpty() ? Source::network : Source::refused;
    // A file URL counts only when the caller says the user picked the file, so the source string
    // alone does not open a local file.
    if (scheme == QLatin1String("file"))
        return userPickedFile && url.isLocalFile() ? Source::file : Source::refused;
    if (!scheme.isEmpty() || source->startsWith(QLatin1Char('/')) || source->startsWith(QLatin1Char(':')))
        return Source::refused;
    // A path that climbs out could name a resource of another part of the program.
    if (source->split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return Source::refused;
    return Source::asset;
}

QSize UIImageView::blurHashSize(std::optional<double> width, std::optional<double> height) {
    // The longer side is 32 and the other follows the aspect: 300 by 150 gives 32 by 16, and 100
    // by 200 gives 16 by 32. If either side is missing, or the height is not above 0, the result
    // is a 32 by 32 square.
    const double aspect = width && height && *height > 0 ? *width / *height : 1.0;
    if (aspect > 1)
        return QSize(32, static_cast<int>(std::lround(32 / aspect)));
    return QSize(static_cast<int>(std::lround(32 * aspect)), 32);
}

UIImageView::UIImageView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)),
      m_source(sourceKind(m_settings.source, m_settings.userPickedFile)) {
    // Rounded up, so the widget is never smaller than asked: 99.2 becomes 100. sizeHint() must
    // round the same way.
    if (m_settings.width)
        setFixedWidth(static_cast<int>(std::ceil(*m_settings.width)));
    if (m_settings.height)
        setFixedHeight(static_cast<int>(std::ceil(*m_settings.height)));
    m_overlay = m_settings.overlay;
    // From here on m_overlay is the one pointer to the overlay, which as a child is deleted with
    // this widget.
    m_settings.overlay = nullptr;
    if (m_overlay)
        m_overlay->setParent(this);

    switch (m_source) {
    case Source::empty: {
        PictureBox* box = makeBox(QColor::fromRgba(kBoxGrey));
        box->setGlyph(PictureBox::Glyph{ZanthTheme::iconFamily(), kInfoGlyph, kBoxGlyphPx,
                                        qcolor(m_kit.theme().colors().white)});
        showPicture(box);
        setState(State::failed);
        break;
    }
    case Source::network: {
        VoradaVadiCachedNetworkImage::Settings network;
        network.imageUrl = *m_settings.source;
        network.cacheKey = m_settings.cacheKey;
        // There may be no image services for this kit; the request then gets no headers from here.
        if (const ZanthImageServices* services = ZanthImageServices::of(m_kit))
            network.httpHeaders = services->headersFor(network.imageUrl, m_settings.extraHeaders);
        network.width = m_settings.width;
        network.height = m_settings.height;
        network.fit = m_settings.fit;
        network.alignment = m_settings.alignment;
        network.decodeSize = m_settings.decodeSize;
        const bool hasBlurHash =
            (m_settings.blurHash && !m_settings.blurHash->isEmpty()) || !m_settings.blurHashPixels.isEmpty();
        // A blur hash goes before the caller's own placeholder, and a plain background box is the
        // last resort. The builders read m_settings when they are called, so the settings must
        // stay intact after the constructor.
        network.placeholderBuilder = [this, hasBlurHash]() -> QWidget* {
            if (hasBlurHash)
                return blurHashPlaceholder();
            if (m_settings.placeholder)
                return m_settings.placeholder();
            return makeBox(m_settings.backgroundColour.value_or(Qt::transparent));
        };
        network.errorBuilder = [this]() -> QWidget* {
            return m_settings.errorElement ? m_settings.errorElement() : errorBox();
        };
        network.imageBuilder = [this](const QImage& image) -> QWidget* {
            PictureBox* box = makeBox(m_settings.backgroundColour.value_or(Qt::transparent));
            box->setImage(image);
            box->setColourFilter(m_settings.colourFilter);
            if (m_settings.onLoaded)
                box->setOnPainted(m_settings.onLoaded);
            return box;
        };
        m_network = new VoradaVadiCachedNetworkImage(m_kit, std::move(network), this);
        m_body = m_network;
        if (m_settings.hero.value_or(false)) {
            m_heroTag = *m_settings.source;
            setProperty(kHeroTagProperty, m_heroTag);
            // The body is now the fade, with the network widget inside it, while m_network still
            // points to the inner one. Code that needs the picture has to go through m_network.
            m_body = new AnimatedFade(m_kit, m_network, kHeroFadeMs, kHeroStartOpacity, this);
        }
        connect(m_network, &VoradaVadiCachedNetworkImage::stateChanged, this,
                [this](VoradaVadiCachedNetworkImage::State state) {
                    setState(state == VoradaVadiCachedNetworkImage::State::loaded ? State::loaded
                                                                                  : State::failed);
                });
        break;
    }
    case Source::asset:
        loadAsset();
        break;
    case Source::file:
        // This box holds the place until the worker is done; loadFile() then replaces it.
        showPicture(makeBox(m_settings.backgroundColour.value_or(Qt::transparent)));
        loadFile();
        break;
    case Source::refused:
        qCWarning(lcImageView).noquote()
            << "a picture source that is neither http(s), a picked file nor an asset "
               "is not loaded";
        showPicture(errorBox());
        setState(State::failed);
        break;
    }
    layoutChildren();
}

UIImageView::~UIImageView() = default;

QSize UIImageView::sizeHint() const {
    const int w = m_settings.width ? static_cast<int>(std::ceil(*m_settings.width)) : 0;
    const int h = m_settings.height ? static_cast<int>(std::ceil(*m_settings.height)) : 0;
    // A side that was not set is taken from the overlay. With a width of 200 and an overlay hint
    // of 80 by 40, the hint is 200 by 40. Without an overlay the unset side is 0.
    if (m_overlay && (!m_settings.width || !m_settings.height)) {
        const QSize overlay = m_overlay->sizeHint();
        return QSize(m_settings.width ? w : overlay.width(), m_settings.height ? h : overlay.height());
    }
    return QSize(w, h);
}

std::optional<char32_t> UIImageView::shownGlyph() const {
    // For a network picture the body is the network widget or its fade, neither of which is a box,
    // so the glyph is looked for in what that widget shows now.
    QWidget* body = m_body;
    if (m_network)
        body = m_network->shown();
    if (auto* box = qobject_cast<PictureBox*>(body); box && box->glyph())
        return box->glyph()->codePoint;
    return std::nullopt;
}

PictureBox* UIImageView::makeBox(QColor background) const {
    // The box has no parent yet: it must go to showPicture() or be returned from a builder, or
    // nothing will own it.
    auto* box = new PictureBox;
    box->setBackground(background);
    if (m_settings.textsOver)
        box->setTextsOver(m_settings.textsOver, qcolor(m_kit.theme().colors().black),
                          qcolor(m_kit.theme().colors().white));
    box->setFit(m_settings.fit, m_settings.alignment);
    // A given corner radius wins over the circle shape, and the circle is applied only when a
    // height is set.
    if (m_settings.cornerRadius)
        box->setClip(*m_settings.cornerRadius);
    else if (m_settings.shape == Shape::circle && m_settings.height)
        box->setClip(CornerRadii::all(*m_settings.height));
    return box;
}

PictureBox* UIImageView::errorBox() const {
    PictureBox* box = makeBox(QColor::fromRgba(kBoxGrey));
    if (m_settings.errorIcon)
        box->setGlyph(PictureBox::Glyph{ZanthTheme::iconFamily(), kInfoGlyph, kBoxGlyphPx,
                                        qcolor(m_kit.theme().colors().white)});
    return box;
}

QWidget* UIImageView::blurHashPlaceholder() const {
    QImage pixels;
    if (!m_settings.blurHashPixels.isEmpty())
        pixels = QImage::fromData(m_settings.blurHashPixels);
    // The hash is decoded only when the ready pixels are missing or unreadable. If both fail, the
    // error box stands in as the placeholder, and the state is left alone.
    if (pixels.isNull() && m_settings.blurHash && !m_settings.blurHash->isEmpty()) {
        const QSize size = blurHashSize(m_settings.width, m_settings.height);
        pixels = blurhash::decode(*m_settings.blurHash, size.width(), size.height());
    }
    if (pixels.isNull()) {
        qCWarning(lcImageView) << "a placeholder that does not decode shows the error box";
        return errorBox();
    }
    PictureBox* box = makeBox(m_settings.backgroundColour.value_or(Qt::transparent));
    // This replaces the fit set by makeBox(): the tiny picture is to fill the whole box whatever
    // fit the real one uses.
    box->setFit(BoxFit::cover);
    box->setImage(pixels);
    return box;
}

void UIImageView::showPicture(PictureBox* box) {
    // The network widget must outlive its time as the body because m_network still points to it.
    // Other bodies are deleted later, from the event loop, as one of them may still be on the call
    // stack.
    if (m_body && m_body != m_network)
        m_body->deleteLater();
    m_body = box;
    box->setParent(this);
    // A child added to a parent that is already visible stays hidden until it is shown. It also
    // lands on top of its siblings, so layoutChildren() has to follow and raise the overlay again.
    box->show();
    layoutChildren();
}

void UIImageView::showFailure() {
    if (!m_settings.errorElement) {
        showPicture(errorBox());
        return;
    }
    // The caller's element takes the place of the box and must not be null. It is built anew for
    // each failure and owned by this widget.
    QWidget* element = m_settings.errorElement();
    if (m_body && m_body != m_network)
        m_body->deleteLater();
    m_body = element;
    element->setParent(this);
    element->show();
    layoutChildren();
}

void UIImageView::setState(State state) {
    m_state = state;
    // The error box shows the glyph instead of the overlay; a custom error element stands alone.
    if (m_overlay) {
        // The overlay stays over the box of an empty source, and over a failure that has neither
        // an icon nor an element to show.
        const bool failedBox = state == State::failed && m_source != Source::empty &&
                               (m_settings.errorIcon || m_settings.errorElement);
        m_overlay->setVisible(!failedBox);
    }
    layoutChildren();
    // Empty, refused and asset sources reach this inside the constructor, before a caller can
    // connect, so their first state has to be read from the widget instead of awaited.
    Q_EMIT stateChanged(state);
}

void UIImageView::loadAsset() {
    const QString path = assetResource(*m_settings.source);
    QImageReader reader(path);
    // An image that needs more memory than the limit fails to read and takes the same path as a
    // missing one.
    reader.setAllocationLimit(ImageDecodeLimits().allocationLimitMb);
    QImage image;
    if (!reader.read(&image)) {
        qCWarning(lcImageView).noquote()
            << "missing asset" << *m_settings.source << "-" << reader.errorString();
        if (m_overlay || m_settings.colourFilter) {
            if (const ZanthImageServices* services = ZanthImageServices::of(m_kit))
                services->reportAssetFailure(*m_settings.source);
        }
        showFailure();
        setState(State::failed);
        return;
    }
    PictureBox* box = makeBox(m_settings.backgroundColour.value_or(Qt::transparent));
    box->setImage(image);
    box->setColourFilter(m_settings.colourFilter);
    if (m_settings.onLoaded)
        box->setOnPainted(m_settings.onLoaded);
    // The body is replaced before the state is set: a listener that asks for loadedImage() on the
    // signal must already find the new box.
    showPicture(box);
    setState(State::loaded);
}

void UIImageView::loadFile() {
    const QString path = QUrl(*m_settings.source).toLocalFile();
    const qreal ratio = devicePixelRatioF();
    // The decoder is given device pixels: 100 by 50 at a ratio of 2 asks for 200 by 100. With
    // either side unset it gets an empty size.
    const QSize drawn = m_settings.width && m_settings.height
                            ? (QSizeF(*m_settings.width, *m_settings.height) * ratio).toSize()
                            : QSize();
    const Qt::AspectRatioMode mode = decodeModeFor(m_settings.fit);
    const Lifetime::Guard alive = m_lifetime.guard();
    spawn(
        this,
        [this, alive, path, drawn, mode]() -> QCoro::Task<void> {
            // The worker gets copies of the path, size and mode and never touches the widget,
            // which belongs to the GUI thread and may be gone before the read ends.
            QFuture<DecodedImage> reading = QtConcurrent::run(&imageDecodePool(), [path, drawn, mode] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    return DecodedImage{QImage(), QSize(), file.errorString()};
                // The size is checked before the file is read, so a larger one is never taken into
                // memory. The limit is 20,971,520 bytes, and a file of exactly that size still
                // passes.
                if (file.size() > 20LL * 1024 * 1024)
                    return DecodedImage{QImage(), QSize(), QStringLiteral("the file is larger than 20 MB")};
                return decodeImage(file.readAll(), drawn, mode);
            });
            const DecodedImage decoded = co_await reading;
            // The widget may have been destroyed during the wait, so no member may be used before
            // this check.
            if (!alive.alive())
                co_return;
            if (!decoded.isOk()) {
                qCWarning(lcImageView).noquote() << "a picked picture does not load:" << decoded.error;
                showFailure();
                setState(State::failed);
                co_return;
            }
            PictureBox* box = makeBox(m_settings.backgroundColour.value_or(Qt::transparent));
            box->setImage(decoded.image);
            box->setColourFilter(m_settings.colourFilter);
            if (m_settings.onLoaded)
                box->setOnPainted(m_settings.onLoaded);
            showPicture(box);
            setState(State::loaded);
        },
        "UIImageView::loadFile");
}

void UIImageView::resizeEvent(QResizeEvent*) {
    layoutChildren();
}

void UIImageView::layoutChildren() {
    if (m_body)
        m_body->setGeometry(rect());
    // The overlay is raised on each call, since a body added later would otherwise cover it.
    if (m_overlay) {
        m_overlay->setGeometry(rect());
        m_overlay->raise();
    }
}

} // namespace zanth
