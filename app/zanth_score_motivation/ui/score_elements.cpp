/*
 * Builds the visual pieces of the score feature: themed labels, row and column containers, the
 * point icon, the threshold pill, the info panel, the home card and the sheet that switches the
 * motivation type. The free functions at the top supply text styles, colours and containers, and
 * the widgets below are assembled from them. HomeScoreMotivationSection drives the home part: each
 * change of the state's revision discards its content and builds it again from the state, filling
 * the card's settings on the way. Taps travel back through callbacks, either to the hooks given to
 * the section or to the state, whose next revision redraws the section. Theme colours are set
 * inside followTheme callbacks or read while painting.
 */
#include "score_elements.h"

#include "score_painters.h"

#include "zanth_score_motivation/ui/score_glyphs.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_alert.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/score_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/text_utils.h"

#include <QHBoxLayout>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth::score {

namespace {


QColor c(Argb argb) {
    return qcolor(argb);
}

// Passing no colour leaves the function empty, which scoreLabel turns into the theme's body text
// colour.
TextView* label(KitContext& kit, const QString& text, double size, int weight, QWidget* parent,
                std::function<QColor(const ZanthTheme&)> colour = {}) {
    return scoreLabel(kit, text, size, weight, parent, std::move(colour));
}

// The flag drives both the tone of the number and the icon beside it, so the two cannot disagree.
// The stretches at both ends keep the pair centred at whatever width the box gets.
QWidget* valueRow(KitContext& kit, qint64 value, bool achieved, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch();
    // The value lies on the indicator's white box in both themes: the tones that read on white.
    layout->addWidget(label(kit, points(value), 16, 500, row, [achieved](const ZanthTheme&) {
        return c(achieved ? kScoreStyle.greenOnWhite : kScoreStyle.greyOnWhite);
    }));
    layout->addWidget(new ZanthPointIcon(kit, 16, achieved, row));
    layout->addStretch();
    return row;
}

// A white box of the home card: its label over its value.
QWidget* indicatorBox(KitContext& kit, const QString& caption, QWidget* value, QWidget* parent) {
    // The box has a fixed height of 48 with margins of 4, which leaves 40 for the caption and the
    // value together.
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("ScoreIndicatorBox"));
    box->setFixedHeight(48);
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The rule is bound to the object name because a style sheet also reaches child widgets; a
    // bare background rule would paint the caption and the value too. QColor::name() gives
    // #rrggbb, so an alpha channel would not survive here.
    box->setStyleSheet(QStringLiteral("#ScoreIndicatorBox { background: %1; border-radius: 8px; }")
                           .arg(c(kScoreStyle.white).name()));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    auto* title = label(kit, caption, 12, 400, box, [](const ZanthTheme&) { return c(kScoreStyle.black); });
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    // Callers create the value widget without a parent, and the box takes ownership of it here.
    // From then on it is destroyed together with the box.
    value->setParent(box);
    layout->addWidget(value);
    return box;
}

} // namespace

// The common base of the feature's text: the theme's bodyLarge with size, weight and colour
// replaced. Painting code that sets its pen separately passes an empty QColor and takes only the
// font.
TextStyle scoreText(const ZanthTheme& theme, double size, int weight, QColor colour) {
    return theme.text(TextRole::bodyLarge).withSize(size).withWeight(weight).withColour(colour);
}

TextView* scoreLabel(KitContext& kit, const QString& text, double size, int weight, QWidget* parent,
                     std::function<QColor(const ZanthTheme&)> colour) {
    // The style is handed over as a function of the theme, with the colour resolved inside it, so
    // each evaluation reads the theme it is given and not the one current at construction.
    return themedText(
        kit, text,
        [size, weight, colour](const ZanthTheme& theme) {
            return scoreText(theme, size, weight, colour ? colour(theme) : qcolor(theme.colors().bodyText));
        },
        parent);
}

// The grey is picked per theme, unlike the fixed greyOnWhite of the indicator boxes, whose
// background stays white.
TextView* greyLabel(KitContext& kit, const QString& text, double size, int weight, QWidget* parent) {
    return scoreLabel(kit, text, size, weight, parent, [](const ZanthTheme& theme) { return qcolor(theme.pick(kScoreStyle.grey)); });
}

