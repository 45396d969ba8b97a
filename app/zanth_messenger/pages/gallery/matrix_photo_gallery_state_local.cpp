#include "matrix_photo_gallery_state_local.h"

#include <cmath>

namespace zanth::messenger {

MatrixPhotoGalleryStateLocal::MatrixPhotoGalleryStateLocal(Params params, QObject* parent)
    : QObject(parent), m_params(std::move(params)) {}

void MatrixPhotoGalleryStateLocal::initialize() {
    const int count = int(m_params.images.size());
    m_imagesLength = count;
    const int initial = m_params.initialIndex;
    m_index = initial >= 0 && initial < count ? initial : 0;
}

std::optional<PhotoMessage> MatrixPhotoGalleryStateLocal::photo() const {
    const int i = m_index;
    if (i < 0 || i >= m_params.images.size())
        return std::nullopt;
    return m_params.images.at(i);
}

QString MatrixPhotoGalleryStateLocal::caption() const {
    if (!m_params.text.isEmpty())
        return m_params.text;
    const auto current = photo();
    if (current && current->caption && !current->caption->trimmed().isEmpty())
        return *current->caption;
    return {};
}

QString MatrixPhotoGalleryStateLocal::counterText(bool narrow) const {
    if (m_imagesLength < 2)
        return {};
    return QString::number(m_index + 1) + (narrow ? QStringLiteral(" из ") : QStringLiteral("/")) +
           QString::number(m_imagesLength);
}

void MatrixPhotoGalleryStateLocal::changeIndex(int index) {
    if (index < 0 || index >= m_imagesLength)
        return;
    m_index = index;
}

bool MatrixPhotoGalleryStateLocal::toggleShowEventInfo() {
    m_showEventInfo = !m_showEventInfo;
    return m_showEventInfo;
}

bool MatrixPhotoGalleryStateLocal::zoomBy(double factor) {
    QTransform next = m_transform;
    if (m_constraints) {
        // The scene point under the centre stays under it.
        const QPointF centre(m_constraints->width() / 2, m_constraints->height() / 2);
        const QPointF before = m_transform.inverted().map(centre);
        QTransform scaled = m_transform;
        scaled.scale(factor, factor);
        const QPointF after = scaled.inverted().map(centre);
        next = scaled;
        next.translate(after.x() - before.x(), after.y() - before.y());
    } else {
        next.scale(factor, factor);
    }
    const double largest = std::max(std::abs(next.m11()), std::abs(next.m22()));
    if (largest >= 10)
        return false;
    m_transform = next;
    return true;
}

void MatrixPhotoGalleryStateLocal::handleShare() {
    if (const auto current = photo(); current && m_params.onShare)
        m_params.onShare(*current);
}

} // namespace zanth::messenger
