// The primitives: text, decoration, glyph icons.

#include "gallery.h"

#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/gap_layout.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/scale_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <QRawFont>

#include "zanth_common/ui/theme/app_fonts.h"

namespace {

using zanth::KitContext;
using zanth::TextRole;

class DecorationSample : public QWidget {
public:
    DecorationSample(zanth::Decoration decoration, QSize size)
        : m_decoration(std::move(decoration)), m_size(size) {}
    QSize sizeHint() const override { return m_size + QSize(48, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        zanth::decoration::paint(p, QRectF(QPointF(24, 24), QSizeF(m_size)), m_decoration);
    }

private:
    zanth::Decoration m_decoration;
    QSize m_size;
};

// Every code point of the icon font with its number, 10 to a row.
class GlyphSheet : public QWidget {
public:
    explicit GlyphSheet(QColor ink, QColor label) : m_ink(ink), m_label(label) {
        const QRawFont raw(zanth::defaultFontsDir() + "/ZanthIcons.ttf", 24);
        for (char32_t cp = 0xE800; cp < 0xEA00; ++cp)
            if (raw.isValid() && raw.supportsCharacter(cp))
                m_codePoints.push_back(cp);
    }
    QSize sizeHint() const override {
        return QSize(10 * 56, static_cast<int>((m_codePoints.size() + 9) / 10) * 52);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont font("Inter");
        font.setPixelSize(9);
        for (int i = 0; i < m_codePoints.size(); ++i) {
            const QRectF cell((i % 10) * 56, (i / 10) * 52, 56, 52);
            zanth::glyph::paint(p, QRectF(cell.left(), cell.top(), 56, 36), m_codePoints[i], 24, m_ink,
                                zanth::ZanthTheme::iconFamily());
            p.setFont(font);
            p.setPen(m_label);
            p.drawText(QRectF(cell.left(), cell.top() + 36, 56, 14), Qt::AlignCenter,
                       QString::number(static_cast<unsigned>(m_codePoints[i])));
        }
    }

private:
    QColor m_ink, m_label;
    QList<char32_t> m_codePoints;
};

QWidget* galleryText(KitContext& kit, const QString& text, int maxLines,
                     Qt::Alignment alignment = Qt::AlignLeft, double lineHeight = 0, double letterSpacing = 0,
                     bool upper = false) {
    zanth::TextStyle style = kit.theme().text(TextRole::bodyLarge);
    if (lineHeight > 0)
        style.lineHeight = lineHeight;
    style.letterSpacingPx = letterSpacing;
    auto* view = new zanth::TextView(text, style);
    view->setMaxLines(maxLines);
    view->setAlignment(alignment);
    view->setUpperCase(upper);
    return view;
}

// A card-like surface with a caption, for the press samples.
template <typename Surface> Surface* galleryPressable(KitContext& kit, const QString& caption) {
    auto* surface = new Surface;
    auto* layout = new QHBoxLayout(surface);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(new zanth::TextView(caption, kit.theme().text(TextRole::bodyLarge)));
    surface->setFixedSize(220, 56);
    return surface;
}

QWidget* galleryInk(KitContext& kit, std::optional<zanth::InkSurface::Look> look, double splash = 0) {
    auto* ink = galleryPressable<zanth::InkSurface>(kit, "Нажмите");
    zanth::Decoration d;
    d.fill = zanth::qcolor(kit.theme().colors().background);
    d.radii = zanth::CornerRadii::all(12);
    d.border = zanth::Border{zanth::qcolor(kit.theme().colors().outline), 1};
    ink->setDecoration(d);
    ink->setOnTap([] {});
    ink->setForcedLook(look);
    if (splash > 0)
        ink->setForcedSplash(QPointF(40, 28), splash);
    return ink;
}

// A scale surface painting a green card behind its caption.
class GalleryScaleCard : public zanth::ScaleSurface {
public:
    QColor fill;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        zanth::Decoration d;
        d.fill = fill;
        d.radii = zanth::CornerRadii::all(12);
        zanth::decoration::paint(p, QRectF(rect()), d);
    }
};

QWidget* galleryScale(KitContext& kit, double scale) {
    auto* card = galleryPressable<GalleryScaleCard>(kit, "Сожмётся");
    card->fill = zanth::qcolor(kit.theme().colors().background);
    card->setOnTap([] {});
    card->setForcedScale(scale);
    return card;
}

const QString galleryLongText = QStringLiteral(
    "Сотрудники получают доступ к порталу, мессенджеру и сервисам компании из одного окна; текст "
    "переносится по словам и обрезается многоточием на последней строке.");

const gallery::Registration primitivesGallery("primitives", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"text_primitive",
         {
             {"one line", [](KitContext& kit) { return galleryText(kit, "Привет, мир", 0); }},
             {"3 lines, ellipsis, 280 wide",
              [](KitContext& kit) { return galleryText(kit, galleryLongText, 3); }, 280},
             {"centred, line height 2.0",
              [](KitContext& kit) { return galleryText(kit, galleryLongText, 0, Qt::AlignHCenter, 2.0); },
              280},
             {"right aligned", [](KitContext& kit) { return galleryText(kit, "Справа", 1, Qt::AlignRight); },
              280},
             {"upper case, letter spacing 2.2",
              [](KitContext& kit) {
                  zanth::TextStyle style = kit.theme().text(TextRole::titleLarge).withLetterSpacing(2.2);
                  style.colour = zanth::qcolor(kit.theme().colors().typographyGrey);
                  auto* view = new zanth::TextView("раздел настроек", style);
                  view->setUpperCase(true);
                  view->setMaxLines(1);
                  return static_cast<QWidget*>(view);
              }},
             {"10,000 unbroken characters, 2 lines",
              [](KitContext& kit) { return galleryText(kit, QString(10000, QLatin1Char('W')), 2); }, 280},
             {"joined emoji, 1 line",
              [](KitContext& kit) {
                  QString family =
                      QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
                  return galleryText(kit, QString("Семья ") + family.repeated(12), 1);
              },
              200},
             {"headline small",
              [](KitContext& kit) {
                  return static_cast<QWidget*>(
                      new zanth::TextView("Заголовок", kit.theme().text(TextRole::headlineSmall)));
              }},
         }});

    auto decorated = [](auto build, QSize size = QSize(160, 80)) {
        return [build, size](KitContext& kit) -> QWidget* { return new DecorationSample(build(kit), size); };
    };
    elements.push_back(
        {"decoration_painter",
         {
             {"fill, radius 12", decorated([](KitContext& kit) {
                  zanth::Decoration d;
                  d.fill = zanth::qcolor(kit.theme().colors().background);
                  d.radii = zanth::CornerRadii::all(12);
                  return d;
              })},
             {"gradient, per-corner radii", decorated([](KitContext&) {
                  zanth::Decoration d;
                  d.gradient = zanth::Gradient::horizontal(QColor(0xFF219653), QColor(0xFF7DC15D));
                  d.radii = {24, 4, 24, 0};
                  return d;
              })},
             {"hairline and 1 px border", decorated([](KitContext& kit) {
                  zanth::Decoration d;
                  d.fill = zanth::qcolor(kit.theme().colors().background);
                  d.radii = zanth::CornerRadii::all(20);
                  d.border = zanth::Border{zanth::qcolor(kit.theme().colors().outline), 1};
                  return d;
              })},
             {"two shadows", decorated([](KitContext& kit) {
                  zanth::Decoration d;
                  d.fill = zanth::qcolor(kit.theme().colors().background);
                  d.radii = zanth::CornerRadii::all(16);
                  d.shadows = {kit.theme().appBarShadow(),
                               zanth::BoxShadow{QColor(0x42, 0xAB, 0x44, 90), QPointF(-4, -2), 8, 2}};
                  return d;
              })},
             {"circle with a border",
              decorated(
                  [](KitContext& kit) {
                      zanth::Decoration d;
                      d.fill = zanth::qcolor(kit.theme().colors().brandGreen);
                      d.circle = true;
                      d.border = zanth::Border{zanth::qcolor(kit.theme().colors().white), 2};
                      return d;
                  },
                  QSize(60, 60))},
         }});

    elements.push_back(
        {"glyph_icon",
         {
             {"close 59397 at 24",
              [](KitContext& kit) {
                  return static_cast<QWidget*>(new zanth::GlyphIcon(
                      zanth::ZanthTheme::iconFamily(), 59397, 24, zanth::qcolor(kit.theme().colors().icon)));
              }},
             {"info 59754 at 48, green",
              [](KitContext& kit) {
                  return static_cast<QWidget*>(
                      new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59754, 48,
                                           zanth::qcolor(kit.theme().colors().brandGreen)));
              }},
             {"chevron 59412 turned half",
              [](KitContext& kit) {
                  auto* icon = new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59412, 32,
                                                    zanth::qcolor(kit.theme().colors().icon));
                  icon->setTurns(0.5);
                  return static_cast<QWidget*>(icon);
              }},
             {"every code point",
              [](KitContext& kit) {
                  return static_cast<QWidget*>(new GlyphSheet(zanth::qcolor(kit.theme().colors().icon),
                                                              zanth::qcolor(kit.theme().colors().hintText)));
              }},
         }});
    elements.push_back(
        {"press_surfaces",
         {
             {"ink: idle", [](KitContext& kit) { return galleryInk(kit, std::nullopt); }},
             {"ink: hovered",
              [](KitContext& kit) { return galleryInk(kit, zanth::InkSurface::Look::hovered); }},
             {"ink: pressed, splash half grown",
              [](KitContext& kit) { return galleryInk(kit, zanth::InkSurface::Look::pressed, 0.5); }},
             {"scale: idle", [](KitContext& kit) { return galleryScale(kit, 1.0); }},
             {"scale: pressed (0.95)", [](KitContext& kit) { return galleryScale(kit, 0.95); }},
         }});

    auto boxes = [](int count, bool flow) {
        return [count, flow](KitContext& kit) -> QWidget* {
            auto* host = new QWidget;
            QLayout* layout =
                flow ? static_cast<QLayout*>(new zanth::FlowLayout(host, 8, 8))
                     : static_cast<QLayout*>(new zanth::GapLayout(QBoxLayout::LeftToRight, 12, false, host));
            for (int i = 0; i < count; ++i) {
                auto* box = new zanth::TextView(QString("Элемент %1").arg(i + 1),
                                                kit.theme().text(TextRole::bodyMedium));
                box->setAutoFillBackground(true);
                QPalette palette = box->palette();
                palette.setColor(QPalette::Window, zanth::qcolor(kit.theme().colors().outline));
                box->setPalette(palette);
                box->setFixedSize(box->sizeHint() + QSize(8, 4));
                if (auto* gap = dynamic_cast<zanth::GapLayout*>(layout))
                    gap->addChild(box);
                else
                    layout->addWidget(box);
            }
            return host;
        };
    };
    elements.push_back({"layouts",
                        {
                            {"flow, 7 items in 260", boxes(7, true), 260},
                            {"gap 12, 3 items", boxes(3, false)},
                        }});
    return elements;
});

} // namespace
