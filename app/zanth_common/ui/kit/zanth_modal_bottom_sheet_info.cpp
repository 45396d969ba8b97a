/*
 * Builds an information sheet as one column: title band, text, optional note, bottom padding and
 * optional action bar. The rounded background is painted by the sheet itself beneath them, while
 * the drag handle floats outside the column and is placed by resizeEvent. Painted colours are read
 * from the theme at each paint, so a theme switch needs just a repaint; the text styles are taken
 * once, in the constructor.
 */
#include "zanth_modal_bottom_sheet_info.h"

#include "app_bar_back.h"
#include "bottom_action_wrapper.h"
#include "bottom_sheet_swiper.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_overlay_host.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr int kBandHeight = 60;
// Added after the title only when the arrow stands before it, so that the arrow alone doesn't push
// a centred title to the right.
constexpr int kBackSpacer = 40;

// The title band with its own rounded top and shadow.
class TitleBand : public QWidget {
public:
    explicit TitleBand(KitContext& kit) : m_kit(kit) { setFixedHeight(kBandHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = m_kit.theme().isDark();
        // The style supplies just the hue for the current theme; the next line replaces whatever
        // alpha it carries with 0.2.
        QColor shadow = QColor::fromRgba(dark ? kSheetStyle.infoShadow.dark : kSheetStyle.infoShadow.light);
        shadow.setAlphaF(0.2);
        Decoration band;
        band.fill = qcolor(m_kit.theme().colors().background);
        band.radii = CornerRadii::top(16);
        band.shadows = {BoxShadow{shadow, QPointF(0, 3), 6, 3}};
        decoration::paint(painter, rect(), band);
    }

private:
    KitContext& m_kit;
};

} // namespace

ZanthModalBottomSheetInfo::ZanthModalBottomSheetInfo(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* band = new TitleBand(kit);
    auto* bandRow = new QHBoxLayout(band);
    // With a back arrow the row starts at the edge, and the arrow's own inset is set to 0 too;
    // without one the title keeps the 24 px of the text below.
    bandRow->setContentsMargins(m_settings.backButton ? 0 : 24, 0, 24, 0);
    bandRow->setSpacing(0);
    if (m_settings.backButton) {
        AppBarBack::Settings back;
        // A handler given in the settings replaces the closing rather than adding to it, so it has
        // to close the sheet itself if that is wanted.
        back.onTap = m_settings.onBack ? m_settings.onBack : [this] { modalPop(m_kit, this); };
        back.leftInset = 0;
        m_back = new AppBarBack(kit, back);
        bandRow->addWidget(m_back, 0, Qt::AlignVCenter);
    }
    m_title = new TextView(m_settings.title, theme.text(TextRole::headlineSmall));
    m_title->setAlignment(m_settings.centredTitle ? Qt::AlignHCenter : Qt::AlignLeft);
    if (m_settings.ellipsisTitle) {
        m_title->setMaxLines(1);
        m_title->setEllipsis(true);
    }
    bandRow->addWidget(m_title, 1, Qt::AlignVCenter);
    if (m_settings.backButton)
        bandRow->addSpacing(kBackSpacer);
    column->addWidget(band);

    m_text = new TextView(m_settings.text, theme.text(TextRole::bodyLarge));
    auto* textBox = new QVBoxLayout;
    textBox->setContentsMargins(24, 24, 24, 24);
    textBox->addWidget(m_text);
    column->addLayout(textBox);

    // An empty note counts as none: no row or glyph is added, and noteView() stays null.
    if (m_settings.note && !m_settings.note->isEmpty()) {
        const QColor grey = qcolor(theme.colors().mutedOrLight);
        auto* noteRow = new QHBoxLayout;
        noteRow->setContentsMargins(24, 0, 24, m_settings.actionButton ? 96 : 0);
        noteRow->setSpacing(12);
        noteRow->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kNoteGlyph, 14, grey), 0, Qt::AlignTop);
        // The line height is a factor: 20.0 / 14 times 14 px gives lines of 20 px. Written as 20 /
        // 14 it would be integer division and yield 1.
        m_note = new TextView(*m_settings.note, theme.text(TextRole::bodyLarge)
                                                    .withSize(14)
                                                    .withLineHeight(20.0 / 14)
                                                    .withWeight(400)
                                                    .withColour(grey));
        noteRow->addWidget(m_note, 1);
        column->addLayout(noteRow);
    }
    column->addSpacing(BottomActionWrapper::calculateBottomPadding(0));

    if (m_settings.actionButton) {
        BottomActionWrapper::Settings action;
        action.child = m_settings.actionButton;
        // In the column rather than over it, so that the button never covers the text.
        action.positioned = false;
        action.roundedTop = m_settings.roundedAction;
        action.shadows = m_settings.actionShadows;
        action.topPadding = m_settings.actionTopPadding.value_or(12);
        column->addWidget(new BottomActionWrapper(kit, action));
    }
    // Created as a child outside the column and raised, so it lies over the title band without
    // taking up height. resizeEvent uses it without a null check and depends on it being set here.
    m_swiper = new BottomSheetSwiper(kit, this);
    m_swiper->raise();
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void ZanthModalBottomSheetInfo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Decoration surface;
    surface.fill = m_settings.colour.value_or(qcolor(m_kit.theme().colors().background));
    surface.radii = CornerRadii::top(16);
    decoration::paint(painter, rect(), surface);
}

void ZanthModalBottomSheetInfo::resizeEvent(QResizeEvent*) {
    // Centred by hand, as no layout manages it: in a sheet 360 wide, a handle 40 wide would start
    // at (360 - 40) / 2 = 160.
    m_swiper->move((width() - m_swiper->width()) / 2, 8);
    m_swiper->raise();
}

} // namespace zanth
