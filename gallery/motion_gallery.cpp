// Spacing and motion: the gap flex, the fade and growth wrappers, the turning chevron and the
// frosted glass.

#include "gallery.h"

#include "zanth_common/ui/kit/animated_fade.h"
#include "zanth_common/ui/kit/gap.h"
#include "zanth_common/ui/kit/scale_animation_wrapper.h"
#include "zanth_common/ui/kit/zanth_blur.h"
#include "zanth_common/ui/kit/zanth_rotated_icon.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

using zanth::KitContext;

// A plain card to wrap: a filled box with a caption.
class MotionCard : public QWidget {
public:
    // Keeps a reference to the kit, so the kit must outlive the card. The theme is read from it at
    // each paint and not stored, so a repaint picks up the current colours and text style.
    MotionCard(KitContext& kit, const QString& text) : m_kit(kit), m_text(text) { setFixedSize(200, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), zanth::qcolor(m_kit.theme().colors().background));
        zanth::TextBox box;
        box.setText(m_text);
        box.setStyle(m_kit.theme().text(zanth::TextRole::bodyLarge));
        // The inset of 12 on each side leaves the text 176 by 24 inside the 200 by 48 card.
        box.paint(p, QRectF(rect()).adjusted(12, 12, -12, -12));
    }

private:
    KitContext& m_kit;
    QString m_text;
};

// The callers pass plain literals with Cyrillic text. Qt converts them to QString as UTF-8, so the
// source has to stay in that encoding. The card has no parent until a wrapper takes it.
QWidget* motionCard(KitContext& kit, const QString& text) {
    return new MotionCard(kit, text);
}

// Stripes in the brand colours under the glass.
class MotionStripes : public QWidget {
public:
    // The size fits the painting exactly: twelve stripes of 20 make 240, and each is 80 high.
    // Changing it means changing the loop in paintEvent too.
    MotionStripes() { setFixedSize(240, 80); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The leading FF is the alpha byte, which this QColor constructor ignores, so the stripes
        // are opaque either way.
        const QList<QColor> colours = {QColor(0xFF42AB44), QColor(0xFFFF881B), QColor(0xFF219653), Qt::white};
        // The index wraps round the four colours, so the pattern repeats three times. Stripe 5,
        // for example, starts at x = 100 and takes colour 1.
        for (int i = 0; i < 12; ++i)
            p.fillRect(i * 20, 0, 20, 80, colours[i % colours.size()]);
        QFont font(QStringLiteral("Inter"));
        // The size is in pixels, not points, so the text keeps its proportion to the fixed 240 by
        // 80 area whatever the screen's resolution setting.
        font.setPixelSize(22);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Под стеклом"));
    }
};

// Lays three boxes of 56 by 28 along the given axis. With the main axis at its minimum, a row
// comes to 3 × 56 + 2 × 12 = 192, or 204 when the gap also follows the last box. A column comes to
// 3 × 28 + 2 × 12 = 108.
QWidget* gapOf(KitContext& kit, Qt::Orientation axis, bool afterLast) {
    zanth::Gap::Settings s;
    s.axis = axis;
    s.gap = 12;
    s.gapAfterLast = afterLast;
    // The minimum size is what lets the trailing gap be seen: if the widget filled the space on
    // offer, an extra 12 at the end would be lost in the empty part.
    s.mainAxisSize = zanth::Gap::MainAxisSize::min;
    s.crossAxisAlignment = zanth::Gap::CrossAxisAlignment::start;
    QList<QWidget*> children;
    for (const char* word : {"один", "два", "три"}) {
        auto* box =
            new zanth::TextView(QString::fromUtf8(word), kit.theme().text(zanth::TextRole::bodyLarge));
        // A child widget does not fill itself with its palette's Window colour unless this is on.
        // Without it the edges of the boxes, and so the gaps between them, would be hard to make
        // out.
        box->setAutoFillBackground(true);
        // The palette is copied, changed and set back, because changing the copy alone has no
        // effect on the widget.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, zanth::qcolor(kit.theme().colors().outline));
        box->setPalette(palette);
        box->setFixedSize(56, 28);
        children << box;
    }
    auto* gap = new zanth::Gap(s, children);
    // Show the trailing gap against the panel.
    gap->setAutoFillBackground(true);
    QPalette palette = gap->palette();
    // The boxes keep their outline colour although palettes pass from parent to child, because a
    // role set on the child itself wins over the inherited one.
    palette.setColor(QPalette::Window, zanth::qcolor(kit.theme().colors().background));
    gap->setPalette(palette);
    return gap;
}

