#pragma once

#include <QImage>
#include <QWidget>

namespace zanth::quiz {

// The picture's luminance by the BT.709 weights, each pixel's alpha kept.
QImage quizGreyscale(const QImage& image);

// Holds a picture element and, when greyed, draws it in grey instead of in colour.
class QuizGreyPicture : public QWidget {
    Q_OBJECT
public:
    QuizGreyPicture(QWidget* picture, bool grey, QSize size, QWidget* parent = nullptr);
    bool isGrey() const { return m_grey; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_picture;
    bool m_grey;
};

} // namespace zanth::quiz
