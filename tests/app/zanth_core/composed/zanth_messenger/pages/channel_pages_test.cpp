// The channel pages against the stand: the entry and how-to pages, the form's validation and its
// edit mode's questions and rights, a save that half fails, the removal of the photo and of the
// channel itself, the review of a new channel, and the whole creation through the real route
// table, from the entry page to the new channel's room.

#include "app/zanth_core/composed/zanth_messenger/pages/modal_pages_fixture.h"

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/zanth_input_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_how_to_steps.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_messenger/pages/channel/channel_pages.h"
#include "zanth_messenger/pages/channel/channel_routes.h"
#include "zanth_messenger/pages/contact_selection/contact_selection_page.h"
#include "zanth_messenger/router/messenger_routes.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_channel_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVariantAnimation>

using namespace messenger_stand;
using namespace testsupport;

namespace {

// Drives the channel pages inside a test window, against a stand that plays the homeserver and
// records the requests it gets. Most tests build one page through place() or openForm() with
// callbacks that just count, act on it by taps, typed keys or direct method calls, and then
// compare the widgets, the store and the recorded requests. Two tests install the real routes
// instead and follow the page stack through the workspace observer. The root must be connected
// before a context is built, because pages receive it as a plain pointer; channel() sees to that
// itself, other tests call connectRoot(). Requests made while setting up are cleared before the
// step whose traffic is counted.
const QString kChannelAnnaLogin = QStringLiteral("anna.sokolova@go.lumo.test");
const QString kChannelAnnaId = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");
const QString kChannelPavelId = QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test");
const QString kChannelMariaId = QStringLiteral("@maria.volkova_corvane.test:lumo.test");
const QString kChannelServiceId = QStringLiteral("@service-channel:lumo.test");

// The third member of the profile is left without a value; the tests here need just an id and a
// display name.
MatrixProfile channelPerson(const QString& id, const QString& name) {
    return MatrixProfile{id, name, std::nullopt};
}

// Finds the name field by its object name, spelled exactly as the page spells it. Returns null
// when the page holds no such field, for example before the form has been built.
QLineEdit* channelNameEdit(const QWidget* page) {
    auto* field = page->findChild<ZanthInputField*>(QStringLiteral("@idChanelName"));
    return field ? field->lineEdit() : nullptr;
}

// Typed key by key, as a keyboard would, Cyrillic included.
void typeInto(QWidget* edit, const QString& text) {
    // Walks UTF-16 units, so a character outside the basic plane would arrive as two key presses.
    // The Cyrillic and Latin letters typed here take one unit each.
    for (const QChar ch : text) {
        // The key code is 0 and the letter travels as the event's text, which is what a line edit
        // inserts. sendEvent() delivers at once and does not take ownership, so the events can
        // live on the stack and the edit has handled one letter before the next is sent.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &release);
    }
}

// The snack bars and dialogs that came on screen, in the order they came, however briefly: a snack
// bar as "snack: <text>", a dialog by its title.
class ShownInOrder : public QObject {
public:
    // A filter on the application object sees the events of every widget in the GUI thread, so
    // windows need not be known beforehand. Recording starts here: whatever was shown earlier is
    // missing from the list, hence tests create the recorder just before the action.
    ShownInOrder() { qApp->installEventFilter(this); }
    ~ShownInOrder() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    // Every path returns false, so the recorder watches events without swallowing them.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A widget that is hidden and shown again counts once, because its first Show already put
        // it into the set.
        if (event->type() != QEvent::Show || m_seen.contains(watched))
            return false;
        QString entry;
        if (auto* bar = qobject_cast<ZanthSnackBar*>(watched))
            entry = QStringLiteral("snack: ") + bar->settings().text;
        else if (auto* dialog = qobject_cast<ZanthAlertDialog*>(watched))
            entry = dialog->settings().title;
        else
            return false;
        m_seen.insert(watched);
        // Without this, a new dialog allocated at the address of a deleted one would be taken for
        // already seen and left out. Passing this as the context drops the connection if the
        // recorder goes first.
        connect(watched, &QObject::destroyed, this, [this, watched] { m_seen.remove(watched); });
        shown << entry;
        return false;
    }

private:
    // Pointers serve as identities here and are not dereferenced.
    QSet<QObject*> m_seen;
};

} // namespace

