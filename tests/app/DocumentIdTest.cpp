// The document ID read from a list cell or a command's text.

#include "app/DocumentId.h"

#include <QString>
#include <gtest/gtest.h>

TEST(DocumentId, OnlyANumberAboveZeroIsAnId)
{
    const struct {
        const char *text;
        qint64 id; // 0: none
    } cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"\t42\n", 42},
        {"007", 7},
        {"9223372036854775807", 9223372036854775807LL},
        {"0", 0},
        {"000", 0},
        {"-3", 0},
        {"+3", 0},
        {"", 0},
        {"   ", 0},
        {"1 OR 1=1", 0},
        {"4;DROP", 0},
        {"4.5", 0},
        {"1e3", 0},
        {"0x10", 0},
        {"1 2", 0},
        {"99999999999999999999", 0},
        {"9223372036854775808", 0},
    };
    for (const auto &c : cases) {
        const std::optional<qint64> id = DocumentId::read(QString::fromLatin1(c.text));
        EXPECT_EQ(id.has_value(), c.id != 0) << c.text;
        EXPECT_EQ(id.value_or(0), c.id) << c.text;
    }
    // Digits of other scripts are no ID either.
    EXPECT_FALSE(DocumentId::read(u"\u0661\u0662"));
}
