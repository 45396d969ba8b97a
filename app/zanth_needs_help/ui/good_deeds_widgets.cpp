/*
 * Builds the archive's tiles and lays them out in two columns. GoodDeedsAvatar turns a request
 * into the settings of one ImagedButton, and GoodDeedsGrid places whatever tiles it is given. The
 * grid works out the cell size from its width in both heightForWidth and place, so the two
 * formulas have to stay the same, or tiles would be cut off or leave a gap below.
 */
#include "good_deeds_widgets.h"

#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/needs_help_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::needs_help {

GoodDeedsAvatar::GoodDeedsAvatar(KitContext& kit, const CmsNeedsHelpInfo& item, const QString& storageBase,
                                 std::function<void()> onTap, bool withTexts, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("GoodDeedsPage__avatar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ImagedButton::Settings s;
    s.imageUrl = item.imageUrl(storageBase).value_or(QString());
    s.cornerRadius = 16;
    s.padding = QMargins(16, 16, 16, 16);
    s.maxLines = 2;
    if (withTexts) {
        const TextStyle white = kit.theme().text(TextRole::bodyMedium).withColour(QColor::fromRgba(kNeedsHelpStyle.onPicture));
        s.darkeningColour = QColor::fromRgba(kNeedsHelpStyle.pictureVeil);
        s.topText = item.formatedCreatedDate().value_or(QString());
        s.topTextStyle = white;
        s.bottomText = item.title;
        s.bottomTextStyle = kit.theme().text(TextRole::titleMedium).withColour(QColor::fromRgba(kNeedsHelpStyle.onPicture));
    }
    s.onTap = std::move(onTap);
    // Noted before s is moved into the button, because s.onTap cannot be relied on afterwards.
    const bool tappable = static_cast<bool>(s.onTap);
    m_button = new ImagedButton(kit, std::move(s), this);
    layout->addWidget(m_button);
    if (tappable && m_button->surface())
        m_button->surface()->setAccessibleName(item.title);
}

NeedHelpPersonSkeleton::NeedHelpPersonSkeleton(KitContext& kit, QWidget* parent) : BoxSkeleton(kit, 0, 0, 16, parent) {
    setObjectName(QStringLiteral("NeedHelpPersonSkeleton"));
}

GoodDeedsGrid::GoodDeedsGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GoodDeedsPage__helpList"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GoodDeedsGrid::addTile(QWidget* tile) {
    tile->setParent(this);
    m_tiles << tile;
    // A child added to a parent that is already visible stays hidden until it is shown.
    tile->show();
    updateGeometry();
    place();
}

int GoodDeedsGrid::heightForWidth(int width) const {
    // Rounds up, so an odd last tile gets a row to itself: 3 tiles make 2 rows.
    const int rows = int((m_tiles.size() + 1) / 2);
    if (rows == 0)
        return 0;
    // At width 400 a cell is (400 - 48 - 20) / 2 = 166 wide and 166 / 0.87 = 190.8 high, so two
    // rows with one gap need 405.6, rounded to 406. Widths below 68 would give a negative cell and
    // are held at 0.
    const double cell = std::max(0.0, (width - 2 * kSide - kColumnGap) / 2.0);
    return int(std::lround(rows * (cell / kRatio) + (rows - 1) * kRowGap));
}

QSize GoodDeedsGrid::sizeHint() const {
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

void GoodDeedsGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The height is also set as a minimum, so that a parent layout that ignores heightForWidth
    // still leaves room for the rows. Comparing first avoids a needless layout pass.
    const int wanted = heightForWidth(event->size().width());
    if (minimumHeight() != wanted)
        setMinimumHeight(wanted);
    place();
}

void GoodDeedsGrid::place() {
    const double cell = std::max(0.0, (width() - 2 * kSide - kColumnGap) / 2.0);
    const double high = cell / kRatio;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / 2, column = i % 2;
        // With cells of 166 the second column starts at 24 + 166 + 20 = 210 and, at width 400,
        // ends at 376, leaving the same 24 on the right.
        const double x = kSide + column * (cell + kColumnGap);
        const double y = row * (high + kRowGap);
        m_tiles[i]->setGeometry(QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(cell)),
                                      int(std::lround(high))));
    }
}

} // namespace zanth::needs_help
