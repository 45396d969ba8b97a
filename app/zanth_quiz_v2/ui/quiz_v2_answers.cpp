/*
 * Builds the widgets for answer options and keeps them in step with the question model. A tap, a
 * focus on the text field or a picked date ends in selectAnswer() on the question; the widgets
 * don't mark themselves as picked. The change comes back through notifiers on each option's
 * selected property, and only then are box, card or segments redrawn. Typed text and dates are
 * written to the option as its custom answer. Theme changes run the same redraw methods, so
 * colours are worked out in one place for each widget.
 */
#include "quiz_v2_answers.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/ui/components/zanth_multi_line_text_field.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/quiz_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::quiz {

namespace {

// Called before a tap selects an option. A text field that kept the focus would get no new FocusIn
// when clicked again, and that event is what picks its option in eventFilter().
void dropFocus() {
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

} // namespace

// Builds one of three layouts by the option's type: text, date, or the plain card or row for the
// rest. Members of the other layouts stay null, and the later methods rely on that: m_text and
// m_field exist for text only, m_box for a plain option of a multiple question only, m_surface for
// all but text.
QuizV2Answer::QuizV2Answer(KitContext& kit, QuestionPtr question, AnswerOptionPtr option, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_question(std::move(question)), m_option(std::move(option)) {
    setObjectName(QStringLiteral("QuizV2Answer_") + QString::number(m_option->id));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const bool multiple = m_question->type == QuestionType::multiple;
    if (m_option->type == AnswerType::text) {
        m_text = new TextEditingController(m_option->customAnswer(), this);
        ZanthMultiLineTextField::Settings field;
        field.hint = QStringLiteral("Свой вариант ответа");
        field.minLines = 1;
        field.maxLength = kMaxText;
        // The counter says nothing until the limit is reached; the line below says it then.
        field.counterText = QString();
        field.semanticLabel = m_option->text.isEmpty() ? QStringLiteral("Свой вариант ответа") : m_option->text;
        // Each edit is written to the option at once, so there is no separate save step.
        field.onChanged = [this](const QString& text) { m_option->setCustomAnswer(text); };
        m_field = new ZanthMultiLineTextField(kit, *m_text, field, this);
        m_field->setObjectName(QStringLiteral("QuizAnswer__ZanthMultiLineTextField_") + QString::number(m_option->id));
        layout->setContentsMargins(multiple ? 30 : 0, 0, 0, 0);
        layout->addWidget(m_field);
        auto* limit = themedText(kit, QString(), [](const ZanthTheme& t) { return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().errorText)); }, this);
        limit->setObjectName(QStringLiteral("QuizAnswerTextLimit"));
        layout->addWidget(limit);
        // Runs on each change of the text and once right here, because an option may arrive with
        // an answer already at the limit. With 1999 characters the line is hidden and takes no
        // room; with 2000 it shows.
        const auto showLimit = [this, limit] {
            const bool full = m_text->text().size() >= kMaxText;
            limit->setText(full ? QStringLiteral("Не более 2000 символов") : QString());
            limit->setVisible(full);
        };
        connect(m_text, &TextEditingController::valueChanged, this, showLimit);
        showLimit();
        // Focusing the field picks its option; on a multiple question a picked one stays picked.
        m_field->installEventFilter(this);
        // The focus may land on an inner widget of the field and not on the field itself, so the
        // filter goes on all its descendants. Only those that exist now are covered; a child
        // created later would not pick the option.
        for (QWidget* child : m_field->findChildren<QWidget*>())
            child->installEventFilter(this);
    } else if (m_option->type == AnswerType::date) {
        // The date picked is the answer, as "yyyy-MM-dd"; the kit's date field, its calendar under it.
        auto* dateState = new DateInputStateLocal(this);
        // An empty or malformed stored answer gives an invalid QDate, and the field then starts
        // without a date.
        const QDate held = QDate::fromString(m_option->customAnswer(), QStringLiteral("yyyy-MM-dd"));
        const OptionalDateTime start = held.isValid() ? OptionalDateTime(QDateTime(held, QTime(0, 0))) : std::nullopt;
        QPointer<QuizV2Answer> self(this);
        // The callback handed to the date state. self is tested first because dateState is a child
        // of this widget and dies with it, so it may be touched only while the widget lives. The
        // answer is stored before the option is selected, so whoever reacts to the selection
        // already finds the date. An option that is already selected is not selected again; only
        // its date changes.
        const auto take = [self, dateState] {
            if (!self || !dateState->value())
                return;
            self->m_option->setCustomAnswer(dateState->value()->date().toString(QStringLiteral("yyyy-MM-dd")));
            if (!self->m_option->isSelected())
                self->m_question->selectAnswer(self->m_option.get());
        };
        spawn(this, dateState->initialize(start, take), "the quiz's date answer");
        DateInput::Settings dateSettings;
        dateSettings.label = m_option->text.isEmpty() ? QStringLiteral("Дата") : m_option->text;
        auto* date = new DateInput(kit, *dateState, std::move(dateSettings), this);
        date->setObjectName(QStringLiteral("QuizAnswerDate_") + QString::number(m_option->id));
        auto* caption = themedText(kit, m_option->text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, this);
        layout->addWidget(caption);
        layout->addWidget(date);
        m_surface = new InkSurface(this);
        m_surface->setAccessibleName(m_option->text);
        // Gives the date already shown as the answer, which needs no new choice in the calendar.
        // As in the callback above, the date is stored before the selection changes.
        m_surface->setOnTap([this, date, dateState] {
            // No date yet: the calendar opens to pick one, and the pick answers.
            if (!dateState->value()) {
                date->tap();
                return;
            }
            m_option->setCustomAnswer(dateState->value()->date().toString(QStringLiteral("yyyy-MM-dd")));
            pick();
        });
        auto* row = new QHBoxLayout(m_surface);
        row->setContentsMargins(16, 12, 16, 12);
        row->addWidget(themedText(kit, QStringLiteral("Выбрать эту дату"), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, m_surface));
        layout->addWidget(m_surface);
    } else {
        m_surface = new InkSurface(this);
        m_surface->setObjectName(QStringLiteral("QuizV2AnswerSurface"));
        m_surface->setAccessibleName(m_option->text);
        m_surface->setOnTap([this] { pick(); });
        auto* row = new QHBoxLayout(m_surface);
        row->setContentsMargins(multiple ? 0 : 16, multiple ? 8 : 16, 16, multiple ? 8 : 16);
        row->setSpacing(12);
        if (multiple) {
            ZanthCheckbox::Settings box;
            box.value = m_option->isSelected();
            auto* checkbox = new ZanthCheckbox(kit, box, m_surface);
            // The box only displays the state. Mouse events pass through it to the surface
            // beneath, so a click on the box and one on the label both end in pick(), and with no
            // focus of its own the box adds no second keyboard stop to the row.
            checkbox->setAttribute(Qt::WA_TransparentForMouseEvents);
            checkbox->setFocusPolicy(Qt::NoFocus);
            m_box = checkbox;
            row->addWidget(checkbox, 0, Qt::AlignVCenter);
        }
        auto* label = themedText(kit, m_option->text,
                                 [multiple](const ZanthTheme& t) {
                                     return multiple ? t.text(TextRole::bodyLarge).withSize(14) : t.text(TextRole::bodyLarge);
                                 },
                                 m_surface);
        row->addWidget(label, 1, Qt::AlignVCenter);
        layout->addWidget(m_surface);
    }
    // Follows the model whoever changed it, for example when another option of the question is
    // picked. The notifier has to be kept in a member: the callback is registered only while that
    // object lives, and it ends with the widget it captures.
    m_selection = m_option->bindableIsSelected().addNotifier([this] {
        if (m_text) {
            if (m_option->isSelected()) {
                // An empty stash means there is nothing to bring back, as on the first pick of an
                // option that came with an answer, so the current text stays. Example: "abc" is
                // typed, another option is picked and the field empties; picking this one again
                // puts "abc" back and the next line stores it in the option once more.
                m_text->setText(m_stashed.isEmpty() ? m_text->text() : m_stashed);
                m_option->setCustomAnswer(m_text->text());
            } else {
                // The text is stashed before the field is cleared; the other way round the stash
                // would always be empty.
                m_stashed = m_text->text();
                m_text->clear();
            }
        }
        showSelection();
    });
    // The card's decoration holds colours already resolved for one theme, so it has to be set
    // again when the theme changes.
    followTheme(kit, this, [this](const ZanthTheme&) { showSelection(); });
}

