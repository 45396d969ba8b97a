#include "game_sprite_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace zanth {

namespace {

// Shapes are drawn on a grid of the sprite's own pixel size and scaled into the rectangle.
struct SpriteCanvas {
    SpriteCanvas(QPainter& painter, const GameSprite& sprite, const QRectF& rect) : p(painter) {
        p.save();
        p.translate(rect.topLeft());
        const double w = sprite.imageWidth > 0 ? sprite.imageWidth : 1;
        const double h = sprite.imageHeight > 0 ? sprite.imageHeight : 1;
        p.scale(rect.width() / w, rect.height() / h);
    }
    ~SpriteCanvas() { p.restore(); }
    QPainter& p;
};

void paintDino(QPainter& p, int frame, const QColor& ink, const QColor& eye) {
    // The body faces right: head, jaw, back, tail, arm; the legs change with the frame.
    QPainterPath body;
    body.addRoundedRect(QRectF(46, 0, 40, 30), 4, 4);  // head
    body.addRect(QRectF(46, 26, 24, 10));              // neck
    body.addRoundedRect(QRectF(20, 30, 50, 36), 8, 8); // body
    QPolygonF tail;
    tail << QPointF(0, 34) << QPointF(24, 40) << QPointF(24, 58) << QPointF(6, 48);
    body.addPolygon(tail);
    body.addRect(QRectF(66, 42, 12, 5)); // arm
    body.setFillRule(Qt::WindingFill);
    p.fillPath(body, ink);
    QRectF leftLeg(28, 64, 10, 28);
    QRectF rightLeg(52, 64, 10, 28);
    switch (frame) {
    case 2:
        leftLeg.setHeight(18);
        break;
    case 3:
        rightLeg.setHeight(18);
        break;
    case 1:
        leftLeg.setHeight(22);
        rightLeg.setHeight(22);
        break;
    default:
        break;
    }
    p.fillRect(leftLeg, ink);
    p.fillRect(rightLeg, ink);
    p.fillRect(QRectF(leftLeg.right() - 2, leftLeg.bottom() - 4, 8, 4), ink);
    p.fillRect(QRectF(rightLeg.right() - 2, rightLeg.bottom() - 4, 8, 4), ink);
    // The eye: a dot, or a cross when dead.
    if (frame == 5) {
        p.setPen(QPen(eye, 3));
        p.drawLine(QPointF(54, 6), QPointF(62, 14));
        p.drawLine(QPointF(62, 6), QPointF(54, 14));
        p.fillRect(QRectF(70, 18, 12, 4), eye); // open mouth
    } else {
        p.fillRect(QRectF(54, 6, 6, 6), eye);
    }
}

void paintCactus(QPainter& p, double w, double h, int stems, const QColor& ink) {
    const double stemWidth = w / (stems * 1.6);
    for (int i = 0; i < stems; ++i) {
        const double cx = w * (i + 0.5) / stems;
        const double top = (i % 2) ? h * 0.18 : 0;
        QPainterPath stem;
        stem.addRoundedRect(QRectF(cx - stemWidth / 2, top, stemWidth, h - top), stemWidth / 2,
                            stemWidth / 2);
        // Arms left and right, raised.
        const double arm = stemWidth * 0.45;
        stem.addRoundedRect(QRectF(cx - stemWidth * 1.1, h * 0.35, arm, h * 0.25), arm / 2, arm / 2);
        stem.addRect(QRectF(cx - stemWidth * 1.1, h * 0.52, stemWidth * 0.7, arm));
        stem.addRoundedRect(QRectF(cx + stemWidth * 0.65, h * 0.25, arm, h * 0.25), arm / 2, arm / 2);
        stem.addRect(QRectF(cx + stemWidth * 0.4, h * 0.42, stemWidth * 0.7, arm));
        stem.setFillRule(Qt::WindingFill);
        p.fillPath(stem, ink);
    }
}

void paintPtera(QPainter& p, bool wingsUp, const QColor& ink) {
    QPainterPath body;
    QPolygonF head;
    head << QPointF(0, 36) << QPointF(18, 26) << QPointF(30, 30) << QPointF(18, 40);
    body.addPolygon(head);
    body.addRoundedRect(QRectF(22, 30, 56, 14), 7, 7);
    QPolygonF tail;
    tail << QPointF(76, 34) << QPointF(92, 30) << QPointF(78, 42);
    body.addPolygon(tail);
    QPolygonF wing;
    if (wingsUp)
        wing << QPointF(34, 32) << QPointF(46, 0) << QPointF(60, 32);
    else
        wing << QPointF(34, 42) << QPointF(48, 80) << QPointF(60, 42);
    body.addPolygon(wing);
    body.setFillRule(Qt::WindingFill);
    p.fillPath(body, ink);
}

void paintCloud(QPainter& p, double w, double h, const QColor& ink) {
    QPainterPath cloud;
    cloud.addEllipse(QRectF(w * 0.1, h * 0.35, w * 0.4, h * 0.6));
    cloud.addEllipse(QRectF(w * 0.3, h * 0.05, w * 0.4, h * 0.8));
    cloud.addEllipse(QRectF(w * 0.5, h * 0.3, w * 0.4, h * 0.65));
    cloud.setFillRule(Qt::WindingFill);
    QColor line = ink;
    line.setAlphaF(0.45);
    p.setPen(QPen(line, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cloud.simplified());
}

void paintGround(QPainter& p, double w, double h, const QColor& ink) {
    p.fillRect(QRectF(0, h * 0.35, w, 2), ink);
    // Pebbles and bumps at fixed places, so the ground seems to move.
    for (int x = 7; x < w; x += 53)
        p.fillRect(QRectF(x, h * 0.35 + 6 + (x % 3) * 2, 3 + (x % 4), 2), ink);
    for (int x = 31; x < w; x += 211)
        p.fillRect(QRectF(x, h * 0.35 - 3, 14, 3), ink);
}

} // namespace

void paintGameSprite(QPainter& painter, const GameSprite& sprite, const QRectF& rect, const QColor& ink) {
    if (rect.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    SpriteCanvas canvas(painter, sprite, rect);
    const QString& path = sprite.imagePath;
    const double w = sprite.imageWidth;
    const double h = sprite.imageHeight;
    const QColor eye = ink.lightness() > 128 ? QColor(Qt::black) : QColor(Qt::white);
    if (path.contains(QLatin1String("/dino/"))) {
        const int frame = path.section(QLatin1Char('_'), -1).section(QLatin1Char('.'), 0, 0).toInt() - 1;
        paintDino(painter, frame, ink, eye);
    } else if (path.contains(QLatin1String("cacti_group"))) {
        paintCactus(painter, w, h, 4, ink);
    } else if (path.contains(QLatin1String("cacti_large_2")) ||
               path.contains(QLatin1String("cacti_small_2"))) {
        paintCactus(painter, w, h, 2, ink);
    } else if (path.contains(QLatin1String("cacti_"))) {
        paintCactus(painter, w, h, 1, ink);
    } else if (path.contains(QLatin1String("/ptera/"))) {
        paintPtera(painter, path.contains(QLatin1String("ptera_1")), ink);
    } else if (path.contains(QLatin1String("cloud"))) {
        paintCloud(painter, w, h, ink);
    } else {
        paintGround(painter, w, h, ink);
    }
}

void paintGameRestart(QPainter& painter, const QRectF& rect, const QColor& ink) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF ring = rect.adjusted(6, 6, -6, -6);
    painter.setPen(QPen(ink, 4, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring, 100 * 16, 290 * 16);
    QPolygonF head;
    const QPointF tip(ring.center().x() - 2, ring.top());
    head << tip + QPointF(-8, -7) << tip + QPointF(4, 0) << tip + QPointF(-8, 7);
    painter.setBrush(ink);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(head);
    painter.restore();
}

void paintGameStop(QPainter& painter, const QRectF& rect, const QColor& ink) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ink, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect.adjusted(2, 2, -2, -2));
    const double side = rect.width() * 0.32;
    painter.setPen(QPen(ink, 2));
    painter.drawRect(QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side));
    painter.restore();
}

} // namespace zanth