// Returns an empty container whose horizontal layout is already installed; callers add children
// through its layout(). Margins are zeroed because Qt would otherwise apply the style's defaults.
QWidget* row(QWidget* parent, int spacing) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return w;
}

QWidget* column(QWidget* parent, int spacing) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return w;
}

// A scroll area shows its content through a separate viewport widget, so the palette goes to both.
// Window and Base get the same colour, which makes the result independent of which of the two
// roles paints the background.
void pageGround(KitContext& kit, QAbstractScrollArea* scroll) {
    followTheme(kit, scroll, [scroll](const ZanthTheme& theme) {
        QPalette palette = scroll->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().scaffoldBackground));
        palette.setColor(QPalette::Base, qcolor(theme.colors().scaffoldBackground));
        scroll->setPalette(palette);
        scroll->viewport()->setPalette(palette);
        scroll->viewport()->setAutoFillBackground(true);
    });
}

// With autoFillBackground on, Qt fills the widget from the palette's Window role, so a theme
// change only has to replace that one colour. The palette is copied first to keep its other roles.
QWidget* filled(KitContext& kit, std::function<QColor(const ZanthTheme&)> colour, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    followTheme(kit, w, [w, colour](const ZanthTheme& theme) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, colour(theme));
        w->setPalette(palette);
    });
    return w;
}

// The scores shown by the cards go through this one function, so a change of number format belongs
// here.
QString points(qint64 value) {
    return text::dividingNumberIntoDigits(value);
}

ZanthPointIcon::ZanthPointIcon(KitContext&, double side, bool active, QWidget* parent)
    : QWidget(parent), m_side(side), m_active(active) {
    setObjectName(QStringLiteral("ZanthPointIcon"));
    // The size is derived from m_side, which the initialiser list has already set. Called from a
    // constructor, sizeHint() resolves to this class's version even if a subclass overrides it.
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("баллов"));
}

QColor ZanthPointIcon::fill() const {
    return c(m_active ? kScoreStyle.green : kScoreStyle.inactivePoint);
}

QSize ZanthPointIcon::sizeHint() const {
    return QSize(int(std::ceil(m_side)), int(std::ceil(m_side)));
}

void ZanthPointIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    // The corner radius scales with the icon, a quarter of its side: 4 for a side of 16.
    square.addRoundedRect(QRectF(0, 0, m_side, m_side), m_side / 4, m_side / 4);
    p.fillPath(square, fill());
    // Drawn after the square, since the letter lies on top of it.
    p.fillPath(pointLetterPath(m_side), c(kScoreStyle.white));
}

// An unset threshold counts as not passed. The flag is fixed at construction, so a different
// status needs a new widget.
ZanthStatusThreshold::ZanthStatusThreshold(KitContext& kit, std::optional<bool> achieved, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_achieved(achieved.value_or(false)) {
    setObjectName(QStringLiteral("ZanthStatusThreshold"));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Nothing is cached from the theme, so a repaint is enough to pick up new colours.
    followTheme(kit, this, [this](const ZanthTheme&) { update(); });
}

QString ZanthStatusThreshold::text() const {
    return m_achieved ? QStringLiteral("Порог пройден") : QStringLiteral("Порог не пройден");
}

// Measures with the same size 12 and weight 500 that paintEvent draws with; the two must change
// together or the caption stops fitting. The extra 16 leaves 8 on each side of the centred text,
// so a caption 90 wide gives a pill 106 wide. The Fixed size policy makes layouts keep to this
// result.
QSize ZanthStatusThreshold::sizeHint() const {
    const QFontMetrics metrics(scoreText(m_kit.theme(), 12, 500, QColor()).font());
    return QSize(metrics.horizontalAdvance(text()) + 16, 22);
}

void ZanthStatusThreshold::paintEvent(QPaintEvent*) {
    const ZanthTheme& theme = m_kit.theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), 4, 4);
    // The passed colours are the same in both themes, while the not passed ones are picked per
    // theme; the pen below follows the same split.
    p.fillPath(pill, c(m_achieved ? kScoreStyle.passedFill : theme.pick(kScoreStyle.notPassedFill)));
    p.setFont(scoreText(theme, 12, 500, QColor()).font());
    p.setPen(c(m_achieved ? kScoreStyle.green : theme.pick(kScoreStyle.notPassedText)));
    p.drawText(rect(), Qt::AlignCenter, text());
}