QuizV2Answer::~QuizV2Answer() = default;

// Turns a focus on the text field into a pick of its option. Only an already picked option of a
// multiple question is left alone; in the other cases selectAnswer() is called on each FocusIn.
// The event is never consumed here, so the field still handles its focus as usual.
bool QuizV2Answer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_field) {
        const bool keep = m_question->type == QuestionType::multiple && m_option->isSelected();
        if (!keep)
            m_question->selectAnswer(m_option.get());
    }
    return QWidget::eventFilter(watched, event);
}

void QuizV2Answer::pick() {
    dropFocus();
    m_question->selectAnswer(m_option.get());
}

// Brings the widget in line with the model, and may be called at any time. A null m_box makes the
// cast give null, so options without a box skip that step. A multiple question stops after the
// box, as its rows have no fill for the selection, and a text option has no surface to fill.
void QuizV2Answer::showSelection() {
    if (auto* box = qobject_cast<ZanthCheckbox*>(m_box))
        box->setValue(m_option->isSelected());
    if (!m_surface || m_question->type == QuestionType::multiple)
        return;
    const ZanthTheme& theme = m_kit.theme();
    Decoration d;
    d.fill = qcolor(theme.pick(m_option->isSelected() ? kQuizStyle.singleSelected : kQuizStyle.singleUnselected));
    d.radii = CornerRadii::all(12);
    m_surface->setDecoration(d);
}

