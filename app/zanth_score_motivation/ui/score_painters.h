#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace zanth::score {

// A four-pointed sparkle filling the box, its tips at the middle of each side.
QPainterPath starPath(const QRectF& box);
// The home card's three stars on a canvas of that size.
QList<QPainterPath> starDecoration(double width, double height);
// The letter Б of the points sign, white on a square of that side.
QPainterPath pointLetterPath(double side);
// The band of the transaction sheet: the rectangle with a rounded notch cut into its bottom edge.
QPainterPath stackingCardClip(double width, double height);

// The kit's picture at that asset path ("packages/..."), read once.
const QImage& scoreAsset(const QString& path);
// Draws the picture into the box, cropped to fill it and centred.
void drawCovering(QPainter& painter, const QImage& picture, const QRectF& box);

// One of the kit's pictures at a fixed size, cropped to fill it.
class ScoreAssetPicture : public QWidget {
public:
    ScoreAssetPicture(const QString& path, QSize size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
};

} // namespace zanth::score
