// What lies over a page: the backdrop blur and the overlay host's dialogs, sheets and snack bars.

#include "gallery.h"

#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using zanth::KitContext;

// A page of a few rows of text and coloured cards, to see what the blur and the barrier do to it.
class GalleryPage : public QWidget {
public:
    explicit GalleryPage(KitContext& kit) : m_kit(kit) {}

protected:
    // Everything is painted by hand in one pass, background first, then the cards, then the text,
    // so whatever lies over the page has both sharp edges and fine detail beneath it.
    void paintEvent(QPaintEvent*) override {
        const auto& colors = m_kit.theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), zanth::qcolor(colors.scaffoldBackground));
        const QColor cards[] = {QColor(0x42, 0xAB, 0x44), QColor(0x57, 0x6A, 0xCF), QColor(0xFF, 0x88, 0x1B)};
        // The cards start at x 16, 166 and 316 and are 136 wide, which leaves gaps of 14. The last
        // one ends at 452, inside the 480 width that both samples use.
        for (int i = 0; i < 3; ++i) {
            zanth::Decoration card;
            card.fill = cards[i];
            card.radii = zanth::CornerRadii::all(12);
            zanth::decoration::paint(p, QRectF(16 + i * 150, 16, 136, 80), card);
        }
        p.setPen(zanth::qcolor(colors.bodyText));
        QFont font(QStringLiteral("Inter"));
        // The size is in pixels and not in points, so the text doesn't grow or shrink with the
        // screen's DPI.
        font.setPixelSize(14);
        p.setFont(font);
        // The y given to drawText is the baseline: 130 for the first line and 284 for the eighth.
        // All eight fit the 320 high host sample, while in the 200 high blur sample the fifth, at
        // 218, is already outside.
        for (int line = 0; line < 8; ++line)
            p.drawText(QPointF(16, 130 + line * 22),
                       QStringLiteral("Строка страницы под слоем номер %1").arg(line + 1));
    }

private:
    // Held by reference and read at each paint, so the kit has to live as long as the page can be
    // painted.
    KitContext& m_kit;
};

// Builds the panel that the overlay samples show: a title and a line of text on an opaque
// background. The width is fixed and the height comes from the layout; with margins of 24, a width
// of 300 leaves 252 for the text.
QWidget* dialogContent(KitContext& kit, const QString& title, int width) {
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_StyledBackground);
    // A plain child widget doesn't fill its own background. With this on, Qt paints it with the
    // palette's Window colour, which is set just below; without it the page would show through.
    box->setAutoFillBackground(true);
    // palette() gives read-only access, so a copy is changed and set back.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, zanth::qcolor(kit.theme().colors().background));
    box->setPalette(palette);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new zanth::TextView(title, kit.theme().text(zanth::TextRole::headlineSmall)));
    auto* text = new zanth::TextView(QStringLiteral("Содержимое слоя: диалог, лист или уведомление."),
                                     kit.theme().text(zanth::TextRole::bodyLarge));
    layout->addWidget(text);
    box->setFixedWidth(width);
    return box;
}