// The lambda lists captions and factories; the widgets are built when a factory is called with a
// kit. The animated samples are each put at a fixed point with jumpTo, so they show one known
// state.
const gallery::Registration motionGallery("motion", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"gap",
         {
             {"row, gap 12", [](KitContext& kit) { return gapOf(kit, Qt::Horizontal, false); }},
             {"row, gap 12 after the last too",
              [](KitContext& kit) { return gapOf(kit, Qt::Horizontal, true); }},
             {"column, gap 12", [](KitContext& kit) { return gapOf(kit, Qt::Vertical, false); }},
         }});
    elements.push_back({"animated_fade",
                        {
                            {"start (opacity 0.5)",
                             [](KitContext& kit) -> QWidget* {
                                 // The last argument is the opacity the fade starts from. At 0.5
                                 // the card can already be seen at the very start, where a
                                 // starting value of 0 would leave the sample blank.
                                 auto* fade =
                                     new zanth::AnimatedFade(kit, motionCard(kit, "Появляется"), 500, 0.5);
                                 // jumpTo takes progress from 0 to 1 and not an opacity: 0 here
                                 // means the start of the fade, which is opacity 0.5.
                                 fade->jumpTo(0);
                                 return fade;
                             }},
                            {"halfway",
                             [](KitContext& kit) -> QWidget* {
                                 // This fade starts from 0, so the midpoint lies between invisible
                                 // and fully shown.
                                 auto* fade =
                                     new zanth::AnimatedFade(kit, motionCard(kit, "Появляется"), 500, 0);
                                 fade->jumpTo(0.5);
                                 return fade;
                             }},
                            {"end",
                             [](KitContext& kit) -> QWidget* {
                                 // Duration and starting opacity stay at their defaults, since
                                 // neither matters once the fade has reached its end.
                                 auto* fade = new zanth::AnimatedFade(kit, motionCard(kit, "Появилось"));
                                 fade->jumpTo(1);
                                 return fade;
                             }},
                        }});
    elements.push_back({"scale_animation_wrapper",
                        {
                            {"start (0.96)",
                             [](KitContext& kit) -> QWidget* {
                                 // At progress 0 the scale is 0.96, so the 200 by 48 card is drawn
                                 // at about 192 by 46. The difference is small, which is why the
                                 // start and the end are separate samples to compare.
                                 auto* grow =
                                     new zanth::ScaleAnimationWrapper(kit, motionCard(kit, "Вырастает"));
                                 grow->jumpTo(0);
                                 return grow;
                             }},
                            {"end (1.0)",
                             [](KitContext& kit) -> QWidget* {
                                 auto* grow =
                                     new zanth::ScaleAnimationWrapper(kit, motionCard(kit, "Выросло"));
                                 grow->jumpTo(1);
                                 return grow;
                             }},
                        }});
    elements.push_back({"zanth_rotated_icon",
                        {
                            {"closed, a quarter, open (half a turn)",
                             [](KitContext& kit) -> QWidget* {
                                 // The layout is built on the row and makes the icons its
                                 // children, so whoever takes the returned row gets the rest along
                                 // with it.
                                 auto* row = new QWidget;
                                 auto* layout = new QHBoxLayout(row);
                                 layout->setContentsMargins(0, 0, 0, 0);
                                 layout->setSpacing(16);
                                 // Angles are given in full turns: 0.25 is 90 degrees and 0.5 is
                                 // 180. The quarter is a position in the middle of the movement,
                                 // between closed and open.
                                 for (double turns : {0.0, 0.25, 0.5}) {
                                     auto* icon = new zanth::ZanthRotatedIcon(
                                         59412, 24, zanth::qcolor(kit.theme().colors().icon));
                                     // The angle is set on the inner icon directly, which lets the
                                     // sample hold a position between the two end states.
                                     icon->icon()->setTurns(turns);
                                     layout->addWidget(icon);
                                 }
                                 layout->addStretch();
                                 return row;
                             }},
                        }});
    elements.push_back({"zanth_blur",
                        {
                            {"white overlay, corners 12",
                             [](KitContext& kit) -> QWidget* {
                                 // The glass gets a MotionStripes of its own in each sample,
                                 // because a widget can have just one parent. The last argument is
                                 // the corner radius; the dark sample leaves it out and gets
                                 // square corners.
                                 return new zanth::ZanthBlur(kit, new MotionStripes, QColor(Qt::white), 12.0);
                             }},
                            {"dark overlay, square corners",
                             [](KitContext& kit) -> QWidget* {
                                 return new zanth::ZanthBlur(kit, new MotionStripes, QColor(Qt::black));
                             }},
                        }});
    return elements;
});

} // namespace
