// The window's contrast check: which texts it lists as reading under their ratio, with what, and
// which pairs it names as the design's own.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/text_contrast.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

TEST(TextContrast, ATextUnderItsRatioIsListedWithItsColoursAndAKeptPairSaysSo) {
    registerAppFonts();
    KitContext kit(Brightness::light);
    const ZanthTheme& theme = kit.theme();
    struct Case {
        const char* name;
        QRgb ink;
        QRgb ground;
        double sizePx;
        bool listed;
        const char* kept;
        bool glyph = false;
    };
    const Case cases[] = {
        {"white on the light grey panel", 0xFFFFFFFF, 0xFFF3F4F7, 16, true, ""},
        {"near black on white", 0xFF161616, 0xFFFFFFFF, 16, false, ""},
        {"the main button's white on green", 0xFFFFFFFF, 0xFF42AB44, 16, true, "main button caption"},
        // 3.5:1 is enough for large text, not for small.
        {"grey on white, small", 0xFF888888, 0xFFFFFFFF, 14, true, ""},
        {"grey on white, large", 0xFF888888, 0xFFFFFFFF, 26, false, ""},
        {"the light theme's muted caption", 0xFF7D7E7F, 0xFFFFFFFF, 14, true, "muted caption on the page"},
        // An icon's glyph is a picture: 3:1 is enough at any size.
        {"a grey glyph on white", 0xFF888888, 0xFFFFFFFF, 16, false, "", true},
        {"a pale glyph on white", 0xFFB0B1B2, 0xFFFFFFFF, 16, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(320, 80);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(c.ground));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        TextStyle style = theme.text(TextRole::bodyLarge).withSize(c.sizePx).withWeight(700).withColour(QColor::fromRgba(c.ink));
        if (c.glyph)
            style.family = ZanthTheme::iconFamily();
        const QString shown = c.glyph ? QString(QChar(0xE810)) : QStringLiteral("Внимание!");
        auto* text = new TextView(shown, style, &window);
        text->setGeometry(10, 10, 300, 60);
        window.show();
        QCoreApplication::processEvents();
        const QList<LowContrast> found = lowContrastTexts(window, window.grab().toImage(), theme);
        ASSERT_EQ(found.size(), c.listed ? 1 : 0);
        if (!c.listed)
            continue;
        EXPECT_EQ(found.first().text, shown);
        EXPECT_TRUE(found.first().detail.startsWith(QColor::fromRgba(c.ink).name() + QStringLiteral(" on ") +
                                                    QColor::fromRgba(c.ground).name()))
            << found.first().detail.toStdString();
        EXPECT_EQ(found.first().kept, QString::fromUtf8(c.kept));
    }
}

// A tile's ground running from one pastel to another, as the services' tiles do.
class GradientGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Corner to corner, so that hardly two pixels of the ground share a colour.
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor::fromRgb(0xE8F5E0));
        gradient.setColorAt(1, QColor::fromRgb(0x98C8F8));
        painter.fillRect(rect(), gradient);
    }
};

TEST(TextContrast, OnAGradientTheGroundIsThePagesColoursNotTheInks) {
    registerAppFonts();
    KitContext kit(Brightness::light);
    const ZanthTheme& theme = kit.theme();
    const struct {
        const char* name;
        QRgb ink;
        bool listed;
    } cases[] = {
        {"near black reads", 0xFF1C1C1C, false},
        {"white does not", 0xFFFFFFFF, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GradientGround window;
        window.resize(400, 80);
        auto* text = new TextView(QStringLiteral("Популярные материалы"),
                                  theme.text(TextRole::bodyLarge).withSize(20).withWeight(700).withColour(QColor::fromRgba(c.ink)),
                                  &window);
        text->setGeometry(10, 10, 260, 30);
        window.show();
        QCoreApplication::processEvents();
        const QList<LowContrast> found = lowContrastTexts(window, window.grab().toImage(), theme);
        ASSERT_EQ(found.size(), c.listed ? 1 : 0) << (found.isEmpty() ? "" : found.first().detail.toStdString());
    }
}

TEST(TextContrast, APageTextUnderADialogIsNotJudgedAndTheDialogsOwnTextIs) {
    registerAppFonts();
    KitContext kit(Brightness::light);
    const ZanthTheme& theme = kit.theme();
    QWidget window;
    window.resize(480, 320);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    const TextStyle pale = theme.text(TextRole::bodyLarge).withColour(QColor::fromRgb(0xC0C0C0));
    // Readable on the white page, dimmed by the barrier to under its ratio.
    auto* below = new TextView(QStringLiteral("Страница"), theme.text(TextRole::bodyLarge).withColour(QColor::fromRgb(0x585757)), &window);
    below->setGeometry(10, 10, 200, 30);
    auto* layer = new OverlayLayer(&window);
    window.show();
    auto* dialog = new QWidget;
    dialog->setFixedSize(240, 120);
    dialog->setAutoFillBackground(true);
    dialog->setPalette(palette);
    auto* own = new TextView(QStringLiteral("Диалог"), pale, dialog);
    own->setGeometry(10, 10, 200, 30);
    OverlayRoute::Options options;
    options.barrier = QColor::fromRgba(0x8A000000);
    layer->show(dialog, options);
    QCoreApplication::processEvents();
    ASSERT_TRUE(own->isVisible());
    const QList<LowContrast> found = lowContrastTexts(window, window.grab().toImage(), theme);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().text, QStringLiteral("Диалог"));
}

} // namespace
