#pragma once

#include "zanth_common/models/quiz/quiz_v2.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

#include <vector>

namespace zanth {
class InkSurface;
class TextEditingController;
class ZanthMultiLineTextField;
} // namespace zanth

namespace zanth::quiz {

// One answer option of the current question, as its type asks: a card of a single answer, a row
// with a box of a multiple one, a free text or a date. Every pick goes straight into the models.
class QuizV2Answer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxText = 2000;

    QuizV2Answer(KitContext& kit, QuestionPtr question, AnswerOptionPtr option, QWidget* parent = nullptr);
    ~QuizV2Answer() override;

    InkSurface* surface() const { return m_surface; }
    ZanthMultiLineTextField* textField() const { return m_field; }
    TextEditingController* text() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick();
    void showSelection();

    KitContext& m_kit;
    QuestionPtr m_question;
    AnswerOptionPtr m_option;
    InkSurface* m_surface = nullptr;
    QWidget* m_box = nullptr;
    ZanthMultiLineTextField* m_field = nullptr;
    TextEditingController* m_text = nullptr;
    // The typed text while the option is not picked: it comes back with the pick.
    QString m_stashed;
    QPropertyNotifier m_selection;
};

// A matrix question: one row of segments, red to green when there are five.
class QuizV2MatrixAnswers : public QWidget {
    Q_OBJECT
public:
    QuizV2MatrixAnswers(KitContext& kit, QuestionPtr question, QWidget* parent = nullptr);
    const QList<InkSurface*>& segments() const { return m_segments; }
    // The selected colour of segment i of n.
    static QColor selectedColour(int index, int count);

private:
    void paintSegments();

    KitContext& m_kit;
    QuestionPtr m_question;
    QList<InkSurface*> m_segments;
    std::vector<QPropertyNotifier> m_watch;
};

} // namespace zanth::quiz