QuizV2MatrixAnswers::QuizV2MatrixAnswers(KitContext& kit, QuestionPtr question, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_question(std::move(question)) {
    setObjectName(QStringLiteral("QuizV2MatrixAnswers"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // A question without an option list is treated as one with an empty list and gives a row with
    // no segments.
    const QList<AnswerOptionPtr> options = m_question->answerOptions.value_or(QList<AnswerOptionPtr>());
    for (int i = 0; i < options.size(); ++i) {
        auto* segment = new InkSurface(this);
        segment->setObjectName(QStringLiteral("QuizV2Answer__option_%1").arg(i));
        segment->setAccessibleName(options[i]->text);
        segment->setFixedHeight(48);
        auto* inner = new QHBoxLayout(segment);
        inner->setContentsMargins(4, 0, 4, 0);
        auto* label = new TextView(options[i]->text, kit.theme().text(TextRole::headlineSmall).withSize(16), segment);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("QuizV2MatrixLabel"));
        inner->addWidget(label, 1, Qt::AlignVCenter);
        // The tap handler holds its own copy of the shared pointer, as it runs long after this
        // loop and its list are gone.
        const AnswerOptionPtr option = options[i];
        segment->setOnTap([this, option] {
            dropFocus();
            m_question->selectAnswer(option.get());
        });
        row->addWidget(segment, 1);
        m_segments << segment;
        // Each option has its own notifier, but any of them repaints the whole row. Moving the
        // pick from one segment to another changes two options, and both end up drawn from the
        // model's final state.
        m_watch.push_back(option->bindableIsSelected().addNotifier([this] { paintSegments(); }));
    }
    followTheme(kit, this, [this](const ZanthTheme&) { paintSegments(); });
}

// The scale is used only for exactly five segments, where index 0 to 4 takes the matching entry. A
// row of four, or an index outside the scale, gets the default colour, so the array is never read
// past its checked range.
QColor QuizV2MatrixAnswers::selectedColour(int index, int count) {
    if (count == 5 && index >= 0 && index < 5)
        return qcolor(kQuizStyle.matrixScale[index]);
    return qcolor(kQuizStyle.matrixDefault);
}

void QuizV2MatrixAnswers::paintSegments() {
    const ZanthTheme& theme = m_kit.theme();
    const QList<AnswerOptionPtr> options = m_question->answerOptions.value_or(QList<AnswerOptionPtr>());
    const int n = int(m_segments.size());
    // Segments were made once in the constructor while the options are read anew, so the loop
    // stops at the shorter of the two. Segment i must keep standing for option i.
    for (int i = 0; i < n && i < options.size(); ++i) {
        const bool selected = options[i]->isSelected();
        Decoration d;
        d.fill = selected ? selectedColour(i, n) : qcolor(theme.pick(kQuizStyle.matrixUnselected));
        if (!selected)
            d.border = Border{qcolor(kQuizStyle.matrixBorder), 1};
        const double r = 12;
        // Only the outer ends of the row are rounded. In a row of three the first segment gets 12
        // in the first and fourth radius, the middle one none, the last one 12 in the second and
        // third; a lone segment gets all four.
        d.radii = CornerRadii{i == 0 ? r : 0, i == n - 1 ? r : 0, i == n - 1 ? r : 0, i == 0 ? r : 0};
        m_segments[i]->setDecoration(d);
        // The label is looked up by the object name given in the constructor. The two strings must
        // stay equal, or the labels keep their first colour.
        if (auto* label = m_segments[i]->findChild<TextView*>(QStringLiteral("QuizV2MatrixLabel")))
            label->setStyle(theme.text(TextRole::headlineSmall)
                                .withSize(16)
                                .withColour(selected ? qcolor(theme.colors().white) : qcolor(theme.pick(kQuizStyle.matrixUnselectedText))));
    }
}

} // namespace zanth::quiz
