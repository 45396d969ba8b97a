/*
 * Checks that ListModel turns a new list into the smallest named row signals expected for it, and
 * that those signals are enough to rebuild the list. Short texts such as "a b2" are parsed into
 * rows; a Replay copies the model's rows, applies the signals to its copy and records their names.
 * The table test then compares names, replayed rows and the model's own rows, while captured log
 * messages show what the model and Qt's model tester complained about. The last test covers roles,
 * a list handed in from inside a signal, and an explicit reset.
 */
#include "common/qt_printers.h"
#include "zanth_common/ui/bind/list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

using namespace zanth;

namespace {

// The key identifies a row across two lists, while equality also compares the value: "b" and "b7"
// are the same row, changed.
struct Row {
    QString key;
    int value = 0;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print rows readably. The value is printed even when it is 0, so the row
// written as "a" shows up as "a0".
std::ostream& operator<<(std::ostream& os, const Row& row) {
    return os << row.key.toStdString() << row.value;
}

using Model = ListModel<Row, QString>;

// Returned as a temporary, so the model is built in place in the caller; a QObject can be neither
// copied nor moved.
Model makeModel() {
    return Model([](const Row& row) { return row.key; });
}

// "a b2 c": a key of letters, then the value (0 when left out).
QList<Row> rows(const QString& text) {
    QList<Row> out;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        // Walks back over the trailing digits to find where the key ends. For "b2" it stops at 1,
        // giving key "b" and value 2; for "a" it stays at 1, and toInt() of the empty rest gives
        // 0.
        qsizetype digits = word.size();
        while (digits > 0 && word.at(digits - 1).isDigit())
            --digits;
        out.append(Row{word.left(digits), word.mid(digits).toInt()});
    }
    return out;
}

// Keeps the log messages of its lifetime, by category, from the test's output.
class CapturedMessages {
public:
    // The pointer is set before the handler is installed, because handle() uses it unchecked.
    // There is one static pointer, so two captures must not overlap.
    CapturedMessages() {
        s_current = this;
        m_previous = qInstallMessageHandler(&CapturedMessages::handle);
    }
    // Reverse order of the constructor: the old handler is back before the pointer is cleared, so
    // no message meets a null pointer.
    ~CapturedMessages() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList of(const char* category) const { return m_messages.value(QString::fromLatin1(category)); }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text) {
        s_current->m_messages[QString::fromLatin1(context.category ? context.category : "default")] << text;
    }
    static inline CapturedMessages* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QHash<QString, QStringList> m_messages;
};

// Plays the model's signals onto a copy of the rows it started with, and names them:
// "insert 3-4", "remove 1-1", "move 3->0" (Qt's numbers: the destination counts rows before
// the move), "change 1-2", "reset", "layout".
class Replay {
public:
    // Build it once the model holds its starting rows, since changes are applied to this copy. The
    // connections use m_context as receiver and so end with the Replay, even if the model lives
    // on.
    Replay(Model& model) : rows(model.items()) {
        const QModelIndex root;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this, &model](const QModelIndex&, int first, int last) {
                             names << QString("insert %1-%2").arg(first).arg(last);
                             // Ascending order keeps every index valid, as each inserted row makes
                             // room for the next. The content is read from the model at the time
                             // of the signal.
                             for (int row = first; row <= last; ++row)
                                 rows.insert(row, model.item(row));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             names << QString("remove %1-%2").arg(first).arg(last);
                             rows.remove(first, last - first + 1);
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsMoved, &m_context,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                names << QString("move %1->%2").arg(first).arg(destination);
                const QList<Row> moved = rows.mid(first, last - first + 1);
                rows.remove(first, moved.size());
                // Once the block is taken out, a destination below it lies too far down by the
                // block's size. "move 1->4" on a b c d e removes b and inserts it at 4 - 1 = 3,
                // giving a c d b e; a move upwards needs no correction.
                const int at = destination > first ? destination - int(moved.size()) : destination;
                for (qsizetype i = 0; i < moved.size(); ++i)
                    rows.insert(at + i, moved.at(i));
            });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this, &model](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                             names << QString("change %1-%2").arg(topLeft.row()).arg(bottomRight.row());
                             for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                                 rows[row] = model.item(row);
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this, &model] {
            names << "reset";
            rows = model.items();
        });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &m_context, [this, &model] {
            names << "layout";
            // Copies everything, as the reset handler does, so the rows would match whatever
            // happened; only the recorded name reveals that the model fell back to this.
            rows = model.items();
        });
    }

    QList<Row> rows;
    QStringList names;

private:
    QObject m_context;
};

// One row of the table: the model holds `before`, is given `set`, and must send exactly the
// signals in `expected`, in that order.
struct DiffCase {
    const char* name;
    const char* before;
    const char* set;
    QStringList expected;
    // Set for lists with repeated keys, where later duplicates are dropped. The test then also
    // expects exactly one logged message.
    const char* shown = nullptr; // when not `set` itself
};

} // namespace

