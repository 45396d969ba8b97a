/*
 * Sets a cover-fitted picture and the given page side by side in one row, with no margins or gap.
 */
#include "left_illustration_wrap.h"

#include "ui_image_view.h"

#include <QHBoxLayout>

namespace zanth {

LeftIllustrationWrap::LeftIllustrationWrap(KitContext& kit, QWidget* page, QWidget* parent)
    : QWidget(parent), m_page(page ? page : new QWidget) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    UIImageView::Settings image;
    image.source = QString::fromLatin1(kIllustration);
    image.fit = BoxFit::cover;
    m_illustration = new UIImageView(kit, image);
    // With width hints ignored on both sides, the equal stretch factors split the row, not the
    // picture's or the page's preferred width.
    m_illustration->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_page->setSizePolicy(QSizePolicy::Ignored, m_page->sizePolicy().verticalPolicy());
    row->addWidget(m_illustration, 1);
    row->addWidget(m_page, 1);
}

} // namespace zanth
