/*
 * Tests the comma-text conversion and the profile table. Two parameterised suites check
 * ToCommaText and FromCommaText: the first with round-trip cases, where writing and reading are
 * inverse, the second with loose input that only the reader must accept. TableOf builds tables
 * whose Betreff is derived from each Name, so a test can tell whether whole records moved. Names
 * reads the names of records 1 to ProfileCount. The table is indexed from 1 and holds 100 records.
 * Profile throws std::out_of_range outside 1 to 100, and Delete ignores numbers outside the
 * records in use.
 */
#include "reports/profiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ventolux;

namespace {

struct CommaCase {
    const char* name;
    QStringList lines;
    QString text;
};

class CommaTextWriteTest : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaTextWriteTest, WritesAndReadsBack)
{
    const CommaCase& c = GetParam();
    // An item is quoted if it is empty as the only line, or if it holds a blank, a comma, a tab or
    // a quote; inner quotes are doubled. The string sag "hi" becomes "sag ""hi""". A single empty
    // line is written as two quotes so that it differs from no lines at all, which gives the empty
    // string.
    EXPECT_EQ(ToCommaText(c.lines), c.text);
    EXPECT_EQ(FromCommaText(c.text), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommaTextWriteTest,
    ::testing::Values(
        CommaCase{"no_lines", {}, ""},
        CommaCase{"one_empty_line", {""}, "\"\""},
        CommaCase{"default_nix", {"nix"}, "nix"},
        CommaCase{"two_lines", {"Hallo", "Welt"}, "Hallo,Welt"},
        CommaCase{"blank_is_quoted", {"Hallo Welt"}, "\"Hallo Welt\""},
        CommaCase{"comma_is_quoted", {"a,b", "c"}, "\"a,b\",c"},
        CommaCase{"quotes_doubled", {"sag \"hi\""}, "\"sag \"\"hi\"\"\""},
        CommaCase{"lone_quote", {"\""}, "\"\"\"\""},
        CommaCase{"tab_is_quoted", {"a\tb"}, "\"a\tb\""},
        CommaCase{"empty_line_inside", {"a", "", "b"}, "a,,b"},
        CommaCase{"empty_last_line", {"a", ""}, "a,"},
        CommaCase{"empty_first_line", {"", "a"}, ",a"},
        CommaCase{"umlauts_unquoted", {"Grüße", "73 de DL1ABC"}, "Grüße,\"73 de DL1ABC\""},
        CommaCase{"leading_blank_kept", {"  eingerückt"}, "\"  eingerückt\""}),
    [](const auto& info) { return std::string(info.param.name); });

class CommaTextReadTest : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaTextReadTest, Reads)
{
    // Unlike in the round-trip cases, "a, " yields only "a": a blank after the last comma gives no
    // empty item, while "a," gives a trailing empty one. Only blanks give no lines, but ",," gives
    // three empty ones.
    EXPECT_EQ(FromCommaText(GetParam().text), GetParam().lines) << GetParam().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommaTextReadTest,
    ::testing::Values(
        CommaCase{"unquoted_blank_splits", {"zwei", "Worte"}, "zwei Worte"},
        CommaCase{"blanks_around_items", {"a", "b"}, "  a ,  b  "},
        CommaCase{"blank_after_trailing_comma", {"a"}, "a, "},
        CommaCase{"only_blanks", {}, "   "},
        CommaCase{"only_commas", {"", "", ""}, ",,"},
        CommaCase{"line_breaks_separate", {"a", "b"}, "a\r\nb"},
        CommaCase{"quote_inside_unquoted", {"a\"b"}, "a\"b"},
        CommaCase{"text_after_closing_quote", {"ab", "cd"}, "\"ab\"cd"},
        CommaCase{"unterminated_quote", {"offen, bis zum Ende"}, "\"offen, bis zum Ende"},
        CommaCase{"quoted_then_blank_then_comma", {"a b", "c"}, "\"a b\" , c"},
        CommaCase{"nul_ends_text", {"a"}, QString::fromUtf16(u"a\0,b", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

ProfileTable TableOf(std::initializer_list<const char*> names)
{
    ProfileTable t;
    for (const char* n : names) {
        // Add appends behind the last record in use, so the new record is found at ProfileCount.
        EXPECT_TRUE(t.Add(QString::fromUtf8(n)));
        ProfileRecord& p = t.Profile(t.ProfileCount);
        // Betreff is derived from Name so that a later check can tell whether every field moved
        // with its record.
        p.Betreff = QStringLiteral("Betreff ") + p.Name;
        p.WieWinGT = true;
    }
    return t;
}

QStringList Names(const ProfileTable& t)
{
    QStringList names;
    for (int k = 1; k <= t.ProfileCount; ++k)
        names.append(t.Profile(k).Name);
    return names;
}

struct DeleteCase {
    const char* name;
    int k;
    QStringList namesAfter;
};

class ProfileDeleteTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(ProfileDeleteTest, MovesLaterProfilesDown)
{
    ProfileTable t = TableOf({"Read", "DB0ABC", "DB0XYZ", "Wetter"});
    // A copy taken before the delete, to compare with the record that moves into slot 2.
    const ProfileRecord third = t.Profile(3);
    t.Delete(GetParam().k);
    EXPECT_EQ(Names(t), GetParam().namesAfter);
    EXPECT_EQ(t.ProfileCount, 3);
    // The slot that held the last record is reset to a default-constructed record.
    EXPECT_EQ(t.Profile(4), ProfileRecord()) << "the last record in use before becomes empty";
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(t.Profile(k).Betreff, QStringLiteral("Betreff ") + t.Profile(k).Name);
    if (GetParam().k == 2) {
        EXPECT_EQ(t.Profile(2), third) << "the whole record moves, not only its name";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Of4, ProfileDeleteTest,
    ::testing::Values(DeleteCase{"second", 2, {"Read", "DB0XYZ", "Wetter"}},
                      DeleteCase{"first_makes_second_the_read_frame", 1, {"DB0ABC", "DB0XYZ", "Wetter"}},
                      DeleteCase{"last", 4, {"Read", "DB0ABC", "DB0XYZ"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileTableTest, HoldsAtMostHundred)
{
    ProfileTable t;
    for (int k = 1; k <= MaxProfiles; ++k)
        ASSERT_TRUE(t.Add(QStringLiteral("P%1").arg(k)));
    EXPECT_EQ(t.ProfileCount, 100);
    EXPECT_FALSE(t.Add(QStringLiteral("P101")));
    EXPECT_EQ(t.ProfileCount, 100);
    EXPECT_EQ(t.Profile(100).Name, QStringLiteral("P100"));
    // The index range is 1 to 100, independent of ProfileCount.
    EXPECT_THROW(t.Profile(0), std::out_of_range);
    EXPECT_THROW(t.Profile(101), std::out_of_range);
    t.Delete(100);
    EXPECT_EQ(t.ProfileCount, 99);
    // Slot 100 stays addressable after the delete and holds a default record.
    EXPECT_EQ(t.Profile(100), ProfileRecord());
}

TEST(ProfileTableTest, DeleteOutsideTheUsedRecordsDoesNothing)
{
    ProfileTable t = TableOf({"A", "B"});
    const ProfileTable before = t;
    // Zero, one past the last record in use and one past the capacity must all be ignored.
    t.Delete(0);
    t.Delete(3);
    t.Delete(101);
    EXPECT_EQ(Names(t), Names(before));
    ProfileTable empty;
    empty.Delete(1);
    EXPECT_EQ(empty.ProfileCount, 0);
}

TEST(ProfileTableTest, NewProfileTakesAnyNameAndEmptyFields)
{
    ProfileTable t = TableOf({"A"});
    // Add accepts a null string and a duplicate name. The new record is default apart from its
    // Name, unlike those made by TableOf.
    ASSERT_TRUE(t.Add(QString()));
    ASSERT_TRUE(t.Add(QStringLiteral("A")));
    EXPECT_EQ(Names(t), QStringList({"A", "", "A"}));
    ProfileRecord expected;
    expected.Name = QStringLiteral("A");
    EXPECT_EQ(t.Profile(3), expected);
}

} // namespace
