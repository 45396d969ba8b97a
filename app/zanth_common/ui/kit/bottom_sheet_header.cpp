/*
 * Lays out a sheet's title band as a single row in the constructor and paints the band's
 * background beneath it. The children are created once from the settings, while the fill colour is
 * read from the theme at each paint. The drag handle stays outside the row and gets its position
 * from the resize handler.
 */
#include "bottom_sheet_header.h"

#include "app_bar_back.h"
#include "bottom_sheet_swiper.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zanth {

namespace {
constexpr int kBackSpacer = 50;
constexpr int kSwiperTop = 8;
const BoxShadow kShadow = boxShadow(kSheetStyle.headerShadow);
} // namespace

BottomSheetHeader::BottomSheetHeader(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    // The settings parameter has been moved from by now, so the body reads m_settings.
    setFixedHeight(m_settings.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(0);
    if (m_settings.backButton) {
        AppBarBack::Settings back;
        back.onTap = m_settings.onBack;
        m_back = new AppBarBack(kit, back);
        row->addWidget(m_back, 0, Qt::AlignVCenter);
    }
    m_title = new TextView(m_settings.title, kit.theme().text(TextRole::headlineSmall));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (m_settings.backButton)
        row->addSpacing(kBackSpacer);
    if (m_settings.swipeHandle) {
        // Not added to the row, so the handle takes no space from the title and may overlap it.
        m_swiper = new BottomSheetSwiper(kit, this);
        m_swiper->raise();
    }
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QSize BottomSheetHeader::sizeHint() const {
    return QSize(QWidget::sizeHint().width(), m_settings.height);
}

void BottomSheetHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Decoration band;
    band.fill = qcolor(m_kit.theme().colors().background);
    band.radii = CornerRadii::top(16);
    band.shadows = {kShadow};
    decoration::paint(painter, rect(), band);
}

void BottomSheetHeader::resizeEvent(QResizeEvent*) {
    // A 360 wide band puts the 40 wide handle at x = (360 - 40) / 2 = 160.
    if (m_swiper)
        m_swiper->move((width() - m_swiper->width()) / 2, kSwiperTop);
}

} // namespace zanth
