/*
 * Merges two fixture directories into one temporary folder, the shared one first and the line's
 * own over it, and points the stand's options at the result.
 */
#include "stand_line.h"

#include "clone_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace ui_testing {

namespace {

// Copies every file under `from` into `to`, over what is there.
void copyTree(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy() refuses an existing target, so without this the second tree could not
        // replace files of the first.
        QFile::remove(target);
        if (!QFile::copy(source, target))
            throw std::runtime_error("cannot copy " + source.toStdString());
    }
}

} // namespace

testsupport::TestStand::Options standWithTheLinesDirectory() {
    // QTemporaryDir deletes its folder when destroyed; being static keeps the files there for
    // later calls. If copying throws, the next call tries again.
    static QTemporaryDir folder;
    static const bool copied = [] {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder for the stand's fixtures");
        copyTree(testsupport::teststandFixturesDir(), folder.path());
        copyTree(testsupport::sourceDir() + "/tests/app/zanth_common/ui/components/stand_line",
                 folder.path());
        return true;
    }();
    Q_UNUSED(copied);
    testsupport::TestStand::Options options;
    options.fixturesDir = folder.path();
    return options;
}

} // namespace ui_testing