// Holds one placed page at a time, together with counters that its callbacks raise. Tests with
// special needs start from context() and fill in or replace callbacks on their own copy.
class ChannelPagesStand : public ModalPagesStand {
protected:
    void TearDown() override {
        // The page goes before the base fixture is torn down, since it was built with plain
        // pointers to the kit, the root and the modals.
        page.reset();
        ModalPagesStand::TearDown();
    }
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }
    const ZanthAlertDialog* dialogTitled(const QString& title) const {
        // isVisibleTo() asks whether the dialog would show if the window did, so the answer does
        // not depend on the window itself being on screen. A null result doubles as the sign that
        // a dialog has closed, which several waits rely on.
        for (const ZanthAlertDialog* dialog : window.findChildren<ZanthAlertDialog*>())
            if (dialog->isVisibleTo(&window) && dialog->settings().title == title)
                return dialog;
        return nullptr;
    }
    // Shows a page in the window and takes ownership of it. The returned reference is valid until
    // the next place() or openForm(), which deletes this page.
    template <typename Page> Page& place(Page* made) {
        // Deletes the previous page first. The new one then belongs both to this pointer and to
        // the window as its parent; deleting a child takes it off the parent's list, so it is not
        // deleted twice as long as the page goes before the window.
        page.reset(made);
        made->setParent(&window);
        made->resize(420, 800);
        // setParent() leaves a widget hidden, so showing has to come after it.
        made->show();
        run();
        return *made;
    }
    // Builds a context whose close and startMembers do nothing but count. The other callbacks,
    // such as openForm, popToFirst, openRoom and dialogs, are not set here; a test that reaches
    // them supplies its own. The repository is looked up at the time of the call rather than
    // captured.
    ChannelPagesContext context() {
        ChannelPagesContext c;
        c.kit = &kit;
        c.root = root.get();
        c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        c.modals = modals.get();
        c.close = [this] { ++closed; };
        c.startMembers = [this](MessengerChannelState&) { ++membersStarted; };
        return c;
    }
    // A channel made by the given creator, the user among its members when not the creator, and
    // its room loaded.
    RoomState& channel(const QString& creatorLogin, const QByteArray& fields) {
        // The pieces are joined into the inside of a JSON object, without outer braces. The first
        // piece ends with a comma, so fields must bring at least one member: with "name": "X" the
        // result is "preset": "public_chat", "visibility": "public", "name": "X", and for another
        // creator the "members" list follows.
        QByteArray all = R"("preset": "public_chat", "visibility": "public", )" + fields;
        if (creatorLogin != kLogin)
            all += R"(, "members": [")" + kLogin.toUtf8() + R"("])";
        const QString id = makeRoom(creatorLogin, all);
        // The first channel of a test connects the root; later ones have to reach a root that is
        // already connected, which takes a sync. This lets one test call channel() several times.
        if (!root)
            connectRoot();
        else
            syncRoot();
        EXPECT_TRUE(spinUntil([&] { return root->getRoomById(id) != nullptr; }));
        RoomState* state = root->getRoomState(id);
        // Runs the loading to its end, so that a form opened on this state finds the room's data
        // in place.
        runSync(state->initialize());
        return *state;
    }
    // A null room opens the form for creating, a given one for editing it. The form does not show
    // its fields at once, so this waits until it does before the caller looks for them.
    ChannelCreateUpdatePage& openForm(RoomState* room) {
        auto& form = place(new ChannelCreateUpdatePage(context(), room));
        EXPECT_TRUE(spinUntil([&] { return form.showsForm(); }));
        run();
        return form;
    }
    // Lets pending work run first, so that the button reflects the text typed just before. A form
    // without a button counts as not enabled.
    bool nextEnabled(ChannelCreateUpdatePage& form) {
        run();
        return form.nextButton() && form.nextButton()->showsEnabled();
    }

    std::unique_ptr<QWidget> page;
    // Both counters run on through a whole test and are not reset when another page is placed, so
    // a test looping over cases compares with a value noted earlier or expects zero throughout.
    int closed = 0;
    int membersStarted = 0;
};

TEST_F(ChannelPagesStand, TheEntryPageLeadsToTheFormAndToTheHowTo) {
    connectRoot();
    int forms = 0;
    int instructions = 0;
    // The callbacks are set on the copy before the page is built from it, since the page receives
    // its context in the constructor.
    ChannelPagesContext c = context();
    c.openForm = [&] { ++forms; };
    c.openInstruction = [&] { ++instructions; };
    place(new ChannelCreatePage(c));
    EXPECT_TRUE(showing("Что такое канал?"));
    EXPECT_TRUE(showing("Каналы — инструмент, который позволяет транслировать сообщения на всех сотрудников"));
    tap(labelled(&window, "@idCreateChannelBtn"));
    EXPECT_EQ(forms, 1);
    tapText(&window, "Как создать канал?");
    EXPECT_EQ(instructions, 1);

    // Placing the how-to deletes the entry page, so no widget of the entry page may be used from
    // here on.
    auto& howTo = place(new ChannelCreatingInstructionPage(kit, [&] { ++closed; }));
    auto* steps = howTo.findChild<ZanthHowToSteps*>();
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->titleView()->text(), "Инструкция по созданию канала");
    EXPECT_EQ(steps->stepRows().size(), 3);
    EXPECT_TRUE(howTo.findChildren<ZanthActionButton*>().isEmpty()) << "the how-to has no control of its own";
}

TEST_F(ChannelPagesStand, TheNameDecidesWhetherTheFormGoesOnAndKeepsToFortyTwoCharacters) {
    connectRoot();
    ChannelCreateUpdatePage& form = openForm(nullptr);
    EXPECT_EQ(form.title(), "Создание канала");
    ASSERT_TRUE(form.nextButton());
    EXPECT_EQ(form.nextButton()->settings().text, "Далее");
    EXPECT_FALSE(form.showsRemovePhoto()) << "nothing to remove while creating";
    EXPECT_FALSE(form.showsDeleteChannel());
    QLineEdit* edit = channelNameEdit(&form);
    ASSERT_TRUE(edit);
    struct Case {
        const char* what;
        QString typed;
        bool enabled;
    };
    // A string of 42 Cyrillic letters takes 84 bytes in UTF-8, so a limit that counted bytes would
    // already cut this name and the test would notice.
    const QString longest(MessengerChannelState::kNameMaxLength, QChar(0x416));
    const Case cases[] = {
        {"empty", "", false},
        {"blanks", "   ", false},
        {"a tab and blanks", " \t ", false},
        {"one letter", "Н", true},
        {"blanks around a name", "  Новости  ", true},
        {"forty-two", longest, true},
    };
    // The cases run in order on one form, each starting from a cleared field. The longest name has
    // to stay the last case, because the checks after the loop work on the text it leaves behind.
    for (const Case& c : cases) {
        edit->clear();
        typeInto(edit, c.typed);
        EXPECT_EQ(nextEnabled(form), c.enabled) << c.what;
    }
    EXPECT_EQ(form.store()->name(), longest);
    typeInto(edit, "Я");
    EXPECT_EQ(edit->text(), longest) << "a 43rd character is refused";
    EXPECT_EQ(form.store()->name(), longest);

    // Calls the form's action directly instead of tapping the button. That way the blank name
    // further down tests the action's own check, and not merely that a disabled button ignores
    // taps.
    runSync(form.next());
    EXPECT_EQ(membersStarted, 1) << "a valid new channel goes on to its members";
    edit->clear();
    typeInto(edit, "  ");
    runSync(form.next());
    EXPECT_EQ(membersStarted, 1) << "blanks go nowhere";
}

