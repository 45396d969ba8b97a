/*
 * Keeps which photo of a list is on screen and whether the bars show, and derives the caption and
 * the counter from them. initialize() must run before the rest: until then the image count is 0
 * and changeIndex() refuses every index.
 */
#include "matrix_photo_gallery_state_local.h"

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
    // An empty list leaves the index at 0, so this check is what keeps at() from reading past the
    // end.
    const int i = m_index;
    if (i < 0 || i >= m_params.images.size())
        return std::nullopt;
    return m_params.images.at(i);
}

QString MatrixPhotoGalleryStateLocal::caption() const {
    if (!m_params.text.isEmpty())
        return m_params.text;
    const auto current = photo();
    // Trimming only decides whether the caption counts: one of spaces alone gives an empty result,
    // any other is returned with its spaces.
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

void MatrixPhotoGalleryStateLocal::handleShare() {
    if (const auto current = photo(); current && m_params.onShare)
        m_params.onShare(*current);
}

} // namespace zanth::messenger