TEST(ListModel, NewListsArriveAsRowChangesByKey) {
    // Each signal's numbers refer to the rows as the previous signals left them. In "mixed", a b c
    // d e loses d, then b, leaving a c e; the move gives e a c, the insert e a x c, and the change
    // turns e into e2. Removing from the back keeps the earlier indices valid.
    const std::vector<DiffCase> cases = {
        {"append a page", "a b c", "a b c d e", {"insert 3-4"}},
        {"prepend", "a b c", "x y a b c", {"insert 0-1"}},
        {"insert inside", "a b c", "a x b c", {"insert 1-1"}},
        {"remove one", "a b c d", "a c d", {"remove 1-1"}},
        {"remove two runs", "a b c d e f", "a d f", {"remove 4-4", "remove 1-2"}},
        {"move one to the front", "a b c d", "d a b c", {"move 3->0"}},
        {"move one to the back", "a b c d", "b c d a", {"move 0->4"}},
        {"move one down a little", "a b c d e", "a c d b e", {"move 1->4"}},
        {"swap", "a b", "b a", {"move 0->2"}},
        {"swap the ends", "a b c d", "d b c a", {"move 3->0", "move 1->4"}},
        {"one up, others changed", "a b c d e", "a2 d b c3 e", {"move 3->1", "change 0-0", "change 3-3"}},
        {"one down inside", "a b c d e", "a c d b e", {"move 1->4"}},
        {"two moved", "a b c d e", "e d a b c", {"move 4->0", "move 4->1"}},
        {"reverse", "a b c d", "d c b a", {"move 2->4", "move 1->4", "move 0->4"}},
        {"change one", "a b c", "a b7 c", {"change 1-1"}},
        {"change neighbours", "a b c d", "a2 b2 c d2", {"change 0-1", "change 3-3"}},
        {"moved and changed", "a b c", "c5 a b", {"move 2->0", "change 0-0"}},
        {"mixed",
         "a b c d e",
         "e2 a x c",
         {"remove 3-3", "remove 1-1", "move 2->0", "insert 2-2", "change 0-0"}},
        {"replace every key", "a b", "c d", {"remove 0-1", "insert 0-1"}},
        {"empty to full", "", "a b c", {"insert 0-2"}},
        {"full to empty", "a b c", "", {"remove 0-2"}},
        {"the same list", "a b1", "a b1", {}},
        {"repeated keys: the first counts",
         "a b",
         "b1 c a c2 b2",
         {"move 0->2", "insert 1-1", "change 0-0"},
         "b1 c a"},
        {"repeated keys into an empty model", "", "a a a3", {"insert 0-0"}, "a"},
    };
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model model = makeModel();
        model.setItems(rows(c.before));
        // Created after the first setItems(), so just the second one is judged, and before the
        // tester, whose Warning mode reports problems through the log instead of aborting.
        CapturedMessages messages;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        Replay replay(model);

        model.setItems(rows(c.set));

        const QList<Row> shown = rows(c.shown ? c.shown : c.set);
        EXPECT_EQ(replay.names, c.expected);
        EXPECT_EQ(replay.rows, shown) << "the signals played onto the old rows";
        EXPECT_EQ(model.items(), shown);
        EXPECT_EQ(messages.of("lumo.bind").size(), c.shown ? 1 : 0) << messages.of("lumo.bind").join('\n');
        EXPECT_TRUE(messages.of("qt.modeltest").isEmpty()) << messages.of("qt.modeltest").join('\n');
    }
}

TEST(ListModel, AnswersItsRolesResetsOnRequestAndTakesAListFromItsOwnSlot) {
    Model model = makeModel();
    model.setDisplay([](const Row& row) { return row.key.toUpper(); });
    model.setItems(rows("a b1"));
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole), "B");
    EXPECT_EQ(model.data(model.index(1), Model::ItemRole).value<Row>(), (Row{"b", 1}));
    EXPECT_FALSE(model.data(model.index(1), Qt::DecorationRole).isValid());
    // The model has two rows, so index(2) is already past the end and must give an invalid value.
    EXPECT_FALSE(model.data(model.index(2), Model::ItemRole).isValid());

    // A view that hands in the next list from inside a signal gets it after the current one.
    Replay replay(model);
    bool handedOn = false;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model, [&] {
        // The flag is set before the nested call. Inserting d fires rowsInserted again, and
        // without the flag that would hand the list in once more.
        if (!std::exchange(handedOn, true))
            model.setItems(rows("a b1 c d"));
    });
    model.setItems(rows("a b1 c"));
    // Two separate inserts show that the list with d was compared with the finished "a b1 c", not
    // mixed into the change still being announced.
    EXPECT_EQ(replay.names, (QStringList{"insert 2-2", "insert 3-3"}));
    EXPECT_EQ(model.items(), rows("a b1 c d"));

    replay.names.clear();
    // setItems() would announce these all-new keys as a remove and an insert; resetItems() must
    // send a single reset instead.
    model.resetItems(rows("x y"));
    EXPECT_EQ(replay.names, QStringList{"reset"});
    EXPECT_EQ(replay.rows, rows("x y"));
}
