/*
 * Keeps the index of the picture shown and derives the title, the thumbnail addresses and the
 * strip's scroll position from it. A page change enters through onPageChanged, which stores the
 * index and then emits the pager jump and the strip scroll; setIndex stores it without emitting.
 * The scroll target is computed on demand from the index and the last strip width reported, so
 * setMiniCarouselSize has to run first for the target to be centred.
 */
#include "photo_gallery_state.h"

#include "zanth_common/services/network/http_types.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace zanth {

PhotoGalleryState::PhotoGalleryState(Params params, QObject* parent)
    : NetworkState(parent), m_params(std::move(params)) {}

void PhotoGalleryState::initialize() {
    setIndex(m_params.initialIndex);
}

void PhotoGalleryState::dispose() {
    m_index = 0;
    m_isInfoHidden = false;
    m_miniCarouselWidth = 0;
}

QString PhotoGalleryState::previewOf(const QString& url, const QString& backendUrl) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        backendUrl.isEmpty() || !isSameOrigin(url, backendUrl)) {
        return url;
    }
    // Added as a query item: a path suffix would break an address that has a query or names a file.
    QUrlQuery query(parsed);
    // An address that already has the item comes back as it is, whatever the item's value, so a
    // second pass adds no duplicate.
    if (query.hasQueryItem(QStringLiteral("preview")))
        return url;
    query.addQueryItem(QStringLiteral("preview"), QStringLiteral("true"));
    QUrl out = parsed;
    out.setQuery(query);
    return out.toString();
}

QList<QString> PhotoGalleryState::previews() const {
    QList<QString> out;
    out.reserve(m_params.urls.size());
    for (const QString& url : m_params.urls)
        out << previewOf(url, m_params.backendUrl);
    return out;
}

QString PhotoGalleryState::title() const {
    if (imagesLength() <= 1)
        return m_params.title.value_or(QString());
    return QString::number(m_index + 1) + QStringLiteral(" из ") + QString::number(imagesLength());
}

QMap<QString, QString> PhotoGalleryState::headersFor(const QString& url) const {
    return m_params.headersFor ? m_params.headersFor(url) : m_params.httpHeaders;
}

void PhotoGalleryState::onPageChanged(int i) {
    if (i == m_index)
        return;
    setIndex(i);
    // setIndex turns an index outside the list into 0, so both signals are built from m_index and
    // not from i.
    Q_EMIT pagerJumpRequested(m_index);
    Q_EMIT stripScrollRequested(miniCarouselTarget());
}

void PhotoGalleryState::setIndex(int i) {
    m_index = i < 0 || i >= imagesLength() ? 0 : i;
}

void PhotoGalleryState::toggleInfoHidden() {
    m_isInfoHidden = !m_isInfoHidden;
}

void PhotoGalleryState::setMiniCarouselSize(QSize size) {
    m_miniCarouselWidth = size.width();
}

double PhotoGalleryState::widthForIndex(int i) const {
    return i == m_index ? kSelectedWidth : kThumbnailWidth;
}

double PhotoGalleryState::offsetToIndex(int n) const {
    double offset = 0;
    // The chosen thumbnail is wider, so the start of n depends on whether it lies before n: with
    // index 1, thumbnail 3 starts at 34 + 70 + 34 = 138.
    for (int i = 0; i < n; ++i)
        offset += widthForIndex(i) + kGap;
    return offset;
}

double PhotoGalleryState::miniCarouselTarget() const {
    // With index 10 and a strip 300 wide: 340 - 150 + 31 = 221. With index 3 the sum is 102 - 150
    // + 31 = -17, which becomes 0.
    const double target = offsetToIndex(m_index) - m_miniCarouselWidth / 2 + widthForIndex(m_index) / 2;
    return std::max(0.0, target);
}

} // namespace zanth
