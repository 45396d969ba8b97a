/*
 * Shows the appeals banner of the home page and follows the appeals source in doing so. The
 * section hides itself while there are no appeals, builds the banner when the first one arrives
 * and swaps it for a skeleton of the same height during a reload. The banner starts on a blurred
 * placeholder and loads its picture through bannerPicture(), which reads and decodes the base64
 * file on a worker thread and keeps the result by path. When the picture arrives it is faded in,
 * or shown at once if the banner is not visible.
 */
#include "home_ceo_banner_section.h"

#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/blurhash.h"

#include <QCoroFuture>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

Q_LOGGING_CATEGORY(lcHomeBanner, "lumo.workspace.banner")

namespace zanth::workspace {

namespace {

// Runs on a pool thread, so it must not touch widgets. A built-in resource wins over a file of the
// same path, and an unreadable file gives a null image.
QImage readBanner(const QString& path) {
    QFile file(QFile::exists(QStringLiteral(":/") + path) ? QStringLiteral(":/") + path : path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeBannerText(file.readAll());
}

// The banner's picture with the corners rounded, drawn to cover the rectangle.
void paintCover(QPainter& painter, const QRectF& rect, const QImage& image) {
    // A null image has no width or height, and the scale below would divide by zero.
    if (image.isNull())
        return;
    // The larger ratio fills the rectangle and lets the other side overhang. An image of 300 x 200
    // in a box of 600 x 200 has the ratios 2 and 1, is drawn at 600 x 400 and loses 100 px at the
    // top and at the bottom. Cutting the overhang is left to the clip the caller has set.
    const double scale = std::max(rect.width() / image.width(), rect.height() / image.height());
    const QSizeF drawn(image.width() * scale, image.height() * scale);
    const QRectF target(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, image);
}

} // namespace

// Gives a null image for text that is not base64, is empty or holds no readable picture. The text
// is trimmed first because the strict decoding would reject even a closing line break.
QImage decodeBannerText(const QByteArray& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    return QImage::fromData(decoded.decoded);
}

// The map of decodings has no lock, so call this from one thread only. A failed decoding is kept
// like a good one: the same path goes on giving a null image until the program ends.
QCoro::Task<QImage> bannerPicture(QString path) {
    // One decoding per path for the whole run: each page built later shows it at once.
    static QHash<QString, QFuture<QImage>> decodings;
    auto found = decodings.find(path);
    // The future is stored before anyone waits for it, so a second caller for the same path joins
    // the running decoding instead of starting another.
    if (found == decodings.end())
        found = decodings.insert(path, QtConcurrent::run([path] { return readBanner(path); }));
    // A copy, not a reference into the map: another path may be inserted while this coroutine is
    // suspended, and that can move the entries.
    QFuture<QImage> decoding = *found;
    // A finished decoding is returned without suspending, which lets a later banner have its
    // picture with no further wait.
    if (decoding.isFinished())
        co_return decoding.result();
    QImage picture = co_await std::move(decoding);
    co_return picture;
}

AppealsForHomePage::AppealsForHomePage(KitContext& kit, std::function<void()> onTap, QString picturePath,
                                       QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("AppealsForHomePage"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag the layouts would not ask heightForWidth(), and the banner would lose its
    // aspect.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_surface = new InkSurface(this);
    Decoration look;
    look.radii = CornerRadii::all(kRadius);
    m_surface->setDecoration(look);
    m_surface->setOnTap(std::move(onTap));
    m_surface->setAccessibleName(QStringLiteral("От первого лица"));
    // A BlurHash is a few smooth waves: decoded small once and drawn scaled it looks the same as
    // one decoded at the banner's size, which takes longer than a frame at a window's width.
    static const QImage placeholder = blurhash::decode(QString::fromLatin1(kBlurHash), 64, 23);
    m_placeholder = placeholder;
    m_fade.setDuration(kFadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        update();
    });
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    // The banner may be destroyed while its picture is decoding, so the coroutine holds a guarded
    // pointer and tests it after the wait, before it touches a member.
    QPointer<AppealsForHomePage> self(this);
    spawn(
        this,
        [self, path = std::move(picturePath)]() -> QCoro::Task<void> {
            auto loading = bannerPicture(path);
            QImage picture = co_await std::move(loading);
            if (!self)
                co_return;
            if (picture.isNull()) {
                // The placeholder stays; nothing to report to the user.
                qCWarning(lcHomeBanner) << "the appeals banner's picture does not decode";
                co_return;
            }
            self->m_picture = std::move(picture);
            // A fade makes sense only if the placeholder has been seen. A picture that arrives
            // before the banner is shown is there in full from the first paint.
            if (self->isVisible()) {
                self->m_fade.start();
            } else {
                self->m_shown = 1;
                self->update();
            }
        },
        "AppealsForHomePage::load");
}

int AppealsForHomePage::heightForWidth(int width) const {
    return int(std::lround(width / kAspect));
}

QSize AppealsForHomePage::sizeHint() const {
    return QSize(654, heightForWidth(654));
}

void AppealsForHomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The surface takes the taps, so it has to cover the whole banner. As a child widget it is
    // painted over the picture drawn in paintEvent().
    m_surface->setGeometry(rect());
}

void AppealsForHomePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = m_kit.theme().isDark();
    // In the dark theme a 1 px outline with 1 px inside it sets the picture off the page.
    QRectF box = rect();
    if (dark) {
        painter.setPen(QPen(qcolor(kHomeBannerStyle.darkOutline), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the 1 px pen on the outermost pixels. The outline then
        // covers 0 to 1, the page shows from 1 to 2, and the picture begins at 2.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        box = box.adjusted(2, 2, -2, -2);
    }
    QPainterPath clip;
    clip.addRoundedRect(box, kRadius, kRadius);
    // Set after the outline is drawn: the clip follows the inset box and would cut the outline
    // away.
    painter.setClipPath(clip);
    // The placeholder stays fully opaque under the fading picture, so the page does not shine
    // through. At m_shown = 0.25 the mix is a quarter picture and three quarters placeholder; at 1
    // the placeholder is no longer drawn.
    if (m_shown < 1) {
        painter.fillRect(box, qcolor(kHomeBannerStyle.placeholderBackground));
        paintCover(painter, box, m_placeholder);
    }
    if (!m_picture.isNull() && m_shown > 0) {
        painter.setOpacity(m_shown);
        paintCover(painter, box, m_picture);
    }
}

HomeCeoBannerSection::HomeCeoBannerSection(KitContext& kit, HomeAppealsSource& appeals,
                                           HomeNavigation navigation, QString picturePath, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_appeals(appeals), m_navigation(std::move(navigation)),
      m_picturePath(std::move(picturePath)) {
    setObjectName(QStringLiteral("HomeCeoBannerSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 0);
    layout->setSpacing(0);
    // Both properties lead to the same apply(), which reads their current values, so it does not
    // matter which of them changed.
    bindAll(this, {appeals.bindableAppealIds(), appeals.bindableShowPreloader()}, [this] { apply(); });
}

// Brings the section in line with the source and may run any number of times: the banner and the
// skeleton are each built once, when first needed, and from then on only shown or hidden.
void HomeCeoBannerSection::apply() {
    const QStringList ids = m_appeals.bindableAppealIds().value();
    setVisible(!ids.isEmpty());
    if (ids.isEmpty())
        return;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (!m_banner) {
        // The tap handler keeps a plain pointer to the source, as the section keeps a reference,
        // so the source must outlive both.
        HomeAppealsSource* appeals = &m_appeals;
        // The appeal first in the list when the banner is pressed, not when it was built.
        m_banner = new AppealsForHomePage(
            m_kit,
            [appeals, navigation = m_navigation] {
                const QStringList now = appeals->bindableAppealIds().value();
                if (!now.isEmpty() && navigation.openNewsItem)
                    navigation.openNewsItem(now.first());
            },
            m_picturePath, this);
        layout->addWidget(m_banner);
        // Gives the new banner its height at once; otherwise it would wait for the next resize of
        // the section.
        sizePlaceholder();
    }
    const bool reloading = m_appeals.bindableShowPreloader().value();
    if (reloading && !m_placeholder) {
        m_placeholder = new InfoCardSkeleton(m_kit, 120, AppealsForHomePage::kRadius, 0, this);
        m_placeholder->setObjectName(QStringLiteral("HomeCeoBannerPlaceholder"));
        layout->addWidget(m_placeholder);
    }
    if (m_placeholder) {
        // Sized before it is shown, so the page does not jump: the 120 given at its creation is
        // replaced by the banner's height.
        sizePlaceholder();
        m_placeholder->setVisible(reloading);
    }
    // The opposite of the skeleton's visibility, so one of the two takes the place and never both.
    m_banner->setVisible(!reloading);
}

void HomeCeoBannerSection::sizePlaceholder() {
    // The banner keeps its aspect whatever height the page's column offers, and the placeholder
    // is as high as the banner it stands for.
    if (!m_banner)
        return;
    const QMargins sides = layout()->contentsMargins();
    // At a width of 702 the side margins of 24 leave 654 for the banner. A section narrower than
    // its margins would give a negative width, which is raised to 1.
    const int height = m_banner->heightForWidth(std::max(1, width() - sides.left() - sides.right()));
    m_banner->setFixedHeight(height);
    if (m_placeholder)
        m_placeholder->setFixedHeight(height);
}

void HomeCeoBannerSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The height follows from the width alone, so the resize that a new height causes works out
    // the same height again and the layout settles.
    sizePlaceholder();
}

} // namespace zanth::workspace