TEST_F(ChannelPagesStand, EditingAChannelWithoutADescriptionAsksToSaveAndSendsAnEmptyTopic) {
    RoomState& room = channel(kLogin, R"("name": "Объявления")");
    ChannelCreateUpdatePage& form = openForm(&room);
    EXPECT_EQ(form.title(), "Настройка канала");
    EXPECT_EQ(form.nextButton()->settings().text, "Готово");
    EXPECT_FALSE(form.showsRemovePhoto()) << "the channel has no photo";
    EXPECT_TRUE(form.showsDeleteChannel()) << "the creator administers the channel";
    // Editing starts with the button enabled although nothing has been changed yet.
    EXPECT_TRUE(nextEnabled(form));
    // Blanks disable "Готово" as they do "Далее".
    QLineEdit* edit = channelNameEdit(&form);
    edit->clear();
    typeInto(edit, "  ");
    EXPECT_FALSE(nextEnabled(form));
    // Types the stored name again, so the field has been touched while its value is the same as
    // before. The check that no name is written at the end depends on this.
    edit->clear();
    typeInto(edit, "Объявления");
    ASSERT_TRUE(nextEnabled(form));

    // Drops the requests that creating and loading the channel caused, so that what is counted
    // below comes from saving.
    stand.clearRequests();
    // The save waits for the answer to its question, so it is started and tracked here. Running it
    // to completion at this point would block before the test could tap the answer.
    auto pressing = trackVoid(form.next());
    ASSERT_TRUE(spinUntil([&] { run(); return showing("Сохранить изменения?"); }));
    tapText(&window, "Да");
    ASSERT_TRUE(spinUntil([&] { run(); return pressing->done; }));
    EXPECT_EQ(closed, 1);
    std::vector<testsupport::RecordedRequest> topics;
    for (auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/")))
        if (request.method == "PUT" && request.path.contains("/state/m.room.topic"))
            topics.push_back(request);
    ASSERT_EQ(topics.size(), 1u);
    // The channel never had a description and none was typed, yet saving writes the topic once,
    // with an empty string in it.
    EXPECT_EQ(ordered(bodyOf(topics[0])), orderedJson(R"({"topic": ""})"));
    for (auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/")))
        EXPECT_FALSE(request.path.contains("/state/m.room.name")) << "the name did not change";
}

TEST_F(ChannelPagesStand, TheConversationSwitchFollowsTheRightsAndAsksOnlyWhenAnExistingChannelFallsSilent) {
    // A member at level 0: the power levels are not the user's to change.
    RoomState& foreign = channel(kChannelAnnaLogin, R"("name": "Чужой канал")");
    {
        // The braces end the life of this reference before the next openForm() deletes the page
        // behind it.
        ChannelCreateUpdatePage& form = openForm(&foreign);
        EXPECT_FALSE(form.switchEnabled());
        EXPECT_TRUE(form.switchValue());
        EXPECT_FALSE(form.showsDeleteChannel());
        // Calls the handler even though the switch is disabled, to show that the handler itself
        // turns the change down: the store keeps its value and no question appears.
        form.toggleConversation(false);
        run();
        EXPECT_TRUE(form.store()->conversationAllowed());
        EXPECT_FALSE(showing("Возможность общения"));
        EXPECT_TRUE(form.switchValue());
    }

    // The user's own channel: switching off asks, the switch stays on until "Отключить".
    RoomState& own = channel(kLogin, R"("name": "Свой канал")");
    {
        ChannelCreateUpdatePage& form = openForm(&own);
        ASSERT_TRUE(form.switchEnabled());
        form.toggleConversation(false);
        ASSERT_TRUE(spinUntil([&] { run(); return showing("Возможность общения"); }));
        // Both places are checked because they could drift apart: the store must not change before
        // the answer, and the switch must not run ahead of the store.
        EXPECT_TRUE(form.store()->conversationAllowed());
        EXPECT_TRUE(form.switchValue()) << "the switch waits for the answer";
        tapText(&window, "Отключить");
        ASSERT_TRUE(spinUntil([&] { run(); return !form.store()->conversationAllowed(); }));
        EXPECT_FALSE(form.switchValue());
        // The changed right alone makes the form count as changed; neither the name nor the
        // description was touched.
        EXPECT_TRUE(form.store()->isRoomChanged());
        // Switching on again asks nothing.
        form.toggleConversation(true);
        run();
        EXPECT_TRUE(form.store()->conversationAllowed());
    }

    // A new channel: off at once, nothing asked.
    ChannelCreateUpdatePage& fresh = openForm(nullptr);
    // With no room behind the form there are no members who could lose their say, so the change
    // reaches the store without a dialog.
    EXPECT_TRUE(fresh.switchEnabled());
    fresh.toggleConversation(false);
    run();
    EXPECT_FALSE(fresh.store()->conversationAllowed());
    EXPECT_FALSE(showing("Возможность общения"));
}

TEST_F(ChannelPagesStand, APickedPhotoIsReducedBeforeTheStoreKeepsItAndABrokenOneIsRefused) {
    connectRoot();
    ChannelCreateUpdatePage& form = openForm(nullptr);
    QTemporaryDir dir;
    const QString big = dir.filePath("big.png");
    // The longer side is 3200 pixels, so the reduction to 1600 checked below halves it. A picture
    // already within 1600 would pass without any reduction and prove nothing.
    QImage picture(3200, 2000, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(big));
    runSync(form.pickAvatar(big));
    ASSERT_TRUE(form.store()->avatar().has_value());
    // The store keeps a file path, not pixels, so the picture is loaded from that path to measure
    // it.
    const QImage kept(*form.store()->avatar());
    EXPECT_EQ(std::max(kept.width(), kept.height()), 1600) << "the longer side is reduced";

    const QString broken = dir.filePath("broken.jpg");
    {
        // The inner scope closes the file, which flushes the text to disk before the form tries to
        // read it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    // This is the photo accepted a moment ago, so the comparison shows that a failed pick keeps
    // the earlier choice instead of clearing it.
    const std::optional<QString> before = form.store()->avatar();
    runSync(form.pickAvatar(broken));
    run();
    EXPECT_EQ(form.store()->avatar(), before) << "a picture that does not decode changes nothing";
    EXPECT_TRUE(showing("Не удалось открыть фото"));
}

TEST_F(ChannelPagesStand, APhotoSavedBesideARefusedStepIsToldBeforeTheFailureAndThePageKeepsTheEntries) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath("channel.png");
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(66, 171, 68));
    ASSERT_TRUE(image.save(picture));
    // One case is one field of the form together with the state write that the stand refuses for
    // it. {roomId} in the path is a placeholder, and the slash at the end precedes an empty state
    // key.
    struct Case {
        const char* what;
        const char* field;
        QString typed;
        QString refused;
    };
    const Case cases[] = {
        {"a refused rename", "@idChanelName", "Новости отдела", "/_matrix/client/v3/rooms/{roomId}/state/m.room.name/"},
        {"a refused description", "@idDescription", "Главное за неделю",
         "/_matrix/client/v3/rooms/{roomId}/state/m.room.topic/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round makes a fresh channel with a name and a description, so the photo and text
        // written in one case do not count as already present in the next.
        RoomState& room = channel(kLogin, R"("name": "Объявления", "topic": "Новости компании")");
        ChannelCreateUpdatePage& form = openForm(&room);
        runSync(form.pickAvatar(picture));
        ASSERT_TRUE(form.store()->avatar().has_value());
        auto* field = form.findChild<ZanthInputField*>(QString::fromLatin1(c.field));
        ASSERT_TRUE(field && field->lineEdit());
        field->lineEdit()->clear();
        typeInto(field->lineEdit(), c.typed);
        ASSERT_TRUE(nextEnabled(form));

        // The refusal covers one method and one path, so the photo's own write still goes through.
        // That gives the half-failed save this test is about.
        StandScript refusing;
        refusing.method = "PUT";
        refusing.path = c.refused;
        refusing.status = 403;
        refusing.json = R"({"errcode": "M_FORBIDDEN", "error": "отказ"})";
        stand.script(refusing);
        const int closedBefore = closed;
        // Created after the form is on screen and before the press, so the list begins with the
        // save question.
        ShownInOrder order;
        stand.clearRequests();
        // Started without waiting, because the press stays unfinished until the question below is
        // answered.
        auto pressing = trackVoid(form.next());
        ASSERT_TRUE(spinUntil([&] { run(); return showing("Сохранить изменения?"); }));
        tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
        ASSERT_TRUE(spinUntil([&] { run(); return pressing->done && showing("Произошла ошибка"); }));
        run();
        // The snack bar may be covered or gone by the time the failure shows, so the order is read
        // from the recorded Show events and not from what is visible now.
        EXPECT_EQ(order.shown, (QStringList{"Сохранить изменения?", "snack: Фото канала успешно изменено",
                                            "Произошла ошибка"}))
            << "the photo's news comes first, the failure after it";
        const auto written = requestsTo(QStringLiteral("/_matrix/client/v3/rooms/"), "PUT");
        const auto avatar = std::find_if(written.begin(), written.end(),
                                         [](const auto& r) { return r.path.contains("/state/m.room.avatar"); });
        ASSERT_NE(avatar, written.end()) << "the photo was written";
        EXPECT_TRUE(QString::fromStdString(std::string(bodyOf(*avatar).at("url").as_string())).startsWith("mxc://"));
        EXPECT_EQ(closed, closedBefore);

        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        ASSERT_TRUE(spinUntil([&] { run(); return !showing("Произошла ошибка"); }));
        EXPECT_EQ(closed, closedBefore) << "the page stays for another try";
        // Closing the dialog has to clear the error as well, while the typed text and the changed
        // state stay, so that pressing the button again is a fresh try.
        EXPECT_FALSE(form.store()->hasNetworkError());
        EXPECT_EQ(field->lineEdit()->text(), c.typed) << "the user's entry is kept";
        EXPECT_TRUE(form.store()->isRoomChanged());
        // The modals outlive the page, so a snack bar left here would still be around in the next
        // case.
        modals->removeCurrentSnackBar();
        run();
    }
}

TEST_F(ChannelPagesStand, RemovingTheChannelsPhotoIsOfferedWhenItHasOneAndWritesNothingUntilConfirmed) {
    // Gives the room its photo at creation, through an initial state event. The text starts with a
    // comma because it is appended right after the name.
    const QByteArray photo = R"(, "initial_state": [{"type": "m.room.avatar", "state_key": "", )"
                             R"("content": {"url": "mxc://lumo.test/channelphoto"}}])";
    // The flags are separate because offering the removal depends on there being a photo, while
    // editing the avatar depends on the user's rights. The second case has the first without the
    // second.
    struct Case {
        const char* what;
        QString creator;
        bool hasPhoto;
        bool editable;
        bool refused;
    };
    const Case cases[] = {
        {"the user's own channel", kLogin, true, true, false},
        // Offered to anyone editing a channel with a photo; the server has the last word.
        {"a channel whose photo the user may not change", kChannelAnnaLogin, true, false, true},
        {"a channel without a photo", kLogin, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomState& room = channel(c.creator, R"("name": "Объявления")" + (c.hasPhoto ? photo : QByteArray()));
        ChannelCreateUpdatePage& form = openForm(&room);
        EXPECT_EQ(form.showsRemovePhoto(), c.hasPhoto);
        EXPECT_EQ(form.avatarEditor()->settings().isEditable, c.editable);
        // Without a photo there is no removal to press, so this case ends with the checks above.
        if (!c.hasPhoto)
            continue;
        QWidget* remove = labelled(&form, QStringLiteral("ChannelCreateUpdatePage__removePhoto"));
        ASSERT_TRUE(remove);
        const auto avatarWrites = [&] {
            std::vector<testsupport::RecordedRequest> found;
            for (auto& request : requestsTo(QStringLiteral("/_matrix/client/v3/rooms/"), "PUT"))
                if (request.path.contains("/state/m.room.avatar"))
                    found.push_back(request);
            return found;
        };
        // Looks the dialog up afresh each time, because the pointer from an earlier look is no
        // good once that dialog has closed.
        const auto question = [&] { return dialogTitled(QStringLiteral("Внимание")); };
        stand.clearRequests();

        tap(remove);
        ASSERT_TRUE(spinUntil([&] { run(); return question() != nullptr; }));
        EXPECT_EQ(question()->settings().level, AlertLevel::error);
        EXPECT_EQ(question()->settings().description, "Вы действительно хотите удалить фото канала");
        EXPECT_EQ(question()->settings().cancelText, "Нет");
        EXPECT_EQ(question()->settings().confirmText, "Да");
        tap(labelled(&window, QStringLiteral("@idCancelBtn")));
        ASSERT_TRUE(spinUntil([&] { run(); return question() == nullptr; }));
        // That nothing is sent cannot be waited for as a condition, so pending work is given its
        // chance to run before the requests are counted.
        settle();
        EXPECT_TRUE(avatarWrites().empty()) << "\"Нет\" keeps the photo";

        tap(remove);
        ASSERT_TRUE(spinUntil([&] { run(); return question() != nullptr; }));
        tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
        ASSERT_TRUE(spinUntil([&] { run(); return question() == nullptr && !avatarWrites().empty(); }));
        const auto writes = avatarWrites();
        ASSERT_EQ(writes.size(), 1u);
        // Removing the photo is itself a write of the avatar state, with both members sent as
        // explicit nulls instead of being left out.
        EXPECT_EQ(ordered(bodyOf(writes[0])), orderedJson(R"({"url": null, "blurhash": null})"));
        if (c.refused) {
            // The write was sent and the server turned it down, so the request count above is the
            // same as for a successful removal and just the dialog tells the two apart.
            ASSERT_TRUE(spinUntil([&] { run(); return showing("Произошла ошибка"); })) << "a refusal is not kept quiet";
            tap(labelled(&window, QStringLiteral("@idModalBtn")));
            ASSERT_TRUE(spinUntil([&] { run(); return !showing("Произошла ошибка"); }));
        } else {
            ASSERT_TRUE(spinUntil([&] { run(); return !form.store()->isLoading(); }));
            run();
            EXPECT_FALSE(showing("Произошла ошибка"));
            EXPECT_FALSE(form.store()->hasNetworkError());
        }
        EXPECT_EQ(closed, 0) << "the form stays open";
    }
}

TEST_F(ChannelPagesStand, DeletingTheChannelAsksFirstThenDeletesItAndLeavesItsPages) {
    RoomState& own = channel(kLogin, R"("name": "Объявления")");
    // Copied now, because the checks after the deletion still need the id when the room has left
    // the list.
    const QString id = own.roomId();
    MessengerState& state = *root;
    ZanthRouter router(declareRouteTree());
    MessengerRoutesHooks messengerHooks;
    messengerHooks.root = [&state] { return &state; };
    messengerHooks.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    installMessengerRoutes(router, messengerHooks);
    GlobalDispatchingObserver rootPages;
    DispatchingObserver workspace;
    ChannelRoutesHooks hooks;
    hooks.router = [&router] { return &router; };
    hooks.kit = [this] { return &kit; };
    hooks.root = [&state] { return &state; };
    hooks.repository = messengerHooks.repository;
    hooks.modals = [this] { return modals.get(); };
    hooks.workspace = [&workspace]() -> const DispatchingObserver* { return &workspace; };
    // Supplies the dialogs with what they need to ask, to delete and to leave afterwards.
    // popUntilFirstRoute acts on the real router here, which is what takes the user off the
    // channel's pages.
    hooks.dialogs = [&]() -> std::optional<MessengerDialogsContext> {
        MessengerDialogsContext dialogs;
        dialogs.kit = &kit;
        dialogs.modals = modals.get();
        dialogs.root = &state;
        dialogs.workspace = &workspace;
        dialogs.popUntilFirstRoute = [&router] { nav::popUntilFirstRoute(router); };
        return dialogs;
    };
    installChannelRoutes(router.routes(), hooks);
    // Declared after the router and both observers, so it is destroyed before them and does not
    // outlive what it was given.
    RouterView view(router, kit, &window);
    // The observers are attached before the router starts, so the workspace observer knows the
    // stack from its first page.
    view.setObservers(&rootPages, &workspace);
    view.resize(1000, 760);
    view.show();
    router.start(QStringLiteral("/messenger"));
    // Lets pending navigation run, then compares the name of the workspace's last route. Before
    // the first route there is none, which counts as no match.
    const auto onTop = [&](const QString& name) {
        run();
        return workspace.lastRoute() && workspace.lastRoute()->name == name;
    };
    // Going straight to the nested address also puts the pages above it in the path on the stack.
    // The check on room_details_page below makes sure of that, since otherwise leaving them later
    // would prove nothing.
    router.go("/messenger/room/" + nav::roomIdEncode(id) + "/details/edit");
    ASSERT_TRUE(spinUntil([&] { return onTop("channel_edit_page"); }));
    ASSERT_TRUE(workspace.containsRouteByName(QStringLiteral("room_details_page")));
    ChannelCreateUpdatePage* form = nullptr;
    // The route is on top before its form has finished loading, so the widget is looked for again
    // on each pass until it shows its fields.
    ASSERT_TRUE(spinUntil([&] {
        run();
        form = view.findChild<ChannelCreateUpdatePage*>();
        return form && form->showsForm();
    }));
    ASSERT_TRUE(form->showsDeleteChannel());
    const auto question = [&] { return dialogTitled(QStringLiteral("Удалить канал")); };
    const auto deletions = [&] {
        std::vector<testsupport::RecordedRequest> found;
        for (auto& request : requestsTo(QStringLiteral("/_matrix/client/api/v1/rooms/"), "POST"))
            if (request.path.endsWith("/delete"))
                found.push_back(request);
        return found;
    };
    stand.clearRequests();
    ShownInOrder shown;

    tap(labelled(form, QStringLiteral("ChannelCreateUpdatePage__delete")));
    ASSERT_TRUE(spinUntil([&] { run(); return question() != nullptr; }));
    EXPECT_EQ(question()->settings().level, AlertLevel::error);
    EXPECT_EQ(question()->settings().description,
              "Вы уверены что хотите удалить канал для всех пользователей? Вся история переписки, файлы и медиа "
              "будут удалены безвозвратно");
    EXPECT_EQ(question()->settings().cancelText, "Отмена");
    EXPECT_EQ(question()->settings().confirmText, "Удалить");
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    ASSERT_TRUE(spinUntil([&] { run(); return question() == nullptr; }));
    settle();
    EXPECT_TRUE(deletions().empty()) << "declining sends nothing";
    // Declining leaves three things as they were: no request, the same page on top, and the
    // channel still in the list. The second tap then starts from an unchanged form.
    EXPECT_TRUE(onTop("channel_edit_page"));
    EXPECT_NE(state.getRoomById(id), nullptr);

    tap(labelled(form, QStringLiteral("ChannelCreateUpdatePage__delete")));
    ASSERT_TRUE(spinUntil([&] { run(); return question() != nullptr; }));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] { return onTop("messenger_page"); }));
    const auto sent = deletions();
    ASSERT_EQ(sent.size(), 1u);
    // The room id is percent-encoded in the request path, so the path is decoded before it is
    // compared with the plain id.
    EXPECT_EQ(QUrl::fromPercentEncoding(sent[0].path.toUtf8()), "/_matrix/client/api/v1/rooms/" + id + "/delete");
    EXPECT_TRUE(sent[0].body.isEmpty()) << "the deletion carries no body";
    EXPECT_TRUE(shown.shown.contains("snack: Канал был успешно удален"));
    // A single page on the workspace stack means the pages were popped back to the first one. Had
    // a new messenger_page been pushed over them, the top route would look the same but the count
    // would be higher.
    EXPECT_EQ(router.pages(NavigatorKind::workspace).size(), 1) << "back on the first page";
    for (const char* left : {"channel_edit_page", "room_details_page", "room_page"})
        EXPECT_FALSE(workspace.containsRouteByName(QString::fromLatin1(left))) << left;
    EXPECT_EQ(state.getRoomById(id), nullptr) << "the channel is gone from the list";
}

