#include "common/qt_printers.h"
#include "zanth_common/services/files/download_attachment.h"

#include <gtest/gtest.h>

using namespace zanth;

TEST(DownloadAttachment, FileNameOfTheContentDispositionIsAPlainName) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"(attachment; filename="a.pdf")", "a.pdf"},
        {R"(attachment; filename="Отчёт 2024.xlsx")", "Отчёт 2024.xlsx"},
        {R"(attachment; filename="../../etc/passwd")", "passwd"},
        {R"(attachment; filename="C:\Windows\x.dll")", "x.dll"},
        {R"(attachment; filename="..")", ""},
        {"attachment; filename=\"a\x01\nb.txt\"", "ab.txt"},
        {R"(attachment; filename="dir/")", ""},
        {"attachment; filename=a.pdf", ""},
        {R"(attachment; filename="only one quote)", ""},
    };
    for (const auto& [header, name] : cases)
        EXPECT_EQ(attachmentFileName(QString::fromUtf8(header)), QString::fromUtf8(name)) << header;
}