QWidget* makeInfoAlertMessage(KitContext& kit, const std::optional<QString>& mailbox, QWidget* parent) {
    const QString sentence = QStringLiteral("При наличии ошибки просьба направить информацию для уточнения на почту ");
    auto* text = new QLabel;
    text->setObjectName(QStringLiteral("ZanthInfoAlertMessage__text"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    // The mailbox is a deployment's text: shown as it is, never as markup.
    text->setText(sentence.toHtmlEscaped() +
                  (mailbox ? QStringLiteral("<b>") + mailbox->toHtmlEscaped() + QStringLiteral("</b>") : QString()));
    // Screen readers get the plain sentence. The escaped form belongs only in the rich text, where
    // an ampersand has to be written as an entity.
    text->setAccessibleName(sentence + mailbox.value_or(QString()));
    followTheme(kit, text, [text](const ZanthTheme& theme) {
        text->setFont(scoreText(theme, 14, 400, QColor()).font());
        QPalette palette = text->palette();
        // QLabel draws its text with the WindowText role, so the colour is set through the palette
        // and the mailbox markup needs no colour of its own.
        palette.setColor(QPalette::WindowText, c(kScoreStyle.alertOrange));
        text->setPalette(palette);
    });
    ZanthAlert::Settings settings;
    settings.textElement = text;
    settings.icon = glyphs::info;
    settings.accent = c(kScoreStyle.alertOrange);
    settings.background = c(kit.theme().colors().orangeBackground);
    auto* alert = new ZanthAlert(kit, settings, parent);
    alert->setObjectName(QStringLiteral("ZanthInfoAlertMessage"));
    return alert;
}

// The content of the sheet opened from the card's info button. The mailbox is passed on to the
// alert at the bottom, and without one the alert shows its sentence alone.
QWidget* makeInfoPanel(KitContext& kit, const std::optional<QString>& mailbox, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("ScoreMotivationMainPage__infoPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 12, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(new BottomSheetSwiper(kit, panel), 0, Qt::AlignHCenter);
    layout->addWidget(label(kit, QStringLiteral("Балльная мотивация"), 20, 500, panel));
    auto* text = label(kit,
                       QStringLiteral("Данные приводятся справочно и не являются расчетной суммой к выплате. Расчет "
                                      "премии производится строго на основании данных, внесенных в карту работника в "
                                      "АСУ «КПЭ» по итогам расчетного периода."),
                       14, 400, panel);
    text->setSoftWrap(true);
    layout->addWidget(text);
    layout->addWidget(makeInfoAlertMessage(kit, mailbox, panel));
    return panel;
}

// Settings are read once, while the children are built; new figures need a new card. The gradient
// and the stars are painted by this widget itself, beneath the tap surface that covers it.
ZanthDashboardScoreMotivation::ZanthDashboardScoreMotivation(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("ZanthDashboardScoreMotivation"));
    setFixedHeight(kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface(this);
    m_surface->setObjectName(QStringLiteral("ZanthDashboardScoreMotivation__tap"));
    Decoration decoration;
    // Matches the radius of 16 that paintEvent uses for the card, so the tap surface and the
    // painted shape share their corners.
    decoration.radii = CornerRadii::all(16);
    m_surface->setDecoration(decoration);
    // A missing callback is replaced by one that does nothing, so the surface is given a callable
    // function in either case. The info button does the same.
    m_surface->setOnTap(settings.onTap ? settings.onTap : [] {});
    m_surface->setAccessibleName(settings.title + QStringLiteral(", ") + settings.subtitle);
    outer->addWidget(m_surface);
    auto* layout = new QVBoxLayout(m_surface);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* picture = new ScoreAssetPicture(QStringLiteral("packages/zanth_common/assets/images/motivation/make_payment.png"),
                                          QSize(33, 33), m_surface);
    picture->setObjectName(QStringLiteral("ZanthDashboardScoreMotivation__picture"));
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    // Shared by title and subtitle, which lie on the gradient and need the card's text colour in
    // place of the body one.
    const auto onCard = [](const ZanthTheme& theme) { return c(theme.pick(kScoreStyle.cardText)); };
    auto* title = label(kit, settings.title, 16, 500, m_surface, onCard);
    title->setObjectName(QStringLiteral("ZanthDashboardScoreMotivation__title"));
    titles->addWidget(title);
    auto* subtitle = label(kit, settings.subtitle, 12, 400, m_surface, onCard);
    subtitle->setObjectName(QStringLiteral("ZanthDashboardScoreMotivation__subtitle"));
    titles->addWidget(subtitle);
    top->addLayout(titles, 1);
    // A tap surface of its own inside the card's, so that the info button has a separate action
    // from opening the main page.
    auto* info = new InkSurface(m_surface);
    info->setObjectName(QStringLiteral("ZanthDashboardScoreMotivation__info"));
    info->setAccessibleName(QStringLiteral("О балльной мотивации"));
    info->setFixedSize(24, 24);
    auto* infoLayout = new QHBoxLayout(info);
    // Margins of 2 inside the 24 square leave exactly the 20 the glyph is drawn at.
    infoLayout->setContentsMargins(2, 2, 2, 2);
    auto* infoGlyph =
        new GlyphIcon(ZanthTheme::iconFamily(), glyphs::info, 20, c(kit.theme().pick(kScoreStyle.cardText)), info);
    infoLayout->addWidget(infoGlyph);
    info->setOnTap(settings.onInfo ? settings.onInfo : [] {});
    top->addWidget(info, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addStretch();
    auto* indicators = new QHBoxLayout;
    indicators->setSpacing(12);
    // Retail shows one box with the earned points, coloured by the threshold. The other type shows
    // two boxes of equal stretch, so they split the width evenly, and its OPP value is passed as
    // achieved, which keeps it green whatever the threshold says.
    if (settings.type == DashboardCardType::retail) {
        const bool achieved = settings.thresholdAchieved.value_or(false);
        indicators->addWidget(indicatorBox(kit, QStringLiteral("Заработано баллов"),
                                           valueRow(kit, settings.points, achieved, nullptr), m_surface));
    } else {
        indicators->addWidget(indicatorBox(kit, QStringLiteral("Норматив ОПП"), valueRow(kit, settings.opp, true, nullptr),
                                           m_surface),
                              1);
        // Built by hand and not with valueRow because this figure is a count of pieces: it carries
        // a unit in smaller type and no point icon.
        auto* kpr = new QWidget;
        auto* kprRow = new QHBoxLayout(kpr);
        kprRow->setContentsMargins(0, 0, 0, 0);
        kprRow->setSpacing(0);
        kprRow->addStretch();
        kprRow->addWidget(label(kit, points(settings.kpr), 16, 500, kpr, [](const ZanthTheme&) { return c(kScoreStyle.black); }));
        kprRow->addWidget(label(kit, QStringLiteral(" шт"), 12, 400, kpr, [](const ZanthTheme&) { return c(kScoreStyle.greyOnWhite); }));
        kprRow->addStretch();
        indicators->addWidget(indicatorBox(kit, QStringLiteral("Норматив КПР"), kpr, m_surface), 1);
    }
    layout->addLayout(indicators);
    // The glyph holds a plain colour given at construction, so it has to be recoloured by hand.
    // The update() repaints the gradient, whose green is read from the theme in paintEvent.
    followTheme(kit, this, [this, infoGlyph](const ZanthTheme& theme) {
        infoGlyph->setColour(c(theme.pick(kScoreStyle.cardText)));
        update();
    });
}

void ZanthDashboardScoreMotivation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath card;
    card.addRoundedRect(box, 16, 16);
    // Runs from left to right, from the full green to the same green at half opacity, so what lies
    // behind the card shows through towards the right edge.
    QLinearGradient gradient(box.topLeft(), box.topRight());
    const Argb green = m_kit.theme().pick(kScoreStyle.cardGreen);
    gradient.setColorAt(0, c(green));
    gradient.setColorAt(1, c(withOpacity(green, 0.5)));
    p.fillPath(card, gradient);
    // Set before the stars are drawn, so that a star reaching past the edge is cut along the
    // rounded corners.
    p.setClipPath(card);
    for (const QPainterPath& star : starDecoration(box.width(), box.height()))
        p.fillPath(star, c(withOpacity(kScoreStyle.star, 0.6)));
}

ScoreMotivationRoleChangeViewBottomSheet::ScoreMotivationRoleChangeViewBottomSheet(
    KitContext& kit, std::function<void(MotivationType)> onSelect, OptionalMotivationType current,
    const QList<MotivationType>& types, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ScoreMotivationRoleChangeViewBottomSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 24);
    layout->setSpacing(0);
    layout->addWidget(new BottomSheetSwiper(kit, this), 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(label(kit, QStringLiteral("Балльная мотивация"), 20, 500, this));
    layout->addSpacing(24);
    // Rows appear in reverse order of the list: types A, B give B above A. The index is signed, so
    // an empty list starts at -1 and the loop body does not run.
    for (qsizetype i = types.size() - 1; i >= 0; --i) {
        const MotivationType type = types.at(i);
        auto* row = new InkSurface(this);
        row->setObjectName(QStringLiteral("ScoreMotivationRoleChangeViewBottomSheet__row"));
        const QString title = motivationTypeTitle(type);
        const bool chosen = current == type;
        row->setAccessibleName(chosen ? title + QStringLiteral(", выбрано") : title);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 12, 0, 12);
        rowLayout->addWidget(label(kit, title, 16, 400, row), 1);
        if (chosen) {
            auto* check = new GlyphIcon(ZanthTheme::iconFamily(), glyphs::check, 16, c(kScoreStyle.green), row);
            check->setObjectName(QStringLiteral("ScoreMotivationRoleChangeViewBottomSheet__check"));
            rowLayout->addWidget(check);
        }
        // The selection is reported first and the sheet closed afterwards, because modalPop still
        // needs the row. The kit is captured by reference and must outlive the sheet; the callback
        // and the type are copied into the lambda. Tapping the row already chosen reports it as
        // well.
        row->setOnTap([row, &kit, onSelect, type] {
            if (onSelect)
                onSelect(type);
            modalPop(kit, row);
        });
        layout->addWidget(row);
        // Index 0 is the last row shown, so no divider follows it: three types give three rows and
        // two dividers.
        if (i > 0) {
            auto* divider = new QWidget(this);
            divider->setObjectName(QStringLiteral("ScoreMotivationRoleChangeViewBottomSheet__divider"));
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            followTheme(kit, divider, [divider](const ZanthTheme& theme) {
                QPalette palette = divider->palette();
                palette.setColor(QPalette::Window, c(theme.colors().outline));
                divider->setPalette(palette);
            });
            layout->addWidget(divider);
        }
    }
}

// The kit and the state are kept by reference and must outlive the section. The hooks are moved in
// and owned by it.
HomeScoreMotivationSection::HomeScoreMotivationSection(KitContext& kit, ScoreMotivationState& state, Hooks hooks,
                                                       QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("HomeScoreMotivationSection__content"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    // The revision number itself is ignored; it only signals that something in the state changed,
    // and rebuild() reads all it needs afresh.
    bind(this, m_state.bindableRevision(), [this](int) { rebuild(); });
}

// Replaces the whole content on each run, so no child pointer from a previous run may be kept. The
// early returns leave a valid, possibly empty, m_content for the next run to replace.
void HomeScoreMotivationSection::rebuild() {
    if (m_content) {
        // Deletion waits for the event loop, so a rebuild set off from a handler of the old
        // content does not destroy the widget under it. Hiding it at once takes it out of the
        // layout, otherwise old and new content would be stacked until then.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_state.isLoading()) {
        // Uses the height of the finished card, so the card itself takes no more room than its
        // placeholder did.
        column->addWidget(new BoxSkeleton(m_kit, -1, ZanthDashboardScoreMotivation::kHeight, 16, m_content));
        return;
    }
    if (!m_state.showScoreMotivationWidgetOnHome())
        return;
    const OptionalMotivationType type = m_state.motivationType();
    const bool both = m_state.isShowAllTypes();
    if (both) {
        auto* switcher = new InkSurface(m_content);
        switcher->setObjectName(QStringLiteral("HomeScoreMotivationSection__switcher"));
        const QString title = motivationTypeTitle(type);
        switcher->setAccessibleName(QStringLiteral("Схема мотивации: ") + title);
        auto* row = new QHBoxLayout(switcher);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        auto* arrow = new GlyphIcon(ZanthTheme::iconFamily(), glyphs::dropDown, 16, c(kScoreStyle.green), switcher);
        row->addWidget(arrow);
        auto* name = label(m_kit, title, 16, 500, switcher);
        name->setObjectName(QStringLiteral("HomeScoreMotivationSection__type"));
        row->addWidget(name);
        row->addStretch();
        switcher->setOnTap([this] {
            // Checked before the sheet is created: without the hook nobody would take the new
            // widget, which has no parent here.
            if (!m_hooks.showSheet)
                return;
            // The sheet's callback holds the state and not the section, so it does not depend on
            // the section still being there when a row is tapped. The choice goes into the state,
            // and this section learns of it only through the revision.
            ScoreMotivationState* state = &m_state;
            m_hooks.showSheet(new ScoreMotivationRoleChangeViewBottomSheet(
                m_kit, [state](MotivationType chosen) { state->changeMotivation(chosen); }, m_state.motivationType(),
                m_state.motivationTypes()));
        });
        column->addWidget(switcher);
    }
    // When both types are available the selected one decides. Otherwise the data does: a non-empty
    // retail list means the retail card, an empty one leads to the small business branch.
    const bool retail = both ? type == MotivationType::retail : !m_state.motivationScoreRetailList().isEmpty();
    ZanthDashboardScoreMotivation::Settings card;
    card.subtitle = m_state.lastSuccessUpdateHumanize();
    card.onTap = m_hooks.openMainPage;
    KitContext* kit = &m_kit;
    // The hook and the mailboxes are copied into locals so that the card's info callback captures
    // no pointer to the section.
    const auto showSheet = m_hooks.showSheet;
    const ScoreSupportMailboxes mailboxes = m_hooks.mailboxes;
    ScoreMotivationState* state = &m_state;
    card.onInfo = [kit, showSheet, mailboxes, state] {
        if (showSheet)
            showSheet(makeInfoPanel(*kit, mailboxes.of(state->motivationType())));
    };
    if (retail) {
        const auto position = m_state.currentUserPosition();
        card.type = DashboardCardType::retail;
        card.title = QStringLiteral("Баллы за ") + (position ? MonthDateTimeRu::monthName(int(position->month)) : QString());
        card.points = m_state.currentTotalScore();
        // Without a position for the current user the threshold counts as not achieved.
        card.thresholdAchieved = position ? position->thresholdAchieved : false;
    } else {
        const auto msb = m_state.currentMsb();
        // With no record there is no card to show, but a switcher added above stays in place, so
        // the user can still change to the other type.
        if (!msb)
            return;
        card.type = DashboardCardType::msb;
        card.title = QStringLiteral("Баллы за ") + MonthDateTimeRu::monthName(int(msb->month));
        card.points = msb->score;
        card.kpr = msb->scoreKpr;
        card.opp = msb->scoreOpp;
        card.thresholdAchieved = msb->thresholdAchieved;
    }
    column->addWidget(new ZanthDashboardScoreMotivation(m_kit, card, m_content));
}

} // namespace zanth::score