TEST_F(ChannelPagesStand, AnAdministratorWhoLostTheRightsMeanwhileIsToldDeletingIsNotTheirs) {
    RoomState& own = channel(kLogin, R"("name": "Объявления")");
    ChannelPagesContext c = context();
    MessengerDialogsContext dialogs;
    dialogs.kit = &kit;
    dialogs.modals = modals.get();
    dialogs.root = root.get();
    int wentBack = 0;
    // Counts instead of navigating, so a zero at the end shows that the refusal did not leave the
    // page.
    dialogs.popUntilFirstRoute = [&] { ++wentBack; };
    c.dialogs = dialogs;
    // Goes through place() because openForm() builds its own context, which has no dialogs set.
    auto& form = place(new ChannelCreateUpdatePage(c, &own));
    ASSERT_TRUE(spinUntil([&] { return form.showsForm(); }));
    ASSERT_TRUE(form.showsDeleteChannel());
    // The user steps down to moderator while the form is open.
    stand.control("POST", "/_stand/homeserver/send",
                  QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + own.roomId().toUtf8() +
                      R"(", "type": "m.room.power_levels", "stateKey": "", "content": {"users": {")" +
                      kMe.toUtf8() + R"(": 50}}})");
    syncRoot();
    // The tap has to wait until the form's store has seen level 50; earlier, the old level would
    // still let the deletion's question through. The delete control stays on the form after the
    // change, so the rights are looked at again when it is pressed.
    ASSERT_TRUE(spinUntil([&] { return form.store()->channel()->ownPowerLevel() == 50; }));
    stand.clearRequests();
    tap(labelled(&form, QStringLiteral("ChannelCreateUpdatePage__delete")));
    ASSERT_TRUE(spinUntil([&] { run(); return dialogTitled(QStringLiteral("Внимание")) != nullptr; }));
    const ZanthAlertDialog* notice = dialogTitled(QStringLiteral("Внимание"));
    EXPECT_EQ(notice->settings().level, AlertLevel::info);
    EXPECT_EQ(notice->settings().description, "У вас недостаточно прав для удаления");
    EXPECT_EQ(notice->settings().confirmText, "Понятно");
    EXPECT_EQ(dialogTitled(QStringLiteral("Удалить канал")), nullptr) << "not the deletion's question";
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(spinUntil([&] { run(); return dialogTitled(QStringLiteral("Внимание")) == nullptr; }));
    settle();
    EXPECT_TRUE(requestsTo(QStringLiteral("/_matrix/client/api/v1/rooms/"), "POST").empty());
    EXPECT_EQ(wentBack, 0);
    EXPECT_NE(root->getRoomById(own.roomId()), nullptr);
}

