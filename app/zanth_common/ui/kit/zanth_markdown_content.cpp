/*
 * Turns Markdown into a vertical stack of text blocks and tappable pictures, built once in the
 * constructor and kept in reading order in m_blocks. No QLayout is involved: layoutBlocks walks
 * that list both to measure for heightForWidth and to place the children, so the reported height
 * and the real positions come from the same arithmetic. Addresses pass picturePermitted before
 * they join the gallery list or become an image view. Taps come back through linkTapped and
 * pictureTapped, the latter looking the address up in m_imageUrls to find where the gallery
 * starts.
 */
#include "zanth_markdown_content.h"

#include "markdown_text_block.h"
#include "ui_image_view.h"
#include "vorada_vadi_cached_network_image.h"
#include "scale_tap.h"
#include "zanth_clickable.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/markdown_pieces.h"
#include "zanth_content_services.h"
#include "zanth_kit_hooks.h"

#include <QUrl>
#include <QResizeEvent>

#include <cmath>

namespace zanth {

ZanthMarkdownContent::ZanthMarkdownContent(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_sheet = m_settings.styleSheet.value_or(MarkdownStyleSheet::forTheme(kit.theme()));
    const ZanthContentServices* services = ZanthContentServices::of(kit);
    const QString backend = services ? services->backend() : QString();
    const QString storage = services ? services->storage() : QString();
    const QMap<QString, QString> headers = services ? services->headers() : QMap<QString, QString>();

    // Must be filled before the loops below, because picturePermitted compares against it when the
    // content is the back end's.
    m_origins = {backend, storage};
    // The extra pictures go in unchecked and first, so they shift the start index: with two
    // extras, the first picture of the text has index 2.
    m_imageUrls = m_settings.extraImageUrls;
    for (const QString& url : helpers::extractMarkdownImageUrls(m_settings.text, backend)) {
        const QString address = markdown::storageAddress(url, storage);
        if (picturePermitted(address))
            m_imageUrls.append(address);
    }

    for (const markdown::Piece& piece : markdown::splitAtPictures(m_settings.text)) {
        if (piece.kind == markdown::Piece::Kind::text) {
            auto* block = new MarkdownTextBlock(markdown::prepareText(piece.content), m_sheet, this);
            block->onLinkTap = [this](const QString& target) { linkTapped(target); };
            m_blocks.append({block, false, nullptr});
            continue;
        }
        if (m_settings.imageMode == MarkdownImageMode::withoutImage)
            continue;
        const QString address = markdown::withBase(markdown::storageAddress(piece.content, storage), backend);
        // A text from the server names no file or script of this computer: such a picture is
        // left out, and an empty box in its place would only show that something is missing.
        if (!picturePermitted(address))
            continue;
        // The suffix joins an existing query with "&" and otherwise starts one: "a.png" becomes
        // "a.png?preview=true", "getFile?id=5" becomes "getFile?id=5&preview=true". Only the view
        // gets it; the tap handler and m_addresses keep the plain address, which is also the form
        // the gallery list is searched for.
        UIImageView::Settings image;
        const QChar joint = address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
        image.source = m_settings.preview ? address + joint + QStringLiteral("preview=true") : address;
        image.fit = m_settings.imageFit;
        image.height = m_settings.imageHeight;
        image.cornerRadius = m_settings.imageRadius;
        image.alignment = Qt::AlignCenter;
        image.extraHeaders = headers;
        auto* view = new UIImageView(kit, std::move(image));
        ZanthClickable::Settings press;
        press.scaleOnPress = true;
        press.onTap = [this, address] { pictureTapped(address); };
        auto* button = new ZanthClickable(kit, view, std::move(press), this);
        // Numbered before the append, so the first shown picture is markdownPicture0. Pictures
        // left out take no number, which keeps the number equal to the index for pictureAddress.
        button->setObjectName(QStringLiteral("markdownPicture%1").arg(m_buttons.size()));
        if (!piece.alt.isEmpty()) {
            button->setAccessibleName(piece.alt);
            if (QWidget* stop = button->scaleTap() ? static_cast<QWidget*>(button->scaleTap()) : button->inkSurface())
                stop->setAccessibleName(piece.alt);
        }
        // Loading can change a picture's size. updateGeometry tells the surrounding layout that
        // the height may differ, and the direct layoutBlocks call moves the blocks below at once,
        // since no resize event comes if this widget keeps its size.
        connect(view, &UIImageView::stateChanged, this, [this] {
            updateGeometry();
            layoutBlocks(width(), true);
        });
        m_buttons.append(button);
        m_addresses.append(address);
        m_blocks.append({button, true, view});
    }
    // A sheet given in the settings is fixed, so theme switches are followed only without one. New
    // text styles can change the heights, hence the same two steps as after a picture's change of
    // state.
    if (!m_settings.styleSheet) {
        connect(&kit, &KitContext::themeChanged, this, [this] {
            m_sheet = MarkdownStyleSheet::forTheme(m_kit.theme());
            for (MarkdownTextBlock* block : textBlocks())
                block->setSheet(m_sheet);
            updateGeometry();
            layoutBlocks(width(), true);
        });
    }
}

// Expects the address after the storage rewrite, not the raw one from the text. The origin check
// applies to back end content alone; the switch and the network check apply to all content.
bool ZanthMarkdownContent::picturePermitted(const QString& address) const {
    if (!m_settings.loadPictures || !markdown::isNetworkAddress(address))
        return false;
    return !m_settings.backendContent || markdown::isOnOrigins(address, m_origins);
}

ZanthMarkdownContent::~ZanthMarkdownContent() = default;

// The cast relies on the constructor, which sets picture to false only for blocks whose widget is
// a MarkdownTextBlock.
QList<MarkdownTextBlock*> ZanthMarkdownContent::textBlocks() const {
    QList<MarkdownTextBlock*> out;
    for (const Block& block : m_blocks)
        if (!block.picture)
            out.append(static_cast<MarkdownTextBlock*>(block.widget));
    return out;
}

QList<UIImageView*> ZanthMarkdownContent::pictures() const {
    QList<UIImageView*> out;
    for (const Block& block : m_blocks)
        if (block.picture)
            out.append(block.image);
    return out;
}

// The checks run from general to specific, and the first that fails drops the tap silently. With
// allowed schemes of just "https", "HTTPS:" passes because the scheme is lowered first, while
// "mailto:" and a bare "#part", whose scheme is empty, do nothing.
void ZanthMarkdownContent::linkTapped(const QString& target) {
    if (target.trimmed().isEmpty())
        return;
    if (m_settings.backendContent && !markdown::isOpenableLink(target))
        return;
    if (m_settings.allowedLinkSchemes &&
        !m_settings.allowedLinkSchemes->contains(QUrl(target.trimmed()).scheme().toLower()))
        return;
    if (target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
        target.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        kit_hooks::launchUrl(m_kit, target);
        return;
    }
    if (const ZanthKitHooks* hooks = ZanthKitHooks::of(m_kit); hooks && hooks->modalService())
        hooks->modalService()->showLinkActions(this, target);
}

// A known address opens the whole gallery at its first occurrence, so a picture that appears twice
// starts at the earlier place. An address missing from the list is shown after the extra pictures,
// without a start index.
void ZanthMarkdownContent::pictureTapped(const QString& address) {
    if (!m_settings.onImageTap)
        return;
    const qsizetype index = m_imageUrls.indexOf(address);
    if (index >= 0) {
        m_settings.onImageTap(this, m_imageUrls, int(index));
        return;
    }
    m_settings.onImageTap(this, m_settings.extraImageUrls + QStringList{address}, std::nullopt);
}

// At a fixed height of 196, a loaded 800 by 400 picture wants 196 * 800 / 400 = 392 px; with 328
// px between the paddings it gets 328. Until it has loaded, or without a fixed height, it takes
// the full available width. The full-width mode ignores the padding.
double ZanthMarkdownContent::pictureWidth(const Block& block, int width) const {
    if (m_settings.imageMode == MarkdownImageMode::fullWidth)
        return width;
    const double available = std::max(0, width - m_settings.padding.left() - m_settings.padding.right());
    // At its own width once loaded: as wide as its height and shape make it, within the text's width.
    const VoradaVadiCachedNetworkImage* network = block.image->networkImage();
    if (network && network->state() == VoradaVadiCachedNetworkImage::State::loaded &&
        !network->image().isNull() && m_settings.imageHeight) {
        const QSize size = network->image().size();
        return std::min(available, *m_settings.imageHeight * size.width() / std::max(1, size.height()));
    }
    return available;
}

// A fixed height wins. Otherwise the loaded picture's shape decides: 360 px wide with a 1200 by
// 800 image gives 240. The 196 holds the place until the image arrives and the stateChanged
// handler lays out again.
double ZanthMarkdownContent::pictureHeight(const Block& block, double pictureWidth) const {
    if (m_settings.imageHeight)
        return *m_settings.imageHeight;
    const VoradaVadiCachedNetworkImage* network = block.image->networkImage();
    if (network && !network->image().isNull())
        return pictureWidth * network->image().height() / std::max(1, network->image().width());
    return 196;
}

// Returns the total height and moves the children only when place is set. With 16 px paddings, a
// text 40 high and a picture 196 high: 16 + 40 = 56, gap to 64, picture to 260, gap to 268, bottom
// padding to 284. The running position stays fractional and is rounded per block, so rounding
// errors don't add up; the total is rounded up so that nothing is cut.
int ZanthMarkdownContent::layoutBlocks(int width, bool place) const {
    const QMargins& pad = m_settings.padding;
    const int inner = std::max(0, width - pad.left() - pad.right());
    double y = pad.top();
    for (const Block& block : m_blocks) {
        if (!block.picture) {
            const int h = block.widget->heightForWidth(inner);
            if (place)
                block.widget->setGeometry(pad.left(), int(std::round(y)), inner, h);
            y += h;
            continue;
        }
        y += kPictureGap;
        const double w = pictureWidth(block, width);
        const double h = pictureHeight(block, w);
        const double x = m_settings.imageMode == MarkdownImageMode::fullWidth ? (width - w) / 2
                                                                              : pad.left() + (inner - w) / 2;
        if (place)
            block.widget->setGeometry(QRectF(x, y, w, h).toRect());
        y += h + kPictureGap;
    }
    return int(std::ceil(y + pad.bottom()));
}

int ZanthMarkdownContent::heightForWidth(int width) const {
    return layoutBlocks(width, false);
}

// Before the first layout the width may be 0, and wrapping text to that would give a useless
// height, so 360 stands in.
QSize ZanthMarkdownContent::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 360;
    return {width, heightForWidth(width)};
}

void ZanthMarkdownContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBlocks(width(), true);
}

} // namespace zanth
