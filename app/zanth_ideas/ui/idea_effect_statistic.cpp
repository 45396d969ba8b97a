/*
 * Builds a tappable card out of a painted face, a heading row with an icon, and a value line, all
 * wrapped in one clickable. The face and the texts take their colours from the theme through
 * callbacks or at paint time, so nothing here has to be rebuilt on a theme switch. setValue is the
 * one place that settles the value's text, its visibility and the accessible name, and the
 * constructor ends by calling it.
 */
#include "zanth_ideas/ui/idea_effect_statistic.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_ideas/ui/your_ideas_dialogs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zanth::ideas {

namespace {

// The card's face on its ground, read from the theme at each paint.
class StatisticFace : public QWidget {
public:
    // Keeps the choice of ground and not a colour, so the update on themeChanged is enough to show
    // the new theme.
    StatisticFace(KitContext& kit, IdeaEffectStatistic::Ground ground) : m_kit(kit), m_ground(ground) {
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ZanthTheme& theme = m_kit.theme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(path, qcolor(m_ground == IdeaEffectStatistic::Ground::green ? theme.pick(kIdeasStyle.green.background)
                                                                               : theme.pick(kIdeasStyle.storyCard)));
    }

private:
    KitContext& m_kit;
    IdeaEffectStatistic::Ground m_ground;
};

} // namespace

IdeaEffectStatistic::IdeaEffectStatistic(KitContext& kit, QString title, std::optional<QString> value, Ground ground,
                                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)) {
    setObjectName(QStringLiteral("IdeaEffectStatistic"));
    // Made without a parent, since it is handed to the clickable below as its content; the texts
    // and the icon are made as children of the face.
    auto* face = new StatisticFace(kit, ground);
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* heading = themedText(kit, m_title, [](const ZanthTheme& t) {
        return t.text(TextRole::bodyMedium).withColour(qcolor(t.colors().typographyGrey));
    }, face);
    // The heading takes the spare width and may wrap to three lines, while the icon keeps its own
    // width and stays level with the first line.
    heading->setMaxLines(3);
    row->addWidget(heading, 1);
    auto* info = new GlyphIcon(ZanthTheme::iconFamily(), YourIdeasDialogs::kInfoGlyph, 20,
                               qcolor(kit.theme().colors().brandGreen), face);
    followThemeColour(kit, info, [](const ZanthTheme& t) { return qcolor(t.colors().brandGreen); });
    row->addWidget(info, 0, Qt::AlignTop);
    column->addLayout(row);
    m_value = themedText(kit, value.value_or(QString()), [](const ZanthTheme& t) {
        // The figure is what the card is for: larger than its title.
        return t.text(TextRole::headlineSmall).withWeight(500);
    }, face);
    m_value->setVisible(value.has_value());
    column->addWidget(m_value);
    ZanthClickable::Settings tap;
    tap.onTap = std::move(onTap);
    tap.scaleOnPress = true;
    m_clickable = new ZanthClickable(kit, face, tap, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_clickable);
    // Has to come last, as it uses both m_value and m_clickable. It also has the final say on
    // visibility: a missing value and an empty one both end up hidden.
    setValue(value.value_or(QString()));
}

void IdeaEffectStatistic::setValue(const QString& value) {
    m_value->setText(value);
    m_value->setVisible(!value.isEmpty());
    // A title "A" with the value "5" is named "A: 5", and without a value just "A". The same name
    // goes to the clickable and to its ink surface, if it has one, so the two stay in step.
    const QString name = value.isEmpty() ? m_title : m_title + QStringLiteral(": ") + value;
    m_clickable->setAccessibleName(name);
    if (InkSurface* surface = m_clickable->inkSurface())
        surface->setAccessibleName(name);
}

QString IdeaEffectStatistic::value() const { return m_value->text(); }

} // namespace zanth::ideas