TEST_F(ChannelPagesStand, TheReviewCountsMembersByTheRussianPluralAndLeavesOutEmptySections) {
    connectRoot();
    struct Case {
        int members;
        const char* text;
    };
    // The form of the word follows the last digit, except for 11 to 14. So 21 and 101 take the
    // singular, 2 and 3 the second form, 0 and 5 the third, and 11 also takes the third although
    // it ends in 1.
    for (const Case& c : {Case{21, "21 участник"}, Case{3, "3 участника"}, Case{2, "2 участника"},
                          Case{5, "5 участников"}, Case{0, "0 участников"}, Case{11, "11 участников"},
                          Case{101, "101 участник"}})
        EXPECT_EQ(channelMembersCountText(c.members), c.text) << c.members;

    // The review needs just a store, so the values are put in directly through the controllers and
    // setters, without a form or people pickers.
    MessengerChannelState store(*root);
    store.initialize();
    store.nameController()->setText(QStringLiteral("Новости"));
    store.setMembers({channelPerson(kChannelAnnaId, "Соколова Анна"), channelPerson(kChannelPavelId, "Кузнецов Павел"),
                      channelPerson(kChannelMariaId, "Волкова Мария")});
    store.setModerators({});
    {
        auto& review = place(new ChannelCheckDataPage(context(), &store));
        const QStringList texts = review.bodyTexts();
        // The page puts the # in front of the name itself; the store holds the name without it.
        EXPECT_TRUE(texts.contains("#Новости"));
        EXPECT_TRUE(texts.contains("3 участника"));
        // An empty list of moderators is replaced by a hint, whereas an empty description or empty
        // rules lose their heading as well.
        EXPECT_TRUE(texts.contains("Модераторы не выбраны. Вы сможете сделать это в любое время, в настройках"));
        EXPECT_FALSE(texts.contains("Описание"));
        EXPECT_FALSE(texts.contains("Правила"));
    }
    store.aboutController()->setText(QStringLiteral("Главное за неделю"));
    store.setModerators({channelPerson(kChannelPavelId, "Кузнецов Павел")});
    // A second page over the same store, now with a description and one moderator. The hint must
    // give way to the name, while the rules, still empty, stay out.
    auto& review = place(new ChannelCheckDataPage(context(), &store));
    const QStringList texts = review.bodyTexts();
    EXPECT_TRUE(texts.contains("Описание"));
    EXPECT_TRUE(texts.contains("Главное за неделю"));
    EXPECT_FALSE(texts.contains("Правила")) << "no rules, no section";
    EXPECT_TRUE(texts.contains("Кузнецов Павел"));
    EXPECT_FALSE(texts.contains("Модераторы не выбраны. Вы сможете сделать это в любое время, в настройках"));
}

