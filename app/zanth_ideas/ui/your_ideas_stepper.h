#pragma once

#include <QWidget>

namespace zanth {
class KitContext;
}

namespace zanth::ideas {

// The wizard's step circles: the done ones green with a check, the current one a green ring
// with its number, the ones to come grey with theirs. Keeps nothing but the two numbers.
class YourIdeasStepper : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kDoneGlyph = 0xE85B;
    static constexpr int kDiameter = 32;
    static constexpr int kGap = 12;

    YourIdeasStepper(KitContext& kit, int count, int current, QWidget* parent = nullptr);
    void set(int count, int current);
    int count() const { return m_count; }
    int current() const { return m_current; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    int m_count;
    int m_current;
};

} // namespace zanth::ideas
