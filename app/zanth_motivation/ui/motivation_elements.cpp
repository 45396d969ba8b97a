/*
 * Builds the widgets that the motivation pages are assembled from: list tiles with their leading
 * squares, chips, badges, captioned texts, loading looks and scroll areas. The tile builders make
 * a leading square without a parent, fill a Settings struct and hand both to MotivationListTile,
 * which adopts the square. Colours travel as functions of the theme, captured by value because the
 * widgets use them after the builder has returned. MotivationChipsFilter and chipsRow work as a
 * pair: setValues makes the chips anew, and the layout request that follows makes the row measure
 * its height again. prizeCardText and prizeMaxHeight depend on each other too, through the line
 * break between title and description.
 */
#include "motivation_elements.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/utils/text_utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zanth::motivation {

namespace {

// A rounded ground whose colours follow the theme.
class ThemedBox : public QWidget {
public:
    ThemedBox(KitContext& kit, ThemedArgb fill, ThemedArgb border, double radius, QWidget* parent)
        : QWidget(parent), m_radius(radius) {
        // The colours are resolved here and kept, so painting needs no theme. An empty function
        // leaves an invalid QColor, which paintEvent reads as no fill or no border; callers pass
        // {} for the part they do not want.
        followTheme(kit, this, [this, fill, border](const ZanthTheme& theme) {
            m_fill = fill ? qcolor(fill(theme)) : QColor();
            m_border = border ? qcolor(border(theme)) : QColor();
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen 1 wide is centred on its path, so the path is moved in by half a pixel to keep the
        // whole stroke inside. For a box 56 wide the path runs from 0.5 to 55.5 and the stroke
        // covers 0 to 56.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(m_border.isValid() ? QPen(m_border, 1) : Qt::NoPen);
        p.setBrush(m_fill.isValid() ? QBrush(m_fill) : Qt::NoBrush);
        p.drawRoundedRect(r, m_radius, m_radius);
    }

private:
    double m_radius;
    QColor m_fill;
    QColor m_border;
};

// The picture is fitted whole into a square of the given side. The fixed size drops any fraction
// of the side, so 16.5 would give a widget of 16.
QWidget* asset(KitContext& kit, const QString& path, double side, QWidget* parent, bool round = false) {
    UIImageView::Settings s;
    s.source = path;
    s.width = side;
    s.height = side;
    s.fit = BoxFit::contain;
    if (round)
        s.shape = UIImageView::Shape::circle;
    auto* view = new UIImageView(kit, s, parent);
    view->setFixedSize(int(side), int(side));
    return view;
}

// Used by transactionAmount. MotivationWalletChip has a constant of the same name and value that
// hides this one inside the class; change both together, or the points sign will differ between
// the two places.
constexpr char32_t kPointsGlyph = 0xE81C;

// The block symbol: a ring crossed from its upper left to its lower right.
class BlockMark : public QWidget {
public:
    // Unlike ThemedBox, this keeps the colour function and asks it at each paint, so a theme
    // change needs nothing but a repaint. The kit is held by reference and has to outlive the
    // widget. The side is rounded up so that a fractional size is not cut.
    BlockMark(KitContext& kit, ThemedArgb colour, double side, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_colour(std::move(colour)) {
        setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(width(), height());
        // The stroke is a tenth of the side but never thinner than 1.5: a side of 14 would give
        // 1.4 and gets 1.5, a side of 20 gets 2.
        const double stroke = std::max(1.5, side / 10);
        p.setPen(QPen(qcolor(m_colour(m_kit.theme())), stroke));
        const QRectF ring = QRectF(0, 0, side, side).adjusted(stroke, stroke, -stroke, -stroke);
        p.drawEllipse(ring);
        // The distance from a corner of the ring's bounding square to the ring itself, along each
        // axis, so that the line ends on the circle and not in the corner. For a side of 20 the
        // stroke is 2, the ring is 16 wide and the inset is about 2.34: the line runs from about
        // (4.34, 4.34) to (15.66, 15.66).
        const double inset = ring.width() * (1 - M_SQRT1_2) / 2;
        p.drawLine(ring.topLeft() + QPointF(inset, inset), ring.bottomRight() - QPointF(inset, inset));
    }

private:
    KitContext& m_kit;
    ThemedArgb m_colour;
};

// The colour at 12 %: a status's ground.
Argb tinted12(Argb colour) {
    QColor c = qcolor(colour);
    c.setAlphaF(0.12);
    return c.rgba();
}

} // namespace

// The role's style is the base; a size of 0 or less keeps the role's size and an empty colour
// keeps the role's colour. Both are applied inside the style function, so they hold for whichever
// theme it is given. Wrapping is switched on here, and callers that need a single line switch it
// off on the returned view.
TextView* motivationText(KitContext& kit, const QString& text, TextRole role, QWidget* parent, ThemedArgb colour,
                         double size) {
    auto* view = themedText(
        kit, text,
        [role, colour, size](const ZanthTheme& theme) {
            TextStyle s = theme.text(role);
            if (size > 0)
                s = s.withSize(size);
            if (colour)
                s = s.withColour(qcolor(colour(theme)));
            return s;
        },
        parent);
    view->setSoftWrap(true);
    return view;
}

// Everything the tile shows is fixed at construction. The height is constant, and the vertical
// margins of 8 leave 56 of the 72, exactly the side of the leading square.
MotivationListTile::MotivationListTile(KitContext& kit, Settings settings, QWidget* parent) : InkSurface(parent) {
    setObjectName(QStringLiteral("MotivationListTile"));
    setAccessibleName(settings.title);
    setFixedHeight(kHeight);
    const bool bordered = settings.bordered;
    followTheme(kit, this, [this, bordered](const ZanthTheme& theme) {
        Decoration d;
        d.fill = qcolor(theme.app().colorScheme.background);
        d.radii = CornerRadii::all(20);
        if (bordered)
            d.border = Border{qcolor(kMotivationStyle.tileBorder), 1};
        setDecoration(d);
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    if (settings.leading) {
        // The tile becomes the owner of the leading widget, which the builders create without a
        // parent. Its size is forced here, so a leading widget need not set its own.
        settings.leading->setParent(this);
        settings.leading->setFixedSize(56, 56);
        // The card as a whole is the tap target, so its children let mouse events through to it. A
        // child added later needs the same attribute to keep its part of the card tappable.
        settings.leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(settings.leading, 0, Qt::AlignVCenter);
    }
    auto* content = new QVBoxLayout();
    content->setSpacing(4);
    auto* title = motivationText(kit, settings.title, TextRole::bodyLarge, this, {}, 14);
    title->setMaxLines(2);
    title->setEllipsis(true);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Equal stretches above and below keep the title and badge centred in the fixed height,
    // whether the title takes one line or two and whether or not there is a badge.
    content->addStretch();
    content->addWidget(title);
    if (settings.badgeText) {
        // With badgeColoured off the badge is withheld, and statusBadge then draws the label in
        // grey without a glyph. The text decides whether there is a badge line at all: a badge
        // without badgeText shows nothing.
        QWidget* badge = statusBadge(kit, *settings.badgeText, settings.badgeColoured ? settings.badge : std::nullopt,
                                     false, this);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->addWidget(badge);
    }
    content->addStretch();
    row->addLayout(content, 1);
    setOnTap(std::move(settings.onTap));
}

// The ground is derived from the title, so campaigns of the same title share a colour, and it is
// the same in the light and the dark theme. The title is copied because the colour function can be
// called after the campaign is gone. Margins of 8 in the tile's square of 56 leave 40, the side of
// the picture.
QWidget* campaignLeading(KitContext& kit, const MotivationCampaign& campaign, QWidget* parent) {
    const QString title = campaign.title;
    auto* box = new ThemedBox(
        kit, [title](const ZanthTheme&) { return Argb(text::stringLightColor(title)); }, {}, 12, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    const QString mark = campaign.type == MotivationCampaignType::competition
                             ? QStringLiteral("packages/zanth_common/assets/images/motivation/competition_tile.png")
                             : QStringLiteral("packages/zanth_common/assets/images/motivation/campaign_tile.png");
    layout->addWidget(asset(kit, mark, 40, box), 0, Qt::AlignCenter);
    return box;
}

// The ground is derived from the reward's digits, so equal rewards look alike across the list.
// Here the light or the dark variant is chosen by the theme, unlike in campaignLeading.
QWidget* rewardLeading(KitContext& kit, std::int64_t reward, QWidget* parent) {
    const QString text = QString::number(reward);
    auto* box = new ThemedBox(
        kit,
        [text](const ZanthTheme& theme) {
            return Argb(theme.isDark() ? text::stringDarkColor(text) : text::stringLightColor(text));
        },
        {}, 12, parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    // The number and the bun as one row in the square's middle.
    auto* number = motivationText(kit, text, TextRole::bodyLarge, box, {}, 12);
    number->setObjectName(QStringLiteral("MotivationRewardNumber"));
    // The number has to stay on one line beside the bun: wrapping is turned off and the size is
    // fixed, while the stretches on both sides take up the spare room and keep the pair centred.
    number->setSoftWrap(false);
    number->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QWidget* bun = asset(kit, kBunPicture, 14, box);
    bun->setObjectName(QStringLiteral("MotivationRewardBun"));
    layout->addStretch();
    layout->addWidget(number, 0, Qt::AlignVCenter);
    layout->addWidget(bun, 0, Qt::AlignVCenter);
    layout->addStretch();
    return box;
}

// A product without a picture gets the placeholder as its source, so the square is never left
// without one. The picture covers the square and may be cropped, whereas the marks made by asset
// are shown whole.
QWidget* productLeading(KitContext& kit, const MotivationProduct& product, const QString& storageBase, QWidget* parent) {
    UIImageView::Settings s;
    const std::optional<StorageFile> picture = product.firstImage();
    s.source = picture ? picture->url(storageBase).toString() : kEmptyResults;
    s.fit = BoxFit::cover;
    s.cornerRadius = CornerRadii::all(8);
    s.width = 56;
    s.height = 56;
    return new UIImageView(kit, s, parent);
}

MotivationListTile* campaignTile(KitContext& kit, const MotivationCampaign& campaign, std::function<void()> onTap,
                                 QWidget* parent) {
    MotivationListTile::Settings s;
    // Made without a parent on purpose: the tile's constructor adopts it. Until then nothing owns
    // it, so the tile has to be built from these settings.
    s.leading = campaignLeading(kit, campaign, nullptr);
    s.title = campaign.title;
    s.onTap = std::move(onTap);
    return new MotivationListTile(kit, std::move(s), parent);
}

MotivationListTile* taskTile(KitContext& kit, const MotivationTask& task, std::function<void()> onTap, QWidget* parent) {
    MotivationListTile::Settings s;
    s.leading = rewardLeading(kit, task.listTileReward(), nullptr);
    s.title = task.listTileTitle();
    s.badgeText = task.shortDeadlineDateOrExpired();
    // A deadline is not a status, so its line is plain grey text with no glyph.
    s.badgeColoured = false;
    s.bordered = true;
    s.onTap = std::move(onTap);
    return new MotivationListTile(kit, std::move(s), parent);
}

QString executionBadgeText(const MotivationTaskExecution& execution) {
    const bool awarded = execution.status == MotivationTaskExecutionStatus::awarded ||
                         execution.status == MotivationTaskExecutionStatus::awardedCompetition;
    // The fixed label needs all three: an awarded status, a task that is present and a badge on
    // that task. An awarded report that came without its task therefore shows the ordinary label
    // of its status.
    if (awarded && execution.task && execution.task->tileBadge())
        return QStringLiteral("Подтверждено");
    return executionStatusLabel(execution.status);
}

MotivationListTile* taskExecutionTile(KitContext& kit, const MotivationTaskExecution& execution,
                                      std::function<void()> onTap, QWidget* parent) {
    MotivationListTile::Settings s;
    // A report can come without its task. It is then drawn with a reward of 0 and an empty title,
    // and the status still shows.
    s.leading = rewardLeading(kit, execution.task ? execution.task->listTileReward() : 0, nullptr);
    s.title = execution.task ? execution.task->listTileTitle() : QString();
    s.badgeText = executionBadgeText(execution);
    s.badge = executionStatusBadge(execution.status);
    s.bordered = true;
    s.onTap = std::move(onTap);
    auto* tile = new MotivationListTile(kit, std::move(s), parent);
    // The constructor names the tile by its title alone, so the status is added afterwards.
    // Setting it before construction is not possible without also changing the visible title.
    tile->setAccessibleName(tile->accessibleName() + QStringLiteral(", ") + executionBadgeText(execution));
    return tile;
}

MotivationListTile* orderTile(KitContext& kit, const MotivationOrder& order, const QString& storageBase,
                              std::function<void()> onTap, QWidget* parent) {
    MotivationListTile::Settings s;
    s.leading = productLeading(kit, order.product, storageBase, nullptr);
    s.title = order.product.name;
    // An order without history has no status to show.
    if (const std::optional<MotivationOrderStatus> status = order.currentStatus()) {
        s.badgeText = orderStatusLabel(*status);
        s.badge = orderStatusBadge(*status);
    }
    s.onTap = std::move(onTap);
    auto* tile = new MotivationListTile(kit, std::move(s), parent);
    tile->setAccessibleName(order.product.name +
                            (order.currentStatus() ? QStringLiteral(", ") + orderStatusLabel(*order.currentStatus())
                                                   : QString()));
    return tile;
}

MotivationChipsFilter::MotivationChipsFilter(KitContext& kit, std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_onSelected(std::move(onSelected)) {
    setObjectName(QStringLiteral("MotivationChipsFilter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch stays the last item for good: setValues inserts chips by index before it, which
    // keeps them packed at the left.
    row->addStretch();
}

// Rebuilds the whole row, since a chip gets its label and selection only when it is made. A tap
// does not change m_selected: it just reports the index, and the owner has to call this again with
// the new selection. Unchanged input returns early, so repeated calls keep the existing chips and
// their focus. An index outside the labels, such as -1, selects none.
void MotivationChipsFilter::setValues(const QStringList& labels, int selected) {
    if (labels == m_labels && selected == m_selected)
        return;
    m_labels = labels;
    m_selected = selected;
    // A tap's callback may lead straight back here, so the tapped chip can still be running its
    // handler; deleteLater puts the deletion off until control is back in the event loop. Until
    // then the old chips remain in the layout behind the new ones: with two of each, the order is
    // new 0, new 1, old 0, old 1, stretch.
    for (ZanthChoiceChip* chip : m_chips)
        chip->deleteLater();
    m_chips.clear();
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (int i = 0; i < labels.size(); ++i) {
        ZanthChoiceChip::Settings s;
        s.label = labels[i];
        s.selected = i == selected;
        // The index is captured by value and matches the labels of this call; the next change of
        // values replaces the chip together with its callback.
        s.onSelected = [this, i] {
            if (m_onSelected)
                m_onSelected(i);
        };
        auto* chip = new ZanthChoiceChip(m_kit, s, this);
        // A label never wraps: a row longer than its room scrolls instead (chipsRow).
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        chip->setObjectName(QStringLiteral("MotivationChip-%1").arg(i));
        chip->setAccessibleName(labels[i]);
        row->insertWidget(i, chip);
        m_chips.append(chip);
    }
    // The chips are made after the list under them: Tab reaches them in their place, above it.
    keepTabOrderOfTree(this);
}

// Colour, label and selection are all settled here and the class offers no setters for them, so a
// change of selection means a new chip. The ground does not follow the theme, and the ink is
// worked out once to match it.
MotivationWalletChip::MotivationWalletChip(KitContext& kit, const QString& label, Argb colour, bool selected,
                                           std::function<void()> onTap, QWidget* parent)
    : InkSurface(parent) {
    setObjectName(QStringLiteral("MotivationWalletChip"));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumHeight(32);
    Decoration d;
    d.fill = qcolor(colour);
    d.radii = CornerRadii::all(8);
    setDecoration(d);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(4);
    // White on the type's colour in both themes (the colours are the types' own), or the dark ink
    // a light colour needs: white reads 1.52:1 on the written-off gold and 3.88:1 on the blue.
    const QColor ink = qcolor(readableInk(kit.theme().colors().white, colour));
    m_label = themedText(
        kit, label,
        [ink](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyLarge).withLineHeight(11.0 / 7.0).withColour(ink);
        },
        this);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    // Inside this class the name means the class's own kPointsGlyph. The selected chip swaps it
    // for the closing glyph, drawn slightly smaller.
    m_icon = new GlyphIcon(ZanthTheme::iconFamily(), selected ? kSelectedGlyph : kPointsGlyph, selected ? 14 : 16,
                           ink, this);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    setOnTap(std::move(onTap));
}

QString linkedHtml(const QString& text) {
    static const QRegularExpression address(
        QStringLiteral(R"((https?://[^\s<>"]+[^\s<>".,;:!?)\]»'])|([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))"),
        QRegularExpression::CaseInsensitiveOption);
    QString html;
    qsizetype at = 0;
    // Escaping comes before the line breaks are replaced; the other way round the inserted <br>
    // would itself be escaped and shown as text.
    auto plain = [&html](const QString& part) { html += part.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")); };
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain(text.mid(at, m.capturedStart() - at));
        const QString shown = m.captured();
        // An empty first group means that the mail alternative matched, and only that one needs a
        // scheme in front.
        const QString target = m.capturedLength(1) == 0 ? QStringLiteral("mailto:") + shown : shown;
        // Both values go into one arg call, which fills the places in a single pass. With two
        // chained calls, a "%20" in the address would be taken for a place marker by the second
        // call.
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped());
        at = m.capturedEnd();
    }
    plain(text.mid(at));
    return html;
}

// There are three ways to fill the item: a given view wins and the text is then ignored; a text
// with at least one address becomes a rich label; any other text is an ordinary text view. A given
// view becomes the item's child.
QWidget* descriptionItem(KitContext& kit, const QString& title, const QString& text, QWidget* parent, QWidget* value) {
    auto* item = new QWidget(parent);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(motivationText(kit, title, TextRole::bodyLarge, item, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
    if (value) {
        value->setParent(item);
        column->addWidget(value);
    } else if (const QString html = linkedHtml(text); html.contains(QLatin1String("<a href="))) {
        auto* label = new QLabel(item);
        label->setObjectName(QStringLiteral("MotivationDescriptionLinks"));
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setFocusPolicy(Qt::TabFocus);
        // With this on, QLabel would open the address itself and not emit linkActivated, and the
        // kit's launcher below would never be asked.
        label->setOpenExternalLinks(false);
        label->setAccessibleName(text);
        followTheme(kit, label, [label, html](const ZanthTheme& theme) {
            const TextStyle style = theme.text(TextRole::bodyLarge);
            label->setFont(style.font());
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, style.colour);
            palette.setColor(QPalette::Link, qcolor(theme.app().colorScheme.primary));
            label->setPalette(palette);
            // The link colour is written into the text: a label takes it from there, not the palette.
            QString coloured = html;
            // Works on a fresh copy of the original html each time. Once coloured, a tag no longer
            // starts with "<a href=", so replacing in the label's current text would find nothing
            // and keep the previous theme's colour.
            coloured.replace(QLatin1String("<a href="), QStringLiteral("<a style=\"color:%1\" href=")
                                                            .arg(qcolor(theme.app().colorScheme.primary).name()));
            label->setText(coloured);
        });
        // The kit is captured by reference and has to outlive the label. The label is also the
        // context object, so the connection ends with it.
        QObject::connect(label, &QLabel::linkActivated, label,
                         [&kit](const QString& link) { kit_hooks::launchUrl(kit, link); });
        column->addWidget(label);
    } else {
        column->addWidget(motivationText(kit, text, TextRole::bodyLarge, item));
    }
    return item;
}

QWidget* pictureRow(KitContext& kit, const QString& picture, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setAccessibleName(text);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(asset(kit, picture, 16, row), 0, Qt::AlignVCenter);
    layout->addWidget(motivationText(kit, text, TextRole::bodyLarge, row), 1, Qt::AlignVCenter);
    return row;
}

// Without the highlight there is neither a ground nor a side margin, so the number lines up with
// the text around it. The bun is 2 larger than the text size: 18 beside a number of 16. The
// stretch at the end keeps both at the left.
QWidget* rewardBadge(KitContext& kit, std::int64_t points, double size, bool highlighted, QWidget* parent) {
    auto* box = new ThemedBox(kit, highlighted ? ThemedArgb([](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.rewardFill); }) : ThemedArgb(),
                              {}, 4, parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(highlighted ? 8 : 0, 2, highlighted ? 8 : 0, 2);
    row->setSpacing(4);
    row->addWidget(motivationText(kit, QString::number(points), TextRole::titleMedium, box,
                                  [highlighted](const ZanthTheme& theme) {
                                      return theme.pick(highlighted ? kMotivationStyle.greenOnWash : kMotivationStyle.greenText);
                                  },
                                  size));
    row->addWidget(asset(kit, kBunPicture, size + 2, box));
    row->addStretch();
    box->setAccessibleName(QString::number(points));
    return box;
}

QWidget* transactionAmount(KitContext& kit, const MotivationWalletTransaction& transaction, double size, QWidget* parent) {
    const MotivationWalletTransactionType type = transaction.historyType;
    const ThemedArgb colour = [type](const ZanthTheme& theme) -> Argb {
        switch (type) {
        case MotivationWalletTransactionType::writtenOff:
            return theme.app().colorScheme.onBackground;
        case MotivationWalletTransactionType::added:
            return theme.pick(kMotivationStyle.addedText);
        // Takes in both cancellations and any type without a case of its own, so a new type is
        // drawn as cancelled until it gets one. The block mark further down is tied to the two
        // cancellations by name and would not appear for it.
        default:
            return theme.pick(kMotivationStyle.cancelled);
        }
    };
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Captures the local row and box by reference, so it may be called only while this function
    // runs. The colour function handed on to the icon is a copy and lasts as long as it is needed.
    auto glyph = [&](char32_t code) {
        auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), code, size, QColor(), box);
        followThemeColour(kit, icon, [colour](const ZanthTheme& theme) { return qcolor(colour(theme)); });
        row->addWidget(icon);
    };
    if (type == MotivationWalletTransactionType::writtenOffCanceled || type == MotivationWalletTransactionType::addCanceled)
        row->addWidget(new BlockMark(kit, colour, size, box));
    const QString text = transaction.amountAsString();
    auto* value = motivationText(kit, text, TextRole::headlineSmall, box, colour, size);
    value->setSoftWrap(false);
    row->addWidget(value);
    glyph(kPointsGlyph);
    box->setAccessibleName(text);
    return box;
}

// Without a badge the label is grey and has no glyph, and there is no ground even when tinted is
// set, although the tinted margins still apply. The badge is copied because the colour functions
// outlive the reference.
QWidget* statusBadge(KitContext& kit, const QString& label, const std::optional<MotivationBadge>& badge, bool tinted,
                     QWidget* parent) {
    const std::optional<MotivationBadge> b = badge;
    auto* box = new ThemedBox(
        kit, tinted && b ? ThemedArgb([b](const ZanthTheme&) { return tinted12(b->color); }) : ThemedArgb(),
        {}, 4, parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(tinted ? 8 : 0, tinted ? 2 : 0, tinted ? 8 : 0, tinted ? 2 : 0);
    row->setSpacing(4);
    const ThemedArgb colour = [b](const ZanthTheme& theme) {
        // The label's colour is adapted to the light or dark theme, while the glyph below takes
        // the badge's own colour in both.
        return b ? motivationStatusText(b->color, theme.isDark()) : theme.pick(kMotivationStyle.grey);
    };
    if (b) {
        auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), b->icon, 14, qcolor(b->color), box);
        row->addWidget(icon);
    }
    row->addWidget(motivationText(kit, label, TextRole::bodySmall, box, colour, 11));
    row->addStretch();
    box->setAccessibleName(label);
    return box;
}

// The content must not be null; it is moved under the new item, which owns it from then on.
QWidget* section(KitContext& kit, const QString& title, QWidget* content, QWidget* parent, int spacing) {
    auto* item = new QWidget(parent);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(motivationText(kit, title, TextRole::bodyLarge, item, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
    content->setParent(item);
    column->addWidget(content);
    return item;
}

// The accent colours both the border and the icon and must not be empty, since the icon's function
// calls it without a check. An empty fill is allowed and leaves the box without a ground. The
// content keeps its own colours.
QWidget* noticeBox(KitContext& kit, QWidget* content, ThemedArgb accent, ThemedArgb fill, QWidget* parent) {
    auto* box = new ThemedBox(kit, fill, accent, 20, parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), 0xE96A, 16, QColor(), box);
    followThemeColour(kit, icon, [accent](const ZanthTheme& theme) { return qcolor(accent(theme)); });
    row->addWidget(icon, 0, Qt::AlignTop);
    content->setParent(box);
    row->addWidget(content, 1);
    return box;
}

QWidget* listHeader(KitContext& kit, const QString& title, std::function<void()> onAll, QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    // The title's stretch of 1 takes all spare width, which pushes the tappable word to the right
    // edge.
    row->addWidget(motivationText(kit, title, TextRole::bodyLarge, header, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }), 1);
    auto* all = new InkSurface(header);
    all->setObjectName(QStringLiteral("MotivationListHeaderAll"));
    all->setAccessibleName(QStringLiteral("Все"));
    auto* allRow = new QHBoxLayout(all);
    allRow->setContentsMargins(8, 4, 8, 4);
    auto* text = motivationText(kit, QStringLiteral("Все"), TextRole::bodyLarge, all,
                                [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.greenText); });
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    allRow->addWidget(text);
    all->setOnTap(std::move(onAll));
    row->addWidget(all);
    return header;
}

QWidget* emptyView(KitContext& kit, const QString& picture, const QString& text, QWidget* parent) {
    ZanthEmptyResult::Settings s;
    s.picture = picture;
    s.title = text;
    s.semanticLabel = text;
    auto* view = new ZanthEmptyResult(kit, s, parent);
    view->setObjectName(QStringLiteral("MotivationEmpty"));
    return view;
}

QWidget* loadingCards(KitContext& kit, int count, int height, QWidget* parent) {
    // The cards keep their height; what is left of the room stays empty below them.
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("MotivationLoading"));
    holder->setAccessibleName(QStringLiteral("Загрузка"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    ZanthSkeletonCards::Settings s;
    s.count = count;
    s.cardHeight = height;
    s.radius = 12;
    auto* cards = new ZanthSkeletonCards(kit, s, holder);
    // One spacing is counted for each card, the last one included. With 3 cards of 72 and a
    // spacing of 8, for example, the height is 3 * (72 + 8) = 240.
    cards->setFixedHeight(int(count * (height + s.spacing)));
    column->addWidget(cards);
    column->addStretch();
    return holder;
}

namespace {

// Laid in the page's column, whose margins give the blocks their sides.
class PreloaderBars : public SkeletonShapes {
public:
    static constexpr double kPadding = 24;
    static constexpr double kBar = 24;
    static constexpr double kGap = 8;
    static constexpr int kBlocks = 3;
    static constexpr int kBars = 4;

    explicit PreloaderBars(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
        // Has to agree with the positions given by shapes, or the last bars would be cut off. The
        // bars take 3 * 4 * 24 = 288, the gaps within blocks 3 * 3 * 8 = 72 and the paddings
        // between blocks 2 * 24 = 48, in all 408.
        setFixedHeight(int(kBlocks * kBars * kBar + kBlocks * (kBars - 1) * kGap + (kBlocks - 1) * kPadding));
    }
    // Lays the bars from the top down by a running y. A block is 4 * 24 + 3 * 8 = 120 high, so the
    // blocks start at 0, 144 and 288 and the last one ends at 408, the fixed height.
    QList<Shape> shapes() const override {
        QList<Shape> out;
        const double full = width();
        double y = 0;
        for (int block = 0; block < kBlocks; ++block) {
            if (block > 0)
                y += kPadding;
            for (int bar = 0; bar < kBars; ++bar) {
                // The half is taken of screenWidth(), not of this widget, and is limited to the
                // widget's own width: with 1000 and a widget of 400 the bar is 400 wide, with a
                // widget of 700 it is 500.
                const double w = bar == 0 ? std::min(full, screenWidth() / 2) : full;
                out.append({QRectF(0, y, w, kBar), 4, false});
                // No gap follows the last bar of a block; the distance to the next block is
                // kPadding alone.
                y += kBar + (bar + 1 < kBars ? kGap : 0);
            }
        }
        return out;
    }
};

} // namespace

QWidget* pagePreloader(KitContext& kit, QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("MotivationPagePreloader"));
    holder->setAccessibleName(QStringLiteral("Загрузка"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PreloaderBars(kit, holder));
    column->addStretch();
    return holder;
}

QWidget* chipsRow(MotivationChipsFilter* chips, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("MotivationChipsRow"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(chips);
    // Has to come after setWidget, which turns the background filling of its widget on; set
    // earlier, it would be undone and the chips would hide the page's ground.
    chips->setAutoFillBackground(false);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // As high as the chips and the bar that appears under them when they do not fit, again
    // whenever the chips are made anew.
    struct Fit : QObject {
        QScrollArea* area = nullptr;
        QWidget* chips = nullptr;
        void fit() const {
            // The scroll bar's height is reserved even while the bar is hidden, so the row does
            // not jump when it appears and the bar does not cover the chips.
            area->setFixedHeight(chips->sizeHint().height() + area->horizontalScrollBar()->sizeHint().height() + 4);
        }
        bool eventFilter(QObject*, QEvent* event) override {
            // Chips added or removed by setValues make the layout post this event to the filter
            // widget, and that is the moment to measure again. Returning false lets the widget
            // handle the event as usual.
            if (event->type() == QEvent::LayoutRequest)
                fit();
            return false;
        }
    };
    auto* fit = new Fit;
    // The area owns the helper, so the two raw pointers in it need no clean-up of their own.
    fit->setParent(area);
    fit->area = area;
    fit->chips = chips;
    chips->installEventFilter(fit);
    // The first height is set by hand, without waiting for a layout request to arrive.
    fit->fit();
    return area;
}

// Hands back two things: the area, for the caller to place, and through column the layout to fill.
// The column pointer must not be null, and the layout belongs to the content widget inside the
// area. The content follows the area's width, so it scrolls only vertically.
QWidget* scrollingColumn(QWidget* parent, QVBoxLayout** column, QMargins margins) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(area);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(margins);
    layout->setSpacing(16);
    area->setWidget(content);
    // After setWidget for the same reason as in chipsRow.
    content->setAutoFillBackground(false);
    *column = layout;
    return area;
}

QString prizeCardText(const MotivationTaskInfo& prize) {
    return prize.title() + QLatin1Char('\n') + prize.description;
}

// Expects the texts as prizeCardText makes them. The text with the most characters is laid out at
// the card's width and its lines are counted, up to three; no texts give the bare 236. If it takes
// two lines in a font with a line spacing of 17, the line height is raised to 20 and the result is
// 236 + 2 * 20 = 276.
int prizeMaxHeight(const QStringList& texts, const QFont& font) {
    QStringList sorted = texts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    if (sorted.isEmpty())
        return 236;
    // Three lines of 20 at most, as the card draws them.
    const QFontMetrics metrics(font);
    const int lineHeight = std::max(20, metrics.lineSpacing());
    QString longest = sorted.last();
    // The title's line break is a break in the layout too.
    longest.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(longest, font);
    QTextOption option;
    // A word wider than the card is broken inside, so no line is counted as fitting when it would
    // run past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // createLine gives an invalid line once the text is used up, which ends a short text early.
    // Each line needs its width before the next is created, because the width decides where the
    // next one starts.
    for (QTextLine line = layout.createLine(); line.isValid() && lines < 3; line = layout.createLine()) {
        line.setLineWidth(kPrizeCardWidth);
        ++lines;
    }
    layout.endLayout();
    return 236 + lines * lineHeight;
}

} // namespace zanth::motivation
