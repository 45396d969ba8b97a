// File tiles and grids, and the charts.

#include "common/qt_printers.h"
#include "zanth_common/ui/components/charts/zanth_linear_diagrams.h"
#include "zanth_common/ui/components/charts/zanth_segmented_chart.h"
#include "zanth_common/ui/components/files/attached_files_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/cabinet_styles.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Checks how file tiles and charts turn their data into what is drawn. The helper builds an
// attached file with a given size and status, and the tile tests read back the size text, the
// outline colour and the remove button, or wait for a picture to fail. The grid test follows a
// click on a remove button back to an index in the caller's own list. The chart tests compare
// legends, segments and bar widths with small data sets, then measure the contrast of the legend
// texts against the colour of their chips.
AttachedFile file(QString path, std::optional<std::int64_t> size, FileStatus status,
                  AttachedFileType type = AttachedFileType::doc) {
    AttachedFile f(std::move(path), size, type);
    f.fileStatus = status;
    return f;
}

} // namespace

TEST(ZanthFileWrapper, OutlineBadgeAndRemoveFollowTheFile) {
    KitContext kit;
    ZanthFileWrapper stored(kit, file("/tmp/a.doc", 1536, FileStatus::done), 0);
    // Sizes are divided by 1024 and shown with one decimal: 1536 / 1024 = 1.5.
    EXPECT_EQ(stored.sizeText(), "1.5 Кб");
    EXPECT_EQ(stored.borderColour(), QColor(0xFF42AB44));
    EXPECT_EQ(stored.removeButton(), nullptr);
    ZanthFileWrapper temp(kit, file("/tmp/b.pdf", std::nullopt, FileStatus::temp), 0);
    EXPECT_FALSE(temp.borderColour().has_value()) << "a file not yet stored has no outline";
    EXPECT_EQ(temp.badge(), nullptr);
    ZanthFileWrapper failed(kit, file("/tmp/c.png", 10, FileStatus::error, AttachedFileType::image), 0, {},
                            {}, true);
    EXPECT_EQ(failed.borderColour(), QColor(0xFF7D7E7F));
    // Two odd inputs in one tile: a name of 10000 characters has to construct without trouble, and
    // a size of -5 is shown as 0.0 of the smallest unit.
    ZanthFileWrapper strange(kit, file(QString(10000, QLatin1Char('x')), -5, FileStatus::clean), 0);
    EXPECT_EQ(strange.sizeText(), "0.0 Б") << "a negative size counts as none of it";
}

// A picked picture that cannot be drawn (an empty file) gets a tile with its name and no word of a
// failed load: nothing was loaded or sent yet, and "Не удалось загрузить" read as a failed upload.
TEST(ZanthFileWrapper, APictureThatCannotBeReadShowsAnErrorTileWithItsName) {
    KitContext kit;
    ZanthFileWrapper missing(kit, file("/nonexistent/folder/plan.png", 0, FileStatus::temp, AttachedFileType::image), 0);
    missing.resize(200, 200);
    missing.show();
    QWidget* error = nullptr;
    // The failure is reported some time after the tile is shown, so the loop polls by name and
    // stops as soon as the error tile exists. It gives up after 200 rounds of 10 ms, about two
    // seconds.
    for (int i = 0; i < 200 && !(error = missing.findChild<QWidget*>(QStringLiteral("ZanthFileWrapperError"))); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(error) << "no error tile for an unreadable picture";
    QTest::qWait(20);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->size(), missing.size()) << "the tile fills its cell";
    QStringList texts;
    // All the text under the error tile is collected, so one extra line of any wording would break
    // the comparison. The name is the last part of the path, without its folders.
    for (TextView* view : error->findChildren<TextView*>())
        texts << view->text();
    EXPECT_EQ(texts, QStringList{"plan.png"});
    EXPECT_EQ(error->accessibleName(), "plan.png");
}

TEST(AttachedAndStorageFilesView, RemovingANewFileReportsItsIndexAmongTheNewFiles) {
    KitContext kit;
    AttachedAndStorageFilesView::Settings settings;
    settings.storedFiles = {file("/s/one.doc", 1, FileStatus::done),
                            file("/s/two.doc", 1, FileStatus::error)};
    settings.newFiles = {file("/n/a.doc", 1, FileStatus::temp), file("/n/b.doc", 1, FileStatus::temp)};
    // The second new file is also listed as failed, yet its tile is expected to have no outline:
    // its status is still temp.
    settings.failedFiles = {settings.newFiles[1]};
    QList<int> removedNew;
    settings.onRemoveNew = [&removedNew](const AttachedFile&, int index) { removedNew << index; };
    settings.onRemoveStored = [](const AttachedFile&, int) {};
    AttachedAndStorageFilesView grid(kit, settings);
    grid.resize(336, grid.heightForWidth(336));
    grid.show();
    ASSERT_EQ(grid.tiles().size(), 4);
    EXPECT_EQ(grid.addTile(), nullptr) << "without an add callback the grid ends with the last file";
    EXPECT_EQ(grid.tiles()[1]->borderColour(), QColor(0xFF7D7E7F)) << "a stored file in error";
    EXPECT_FALSE(grid.tiles()[3]->borderColour().has_value());
    // The tiles run stored files first, then new ones. Tile 3 is therefore the new file at 3 - 2 =
    // 1, and the callback gets that 1 and not the position in the grid.
    QTest::mouseClick(grid.tiles()[3]->removeButton(), Qt::LeftButton);
    EXPECT_EQ(removedNew, QList<int>{1});
    // Three tiles of 104 and two gaps of 12 fill 336, so four tiles take two rows: 2 * 104 + 12 =
    // 220.
    EXPECT_EQ(grid.heightForWidth(336), 2 * 104 + 12);
}