TEST_F(ChannelPagesStand, TheWholeFlowCreatesTheChannelAndEndsInItsRoomWithNoFlowPageLeft) {
    MessengerState& state = connectRoot();
    ZanthRouter router(declareRouteTree());
    MessengerRoutesHooks messengerHooks;
    messengerHooks.root = [&state] { return &state; };
    messengerHooks.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    installMessengerRoutes(router, messengerHooks);
    GlobalDispatchingObserver rootPages;
    DispatchingObserver workspace;
    ChannelRoutesHooks hooks;
    hooks.router = [&router] { return &router; };
    hooks.kit = [this] { return &kit; };
    hooks.root = [&state] { return &state; };
    hooks.repository = messengerHooks.repository;
    hooks.modals = [this] { return modals.get(); };
    hooks.workspace = [&workspace]() -> const DispatchingObserver* { return &workspace; };
    installChannelRoutes(router.routes(), hooks);
    // The people picker as the program builds it.
    router.routes().setBuilder(QStringLiteral("contact_selection_page"), [this, &router](const RouterState& s) -> QWidget* {
        ContactSelectionPageContext picker;
        picker.kit = &kit;
        picker.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        picker.close = [&router] { router.pop(); };
        return new ContactSelectionPage(picker, s.extra.value<ContactSelectionPageInitData>());
    });
    RouterView view(router, kit, &window);
    view.setObservers(&rootPages, &workspace);
    view.resize(1000, 760);
    view.show();
    router.start(QStringLiteral("/messenger"));
    const auto onTop = [&](const QString& name) {
        run();
        return workspace.lastRoute() && workspace.lastRoute()->name == name;
    };
    // Earlier pages of the flow can still exist under the current one, so this goes through the
    // visible flow pages and keeps the last one in child order, or returns null if there is none.
    const auto top = [&]() -> QWidget* {
        QWidget* found = nullptr;
        for (QWidget* candidate : view.findChildren<QWidget*>()) {
            if (candidate->isVisibleTo(&window) &&
                (qobject_cast<ChannelCreatePage*>(candidate) || qobject_cast<ChannelCreateUpdatePage*>(candidate) ||
                 qobject_cast<ContactSelectionPage*>(candidate) || qobject_cast<ChannelCheckDataPage*>(candidate)))
                found = candidate;
        }
        return found;
    };

    auto entering = mnav::goToNewChannelCreatingPage(router);
    ASSERT_TRUE(spinUntil([&] { return onTop("create_channel_entry"); }));
    tap(labelled(&view, "@idCreateChannelBtn"));
    ASSERT_TRUE(spinUntil([&] { return onTop("channel_create_page"); }));
    ChannelCreateUpdatePage* form = view.findChild<ChannelCreateUpdatePage*>();
    ASSERT_TRUE(form);
    typeInto(channelNameEdit(form), "Новости отдела");
    // A tap on a button that is still disabled would be lost, so the test waits until the typed
    // name has enabled it.
    ASSERT_TRUE(spinUntil([&] { run(); return form->nextButton()->showsEnabled(); }));
    tap(form->nextButton());

    // Members: two people of the directory, the user never offered.
    ASSERT_TRUE(spinUntil([&] { return onTop("contact_selection_page"); }));
    ContactSelectionPage* members = nullptr;
    ASSERT_TRUE(spinUntil([&] { members = qobject_cast<ContactSelectionPage*>(top()); return members; }));
    EXPECT_EQ(members->title(), "Добавить участников");
    const MatrixProfile anna = channelPerson(kChannelAnnaId, "Соколова Анна");
    const MatrixProfile pavel = channelPerson(kChannelPavelId, "Кузнецов Павел");
    members->tapProfile(anna);
    members->tapProfile(pavel);
    // The number of people chosen appears in the title, so the title tells when both taps have
    // been taken in.
    ASSERT_TRUE(spinUntil([&] { run(); return members->title() == "Добавить участников (2)"; }));
    tapText(members->bottomActions(), "Далее");

    // Moderators: skipped.
    ASSERT_TRUE(spinUntil([&] { return onTop("channel_select_moderators_page"); }));
    ContactSelectionPage* moderators = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        moderators = qobject_cast<ContactSelectionPage*>(top());
        // Members and moderators are chosen on the same page class, so a type check alone could
        // return the previous step's page. Comparing the pointers rules that out.
        return moderators && moderators != members;
    }));
    EXPECT_EQ(moderators->title(), "Назначить модератора");
    ASSERT_TRUE(spinUntil([&] { run(); return moderators->showsBottomActions(); }));
    tapText(moderators->bottomActions(), "Пропустить");

    ASSERT_TRUE(spinUntil([&] { return onTop("channel_check_data_page"); }));
    auto* review = view.findChild<ChannelCheckDataPage*>();
    ASSERT_TRUE(review);
    EXPECT_TRUE(review->bodyTexts().contains("2 участника"));
    EXPECT_TRUE(review->bodyTexts().contains("Модераторы не выбраны. Вы сможете сделать это в любое время, в настройках"));
    stand.clearRequests();
    tapText(review, "Создать канал");

    ASSERT_TRUE(spinUntil([&] { return onTop("room_page"); }));
    const auto created = requestsTo(QStringLiteral("/_matrix/client/v3/createRoom"), "POST");
    ASSERT_EQ(created.size(), 1u);
    const boost::json::object body = bodyOf(created[0]);
    EXPECT_EQ(body.at("name").as_string(), "Новости отдела");
    EXPECT_EQ(body.at("preset").as_string(), "public_chat");
    // The invitation holds the two chosen people and also the service account, which nobody picked
    // on the way; the creation adds it.
    EXPECT_EQ(ordered(body.at("invite")), ordered(boost::json::array{kChannelAnnaId.toStdString(), kChannelPavelId.toStdString(),
                                                                      kChannelServiceId.toStdString()}));
    for (const char* flow : {"create_channel_entry", "channel_create_page", "contact_selection_page",
                             "channel_select_moderators_page", "channel_check_data_page"})
        EXPECT_FALSE(workspace.containsRouteByName(QString::fromLatin1(flow))) << flow;
    // Takes the room id from the arguments of the route that is open, so the checks below concern
    // the room the user actually landed in and not just any room with that name.
    const QVariant shownRoom = workspace.lastRoute()->arguments.value(QStringLiteral("roomId"));
    ASSERT_TRUE(shownRoom.isValid());
    const RoomPtr room = state.getRoomById(shownRoom.toString());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->name(), "Новости отдела");
    // The form may outlive its route for a moment, so its disappearance is waited for instead of
    // checked at once.
    EXPECT_TRUE(spinUntil([&] { run(); return !view.findChild<ChannelCreateUpdatePage*>(); }))
        << "the form and its store are gone";
}