// A window-sized sample: the page, the host over it and one layer shown the way `show` says.
class HostSample : public QWidget {
public:
    // `show` is called once, straight away, with the finished host. The constructor returns only
    // after the wait below, so each host sample takes at least 400 ms to build, and the five of
    // them about two seconds.
    HostSample(KitContext& kit, std::function<void(zanth::ZanthOverlayHost&, KitContext&)> show) {
        // The size has to be set first, because the page takes its geometry from rect() a few
        // lines below.
        resize(480, 320);
        auto* page = new GalleryPage(kit);
        page->setParent(this);
        page->setGeometry(rect());
        // Created after the page, so it is stacked above it: among sibling widgets the later one
        // lies on top.
        m_host = new zanth::ZanthOverlayHost(kit, this);
        show(*m_host, kit);
        // A sheet slides in: the panel is drawn once it is in place.
        QEventLoop loop;
        // Armed before exec(), which blocks until quit() is called. While it runs, the nested loop
        // delivers timers and other events, and that is what lets the slide advance.
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Matches the resize in the constructor. The page's geometry is set once and isn't updated on
    // a resize, so the two sizes have to be changed together.
    QSize sizeHint() const override { return QSize(480, 320); }

private:
    zanth::ZanthOverlayHost* m_host = nullptr;
};

// Wraps a `show` function into a sample with a kit of its own. Only the brightness is taken over
// from the panel's kit; `optimized` is then set on the new kit, so it doesn't reach the other
// samples.
gallery::Sample hostSample(const QString& state,
                           std::function<void(zanth::ZanthOverlayHost&, KitContext&)> show,
                           bool optimized = false) {
    return {state, [show, optimized](KitContext& panelKit) -> QWidget* {
                // The flag is read when the blur starts, at the panel's paint: each sample keeps its own.
                auto* kit = new KitContext(panelKit.theme().isDark() ? zanth::Brightness::dark
                                                                     : zanth::Brightness::light);
                // Set before the sample is built, because the HostSample constructor already shows
                // the layer and runs the event loop.
                kit->setOptimizedGraphics(optimized);
                auto* sample = new HostSample(*kit, show);
                // The sample needs the kit in its constructor, so the kit is made first and can be
                // given its parent only now. From here on it is deleted together with the sample.
                kit->setParent(sample);
                return sample;
            }};
}

// The page with a blur of the given sigma over its middle.
class BlurSample : public QWidget {
public:
    BlurSample(KitContext& kit, double sigma, bool off) {
        resize(480, 200);
        auto* page = new GalleryPage(kit);
        page->setParent(this);
        page->setGeometry(rect());
        auto* blur = new zanth::BackdropBlur(sigma, this);
        // Leaves 60 free at the left and right and 10 at the top and bottom of the 480 by 200
        // sample. The edges at x 60 and 420 cut through the first and third cards, so each has a
        // part under the blur and a part outside it.
        blur->setGeometry(60, 10, 360, 180);
        blur->setCornerRadius(16);
        blur->setTint(QColor(255, 255, 255, 40));
        // Takes a function and not a bool. `off` is captured by value, since the parameter is gone
        // once the constructor returns.
        blur->setEffectsOff([off] { return off; });
    }
    QSize sizeHint() const override { return QSize(480, 200); }
};

const gallery::Registration layersGallery("layers", [] {
    QList<gallery::Element> elements;
    // The last state uses sigma 10 like the second, so the two differ only in the switched-off
    // effect.
    elements.push_back(
        {"backdrop_blur",
         {
             {"sigma 5", [](KitContext& kit) -> QWidget* { return new BlurSample(kit, 5, false); }},
             {"sigma 10", [](KitContext& kit) -> QWidget* { return new BlurSample(kit, 10, false); }},
             {"sigma 15", [](KitContext& kit) -> QWidget* { return new BlurSample(kit, 15, false); }},
             {"optimized mode: none",
              [](KitContext& kit) -> QWidget* { return new BlurSample(kit, 10, true); }},
         }});
    elements.push_back(
        {"overlay_host",
         {
             hostSample("dialog on the barrier, blur 10",
                        [](zanth::ZanthOverlayHost& host, KitContext& kit) {
                            host.show(dialogContent(kit, QStringLiteral("Диалог"), 300),
                                      host.dialogOptions());
                        }),
             hostSample(
                 "dialog, optimized mode: no blur",
                 [](zanth::ZanthOverlayHost& host, KitContext& kit) {
                     host.show(dialogContent(kit, QStringLiteral("Диалог"), 300), host.dialogOptions());
                 },
                 true),
             hostSample("sheet from the bottom",
                        [](zanth::ZanthOverlayHost& host, KitContext& kit) {
                            // The content is 480 wide, the full width of the sample, so the sheet
                            // reaches from edge to edge.
                            host.show(dialogContent(kit, QStringLiteral("Лист"), 480), host.sheetOptions());
                        }),
             hostSample("snack bar without a barrier",
                        [](zanth::ZanthOverlayHost& host, KitContext& kit) {
                            // These options are written out by hand, where the dialogs and the
                            // sheet take theirs from the host. The content is 320 wide, so centred
                            // in 480 it has 80 free on each side.
                            zanth::OverlayRoute::Options snack;
                            snack.kind = zanth::OverlayRoute::Kind::free;
                            snack.modal = false;
                            snack.placement = Qt::AlignBottom | Qt::AlignHCenter;
                            snack.margin = 16;
                            host.show(dialogContent(kit, QStringLiteral("Сохранено"), 320), snack);
                        }),
             hostSample("two dialogs",
                        [](zanth::ZanthOverlayHost& host, KitContext& kit) {
                            // The wider dialog is shown first. The second is 120 narrower, so with
                            // both centred a strip of 60 of the first remains visible on each
                            // side.
                            host.show(dialogContent(kit, QStringLiteral("Первый"), 360),
                                      host.dialogOptions());
                            host.show(dialogContent(kit, QStringLiteral("Второй"), 240),
                                      host.dialogOptions());
                        }),
         }});
    return elements;
});

} // namespace
