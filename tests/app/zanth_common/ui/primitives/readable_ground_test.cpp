// Texts laid over a picture or a frosted ground read at their ratio on what lies under them: the
// ground is veiled as far as they need, and a ground they read on already is left as it is.

#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/picture_box.h"
#include "zanth_common/ui/primitives/readable_ground.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

const QColor kBlack = QColor::fromRgb(0xFF000000);
const QColor kWhite = QColor::fromRgb(0xFFFFFFFF);

class Fill : public QWidget {
public:
    Fill(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

QImage flat(QColor colour) {
    QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The colour the reader sees of an ink (maybe translucent) on an opaque ground.
QRgb inkOn(QColor ink, QRgb ground) {
    const double a = ink.alphaF();
    const auto mix = [a](int t, int b) { return int(std::lround(t * a + b * (1 - a))); };
    return qRgb(mix(ink.red(), qRed(ground)), mix(ink.green(), qGreen(ground)), mix(ink.blue(), qBlue(ground)));
}

TextStyle styleIn(QColor colour) {
    TextStyle style;
    style.sizePx = 14;
    style.colour = colour;
    return style;
}

struct Over {
    const char* name;
    QColor picture;
    QColor ink;
    bool veiled; // whether the picture must take a veil for the text to read
};

class PictureUnderText : public testing::TestWithParam<Over> {};

// The box alone is grabbed: what it paints under the text is the ground the reader gets.
TEST_P(PictureUnderText, TheTextReadsAtItsRatioAndAGroundItReadsOnStaysAsItWas) {
    const Over& over = GetParam();
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(320, 160);
    auto* box = new PictureBox(&window);
    box->setGeometry(window.rect());
    box->setFit(BoxFit::cover);
    box->setImage(flat(over.picture));
    auto* title = new TextView(QStringLiteral("Корпоративный турслёт"), styleIn(over.ink), &window);
    title->setGeometry(24, 100, 272, 40);
    box->setTextsOver([title]() -> QList<const TextView*> { return {title}; }, kBlack, kWhite);
    window.show();

    const QRgb ground = box->grab().toImage().pixel(30, 110) | 0xFF000000u;
    EXPECT_GE(groundContrast(inkOn(over.ink, ground), ground), 4.5)
        << over.name << ": " << QColor(ground).name().toStdString();
    if (over.veiled)
        EXPECT_GT(box->shade().opacity, 0) << over.name;
    else
        EXPECT_EQ(ground, over.picture.rgb() | 0xFF000000u) << over.name << ": no veil where it reads already";
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, PictureUnderText,
    testing::Values(Over{"white on a white photo", kWhite, kWhite, true},
                    Over{"white on a pale grey-blue photo", QColor::fromRgb(0xFFB8D0E6), kWhite, true},
                    Over{"white at 70 % on a pale photo", QColor::fromRgb(0xFFE0E0E0), QColor::fromRgba(0xB2FFFFFF), true},
                    Over{"white on a dark photo", QColor::fromRgb(0xFF202830), kWhite, false},
                    Over{"black on a mid green photo", QColor::fromRgb(0xFF2F7D32), kBlack, true},
                    Over{"black on a pale photo", QColor::fromRgb(0xFFF0F0E0), kBlack, false}),
    [](const testing::TestParamInfo<Over>& info) { return "case" + std::to_string(info.index); });

// Only the picture under the text counts: a bright sky above a dark title strip asks for nothing.
TEST(PictureUnderText, OnlyWhatLiesUnderTheTextIsJudged) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(320, 160);
    auto* box = new PictureBox(&window);
    box->setGeometry(window.rect());
    box->setFit(BoxFit::fill);
    QImage sky(64, 32, QImage::Format_ARGB32_Premultiplied);
    sky.fill(kWhite);
    {
        QPainter painter(&sky);
        painter.fillRect(0, 16, 64, 16, QColor::fromRgb(0xFF1C2A1C));
    }
    box->setImage(sky);
    auto* title = new TextView(QStringLiteral("Забег"), styleIn(kWhite), &window);
    title->setGeometry(24, 110, 200, 30);
    box->setTextsOver([title]() -> QList<const TextView*> { return {title}; }, kBlack, kWhite);
    window.show();
    box->grab();
    EXPECT_EQ(box->shade().opacity, 0);

    // Moved onto the sky, the same title asks for a veil.
    title->move(24, 10);
    const QRgb ground = box->grab().toImage().pixel(30, 20) | 0xFF000000u;
    EXPECT_GT(box->shade().opacity, 0);
    EXPECT_GE(groundContrast(qRgb(255, 255, 255), ground), 4.5) << QColor(ground).name().toStdString();
}

// The frosted label over a pale picture: white text on white at 30 % over the blur would read
// about 1.1:1; the label takes a dark veil over its tint. Over a dark picture it keeps its look.
TEST(FrostedLabel, ItsTextReadsOverAPalePictureAndADarkOneKeepsItsTint) {
    for (const QColor page : {QColor::fromRgb(0xFFD7E0D7), QColor::fromRgb(0xFF202020)}) {
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(200, 100);
        auto* below = new Fill(page, &window);
        below->setGeometry(window.rect());
        auto* blur = new BackdropBlur(5, &window);
        blur->setGeometry(20, 20, 120, 32);
        blur->setTint(QColor::fromRgba(0x4DFFFFFF));
        auto* text = new TextView(QStringLiteral("Обложка"), styleIn(kWhite), &window);
        text->setGeometry(28, 24, 104, 24);
        blur->setTextsOver([text]() -> QList<const TextView*> { return {text}; }, kBlack, kWhite);
        window.show();

        // The label alone, without the text over it: its ground as the reader gets it.
        const QRgb ground = blur->grab().toImage().pixel(60, 16) | 0xFF000000u;
        const QRgb tinted = inkOn(QColor::fromRgba(0x4DFFFFFF), page.rgb());
        if (page.lightness() > 128) {
            EXPECT_GE(groundContrast(qRgb(255, 255, 255), ground), 4.5) << QColor(ground).name().toStdString();
        } else {
            EXPECT_LE(std::abs(qRed(ground) - qRed(tinted)), 2) << "the dark picture's label keeps its tint";
            EXPECT_GE(groundContrast(qRgb(255, 255, 255), ground), 4.5);
        }
    }
}

} // namespace
