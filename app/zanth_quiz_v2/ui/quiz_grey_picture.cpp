/*
 * Shows a picture widget either as it is or in grey. When grey, the widget stays hidden and each
 * paint renders it into an image, turns that grey and draws the result.
 */
#include "quiz_grey_picture.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::quiz {

QImage quizGreyscale(const QImage& image) {
    // Unpremultiplied pixels, so the weights apply to the true colours of half-transparent ones.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Pure red gives 0.2126 * 255 = 54.2, so 54 in all three channels.
            const int l = int(std::lround(0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)));
            line[x] = qRgba(l, l, l, qAlpha(p));
        }
    }
    return out;
}

QuizGreyPicture::QuizGreyPicture(QWidget* picture, bool grey, QSize size, QWidget* parent)
    : QWidget(parent), m_picture(picture), m_grey(grey) {
    setFixedSize(size);
    picture->setParent(this);
    picture->setGeometry(0, 0, size.width(), size.height());
    // Greyed, the picture only lends its pixels: this box draws them.
    picture->setVisible(!grey);
}

void QuizGreyPicture::paintEvent(QPaintEvent*) {
    if (!m_grey)
        return;
    // Sized in device pixels: a 40 by 40 box at ratio 2 renders 80 by 80 and stays sharp.
    QImage colour(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    colour.setDevicePixelRatio(devicePixelRatioF());
    colour.fill(Qt::transparent);
    m_picture->render(&colour, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage grey = quizGreyscale(colour.convertToFormat(QImage::Format_ARGB32));
    grey.setDevicePixelRatio(devicePixelRatioF());
    QPainter p(this);
    p.drawImage(QPoint(0, 0), grey);
}

} // namespace zanth::quiz
