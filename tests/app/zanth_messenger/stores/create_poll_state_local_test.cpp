// The poll form's rules: how many options it holds and says it may still hold, when it counts as
// valid or as a draft, and how options go away and move.

#include "zanth_messenger/stores/create_poll_state_local.h"

#include <gtest/gtest.h>

namespace {

using zanth::ZanthTextFieldStateLocal;
using zanth::messenger::CreatePollStateLocal;
using zanth::messenger::PollKind;

struct Form {
    CreatePollStateLocal state{false, std::nullopt, nullptr, {}};
    Form() { auto init = state.initialize(); }
    // Only adds options, never removes: a fresh form has one, so two texts add one more, while
    // fewer texts than options leave the rest as they were. More than 20 texts would loop forever,
    // as addEmptyOption stops adding at 20.
    void options(const QStringList& texts) {
        while (state.options().size() < texts.size())
            state.addEmptyOption();
        for (qsizetype i = 0; i < texts.size(); ++i)
            state.options()[i]->setControllerText(texts[i]);
    }
    QStringList texts() const {
        QStringList out;
        for (const ZanthTextFieldStateLocal* o : state.options())
            out << o->text();
        return out;
    }
};

TEST(CreatePollStateLocal, AFreshFormHoldsOneEmptyOptionAndIsNeitherValidNorADraft) {
    Form form;
    EXPECT_EQ(form.state.options().size(), 1);
    // The one empty option already counts towards the limit of 20, hence 19.
    EXPECT_EQ(form.state.optionsLimitDesc(), "Можно добавить 19 вариантов");
    EXPECT_FALSE(form.state.isValid());
    EXPECT_FALSE(form.state.isDraft());
    EXPECT_FALSE(form.state.optionAddButtonActive());
    EXPECT_FALSE(form.state.canRemoveOptions());
    EXPECT_EQ(form.state.checkedPollTypeDesc(), std::nullopt);
    // The last option stays.
    EXPECT_EQ(form.state.removeAt(0), nullptr);
    EXPECT_EQ(form.state.options().size(), 1);
    form.state.articleState()->setControllerText("  ");
    EXPECT_FALSE(form.state.isDraft());
    // Choosing a kind is enough for a draft, even with the question blank and the only option
    // empty.
    form.state.setPollType(form.state.pollKinds().at(1));
    EXPECT_TRUE(form.state.isDraft());
    EXPECT_EQ(form.state.checkedPollTypeDesc(), "Голосующие увидят результаты после завершения голосования");
}

TEST(CreatePollStateLocal, TheLimitLineFollowsTheOptionCount) {
    // The counts left, 20 - 18 = 2, 1 and 5, each take a different Russian plural form; at 20 the
    // line becomes another sentence.
    const struct {
        int options;
        const char* line;
    } cases[] = {{18, "Можно добавить 2 варианта"},
                 {19, "Можно добавить 1 вариант"},
                 {15, "Можно добавить 5 вариантов"},
                 {20, "Добавлено максимальное количество ответов"}};
    for (const auto& c : cases) {
        Form form;
        while (form.state.options().size() < c.options)
            form.state.addEmptyOption();
        EXPECT_EQ(form.state.optionsLimitDesc(), QString::fromUtf8(c.line)) << c.options;
        EXPECT_EQ(form.state.canAddAnotherOption(), c.options < 20) << c.options;
    }
    Form full;
    // The form starts with one option, so the first 19 calls add and the last 6 change nothing.
    for (int i = 0; i < 25; ++i)
        full.state.addEmptyOption();
    EXPECT_EQ(full.state.options().size(), 20);
}

TEST(CreatePollStateLocal, ValidityTable) {
    // Each letter is one QChar but two bytes in UTF-8, so a limit counted in bytes would refuse
    // this text at 680.
    const QString longest(340, QChar(u'а'));
    // Each invalid row breaks a single rule, so a failure names it. The question is measured
    // without its outer blanks: "  Куда  " is eight characters but counts as four, below the
    // minimum of five.
    const struct {
        const char* what;
        bool kind;
        QString question;
        QStringList options;
        bool valid;
    } cases[] = {
        {"all set", true, "Куда едем?", {"Море", "Горы"}, true},
        {"no kind", false, "Куда едем?", {"Море", "Горы"}, false},
        {"four letters among blanks", true, "  Куда  ", {"Море", "Горы"}, false},
        {"exactly five", true, "Куда?", {"Море", "Горы"}, true},
        {"340 letters", true, longest, {"Море", "Горы"}, true},
        {"341 letters", true, longest + "а", {"Море", "Горы"}, false},
        {"one option", true, "Куда едем?", {"Море"}, false},
        {"a blank option", true, "Куда едем?", {"Море", "   "}, false},
        {"a long option", true, "Куда едем?", {"Море", longest + "а"}, false},
        {"the same twice", true, "Куда едем?", {"Море", "Море"}, true},
    };
    for (const auto& c : cases) {
        Form form;
        if (c.kind)
            form.state.setPollType(form.state.pollKinds().at(0));
        form.state.articleState()->setControllerText(c.question);
        form.options(c.options);
        EXPECT_EQ(form.state.isValid(), c.valid) << c.what;
    }
}

TEST(CreatePollStateLocal, FocusOnAnEmptyOptionRemovesTheOtherEmptyOnes) {
    Form form;
    form.options({"Море", "", " ", ""});
    // Taken before the removal, because the option's index drops from 3 to 1 once the two empty
    // ones before it go.
    ZanthTextFieldStateLocal* focused = form.state.options()[3];
    form.state.removeAllEmpties(3);
    ASSERT_EQ(form.state.options().size(), 2);
    EXPECT_EQ(form.state.options()[0]->text(), "Море");
    // Compares the pointer, not the text: the removed options were blank too, so only identity
    // shows that the focused one survived.
    EXPECT_EQ(form.state.options()[1], focused);
}

TEST(CreatePollStateLocal, ReorderingMovesOneOptionAndIgnoresANegativeTarget) {
    Form form;
    form.options({"1", "2", "3"});
    // The target is the index in the finished list: "1" ends up last. Were it a place to insert
    // before, counted in the old list, the result would be 2, 1, 3.
    form.state.reoderItems(0, 2);
    EXPECT_EQ(form.texts(), QStringList({"2", "3", "1"}));
    form.state.reoderItems(2, 0);
    EXPECT_EQ(form.texts(), QStringList({"1", "2", "3"}));
    form.state.reoderItems(1, -1);
    EXPECT_EQ(form.texts(), QStringList({"1", "2", "3"}));
    Form single;
    // With a single option, moving it onto itself must neither drop nor double it.
    single.state.reoderItems(0, 0);
    EXPECT_EQ(single.state.options().size(), 1);
}

} // namespace