TEST_F(ChannelPagesStand, ARefusedCreationKeepsTheReviewAndTheFormBelowShowsTheFailure) {
    connectRoot();
    testsupport::StandScript refusing;
    refusing.method = "POST";
    refusing.path = QStringLiteral("/_matrix/client/v3/createRoom");
    // What the homeserver answers for an alias that is taken.
    refusing.status = 400;
    refusing.json = R"({"errcode": "M_ROOM_IN_USE", "error": "Room alias already taken"})";
    stand.script(refusing);
    ChannelCreateUpdatePage& form = openForm(nullptr);
    typeInto(channelNameEdit(&form), "Новости");
    ASSERT_TRUE(nextEnabled(form));
    MessengerChannelState* store = form.store();
    // The members step is skipped here, so the store is given its member directly.
    store->setMembers({channelPerson(kChannelAnnaId, "Соколова Анна")});
    int flowClosed = 0;
    ChannelPagesContext c = context();
    // Both ways out of the flow raise the same counter, so a single zero below rules out going
    // back as well as opening a room.
    c.popToFirst = [&] { ++flowClosed; };
    c.openRoom = [&](const QString&) { ++flowClosed; };
    // The review lies over the form, as in the flow; the dialog is the form's.
    auto* review = new ChannelCheckDataPage(c, store, &window);
    review->resize(420, 800);
    review->show();
    run();
    runSync(review->create());
    ASSERT_TRUE(spinUntil([&] { run(); return showing("Произошла ошибка"); }));
    EXPECT_EQ(flowClosed, 0) << "a failure leaves the flow open";
    EXPECT_EQ(store->channel(), nullptr);
    bool serverText = false;
    // Looks for the exact two-line text in the visible text views, so a dialog with the right
    // title but a different message does not pass.
    for (const TextView* view : window.findChildren<TextView*>())
        serverText = serverText || (view->isVisible() &&
                                    view->text() == "Произошла неизвестная ошибка.\nНе удалось создать канал");
    EXPECT_TRUE(serverText) << "the store's failure text is shown";
    EXPECT_TRUE(store->error().isEmpty()) << "the error is taken once it is shown";
    EXPECT_TRUE(review->isVisible());
    tapText(&window, "Хорошо");
    ASSERT_TRUE(spinUntil([&] { run(); return !showing("Произошла ошибка"); }));
    // Deleted by hand before the fixture drops the form, because the review points to the form's
    // store.
    delete review;
}
