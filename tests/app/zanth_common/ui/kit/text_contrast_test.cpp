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
#include <QPainterPath>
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

// A tile: a pale ground with a dark picture filling its right part, as a services tile's is.
class PictureTile : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgb(0xFBD9C4));
        painter.fillRect(QRect(width() / 3, 0, width() - width() / 3, height()), QColor::fromRgb(0x6B4BC5));
    }
};

// The ground is read under the text's lines, not over the whole view: a title as wide as its tile
// stands on the tile's pale part, whatever the picture beside it.
TEST(TextContrast, TheGroundIsWhatLiesUnderTheLinesNotBesideThem) {
    registerAppFonts();
    KitContext kit(Brightness::light);
    const ZanthTheme& theme = kit.theme();
    const struct {
        const char* name;
        Qt::Alignment alignment;
        bool listed;
    } cases[] = {
        {"left: on the pale part", Qt::AlignLeft, false},
        {"right: on the picture", Qt::AlignRight, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureTile window;
        window.resize(360, 60);
        auto* title = new TextView(QStringLiteral("Опросы"), theme.text(TextRole::bodyLarge).withColour(QColor::fromRgb(0x1C1C1C)), &window);
        title->setAlignment(c.alignment);
        title->setGeometry(0, 10, 360, 40);
        window.show();
        QCoreApplication::processEvents();
        const QList<LowContrast> found = lowContrastTexts(window, window.grab().toImage(), theme);
        ASSERT_EQ(found.size(), c.listed ? 1 : 0) << (found.isEmpty() ? "" : found.first().detail.toStdString());
    }
}

// A tour's dim: black at 30 % over the page but for its hole, the area it tells the check.
class Dim : public QWidget {
public:
    Dim(QRect hole, QWidget* parent) : QWidget(parent), m_hole(hole) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainterPath area;
        area.addRect(rect());
        area.addRect(m_hole);
        area.setFillRule(Qt::OddEvenFill);
        setDimmedArea(*this, area);
        QPainter painter(this);
        painter.setClipPath(area);
        painter.fillRect(rect(), QColor::fromRgba(0x4D000000));
    }

private:
    QRect m_hole;
};

TEST(TextContrast, APageTextUnderADimIsNotJudgedButInItsHoleAndAboveItIs) {
    registerAppFonts();
    KitContext kit(Brightness::light);
    const ZanthTheme& theme = kit.theme();
    QWidget window;
    window.resize(480, 320);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* page = new QWidget(&window);
    page->setGeometry(window.rect());
    // Readable on the white page, under its ratio on the dimmed white.
    const TextStyle grey = theme.text(TextRole::bodyLarge).withColour(QColor::fromRgb(0x585757));
    auto* dimmed = new TextView(QStringLiteral("Под затемнением"), grey, page);
    dimmed->setGeometry(10, 10, 220, 30);
    // The hole shows the page as it is: a pale text there is the page's fault still.
    auto* inHole = new TextView(QStringLiteral("В окне"), theme.text(TextRole::bodyLarge).withColour(QColor::fromRgb(0xC0C0C0)), page);
    inHole->setGeometry(10, 110, 220, 30);
    auto* dim = new Dim(QRect(0, 100, 480, 60), &window);
    dim->setGeometry(window.rect());
    // The tour's own text over the dim, where the reader reads it.
    auto* step = new QWidget(&window);
    step->setGeometry(0, 200, 480, 60);
    auto* own = new TextView(QStringLiteral("Пропустить"), grey, step);
    own->setGeometry(10, 10, 220, 30);
    window.show();
    QCoreApplication::processEvents();
    const QList<LowContrast> found = lowContrastTexts(window, window.grab().toImage(), theme);
    QStringList texts;
    for (const LowContrast& low : found)
        texts << low.text;
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("В окне"), QStringLiteral("Пропустить")}));
}

} // namespace