TEST(Charts, NoDataLegendIntegersAndBarWidths) {
    KitContext kit;
    ZanthSegmentedChart::Settings empty;
    // Entries exist but their values are all zero, which counts as no data: one legend text and
    // one grey segment replace them.
    empty.data = {{"Отпуск", 0}, {"Больничный", 0}};
    ZanthSegmentedChart none(kit, empty);
    EXPECT_EQ(none.legend(), QStringList{"Нет сведений"});
    ASSERT_EQ(none.ring()->segments().size(), 1);
    EXPECT_EQ(none.ring()->segments()[0].first, QColor(0xFFEBEDF0));
    EXPECT_NE(none.line(), nullptr) << "collapsed: the one-line diagram under the tile";

    ZanthSegmentedChart::Settings some;
    some.data = {{"Отпуск", 2.7}, {"Командировка", 0}, {"Больничный", -1}, {"Учёба", 3}};
    some.isExpanded = true;
    ZanthSegmentedChart chart(kit, some);
    EXPECT_EQ(chart.legend(), (QStringList{"Отпуск 2", "Учёба 3"})) << "only positive values, integer parts";
    EXPECT_EQ(chart.line(), nullptr);

    const QList<double> widths = ZanthLinearDiagrams::targetWidths({{"a", 1}, {"b", 3}}, 574);
    // The widths keep the ratio of the values, 1 to 3, and need not fill the 574 given: together
    // they take 400. A lone zero value gets width 0.
    EXPECT_EQ(widths, (QList<double>{100, 300}));
    EXPECT_EQ(ZanthLinearDiagrams::targetWidths({{"a", 0}}, 574), QList<double>{0});
    ZanthOneLineDiagram line(kit, 4, {{"a", 1}, {"b", 3}}, [](const QString& n) -> std::optional<QColor> {
        return n == "a" ? std::optional<QColor>(Qt::red) : std::nullopt;
    });
    EXPECT_EQ(line.segments()[0].first, QColor(Qt::red));
    // A segment holds its share of the total, here 3 / (1 + 3) = 0.75. The colour callback returns
    // nothing for "b", which is allowed.
    EXPECT_EQ(line.segments()[1].second, 0.75);

    LineDashedPainter dashes(40, Qt::black);
    EXPECT_EQ(dashes.dashes().size(), 3);
}

// Each legend chip's text reads at 4.5:1 or better on its chip: white where the palette colour
// allows it (the blue), the near-black elsewhere (the yellow above all).
TEST(Charts, LegendTextsReadOnEveryPaletteColour) {
    KitContext kit;
    ZanthSegmentedChart::Settings settings;
    for (int i = 0; i < 10; ++i)
        settings.data.append({QStringLiteral("Вид %1").arg(i), double(i + 1)});
    settings.isExpanded = true;
    ZanthSegmentedChart chart(kit, settings);
    int white = 0;
    int texts = 0;
    for (const TextView* text : chart.findChildren<TextView*>()) {
        const QString name = text->text().trimmed();
        if (!name.startsWith(QStringLiteral("Вид")))
            continue;
        // Skips the three letters and the space: "Вид 7" gives 7, the index its chip colour was
        // taken by.
        const int index = name.mid(4).toInt();
        const Argb chip = getColorByIndex(index);
        const Argb colour = text->style().colour.rgba();
        EXPECT_GE(contrastRatio(colour, chip), 4.5) << name.toStdString();
        white += colour == 0xFFFFFFFF ? 1 : 0;
        ++texts;
    }
    // Without this count the test would pass even if the filter above matched no text at all.
    EXPECT_EQ(texts, 10);
    EXPECT_EQ(white, 1) << "only the blue keeps the white text";
}

// The cabinet's absences colour the chips with mid tones on which neither white nor the near black
// reads (its blue and red in the light theme): the text is black there, and reads on every one.
TEST(Charts, LegendTextsReadOnTheAbsencesColoursInBothThemes) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        KitContext kit;
        // The theme is set before the chart is built. The kit is also declared first, so it
        // outlives the chart, whose colour callback refers to it.
        kit.setBrightness(brightness);
        ZanthSegmentedChart::Settings settings;
        for (int i = 0; i < 12; ++i)
            settings.data.append({QStringLiteral("Вид %1").arg(i), double(i + 1)});
        settings.isExpanded = true;
        settings.colour = [&kit](const QString& name) -> std::optional<QColor> {
            return qcolor(kit.theme().pick(kCabinetStyle.absence[name.mid(4).toInt()]));
        };
        ZanthSegmentedChart chart(kit, settings);
        int texts = 0;
        for (const TextView* text : chart.findChildren<TextView*>()) {
            const QString name = text->text().trimmed();
            if (!name.startsWith(QStringLiteral("Вид")))
                continue;
            // The chip's colour is picked again from the same style and theme as in the callback,
            // so the contrast is measured against the light or dark variant in use.
            const Argb chip = kit.theme().pick(kCabinetStyle.absence[name.mid(4).toInt()]);
            EXPECT_GE(contrastRatio(text->style().colour.rgba(), chip), 4.5)
                << name.toStdString() << (kit.theme().isDark() ? " dark" : " light");
            ++texts;
        }
        EXPECT_EQ(texts, 12);
    }
}
