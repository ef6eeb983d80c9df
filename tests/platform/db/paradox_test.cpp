/*
 * Writes Paradox tables into a temporary folder and reads them back, to check the order of the
 * rows, the index file beside the table and the refusal of an index that does not belong. Rows are
 * handed over unsorted, so the order read back is the writer's work. The random generators have
 * fixed seeds, so a failing run can be repeated.
 */
#include "platform/db/ParadoxTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{

using Type = ParadoxField::Type;

// Wide records: each row a key and sixteen texts of 250 characters. A long text key makes a table
// of some thousand rows need an index of two levels; a number key has negative keys too.
ParadoxContents wideTable(int rows, unsigned seed, bool textKey = false)
{
    ParadoxContents contents;
    contents.fields << (textKey ? ParadoxField::alpha("Nr", 250) : ParadoxField::of("Nr", Type::Long));
    for (int i = 0; i < 16; ++i)
        contents.fields << ParadoxField{QStringLiteral("Tekst%1").arg(i), Type::Alpha, 250};
    contents.primaryKeyFields = 1;
    std::vector<int> keys(rows);
    // With 3 rows the number keys are -3, 4 and 11; text keys start at 0. Below, text keys are
    // padded to six digits, so that 000007 sorts before 000014 as the numbers do.
    for (int i = 0; i < rows; ++i)
        keys[i] = textKey ? i * 7 : i * 7 - rows;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
    for (const int key : keys) {
        QVariantList row{textKey ? QVariant(QStringLiteral("%1").arg(key, 6, 10, QLatin1Char('0'))) : QVariant(key)};
        for (int i = 0; i < 16; ++i)
            row << QStringLiteral("regel %1 veld %2").arg(key).arg(i);
        contents.rows << row;
    }
    return contents;
}

TEST(ParadoxTableTest, AKeyedTableIsWrittenInKeyOrderWithAnIndexThatCoversIt)
{
    QTemporaryDir dir;
    // A table without rows must get an index file too, so 0 is a case of its own.
    for (const auto &[rows, textKey] : {std::pair{0, false}, std::pair{3, false}, std::pair{1500, true}}) {
        SCOPED_TRACE(rows);
        // The smallest key wideTable() makes: i * 7 - rows for i = 0 gives -rows, and a text key
        // starts at 0.
        const int first = textKey ? 0 : -rows;
        const QString path = dir.filePath(QStringLiteral("Groot%1.db").arg(rows));
        ParadoxTable::write(path, wideTable(rows, 7, textKey));
        ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Groot%1.px").arg(rows))));

        // read() checks the index against the table's rows.
        const ParadoxContents back = ParadoxTable::read(path);
        EXPECT_EQ(back.primaryKeyFields, 1);
        ASSERT_EQ(back.rows.size(), rows);
        for (int i = 0; i < rows; ++i) {
            ASSERT_EQ(back.rows[i][0].toInt(), first + i * 7) << i;
            // Column 0 is the key, so column 16 holds "veld 15". Its text carries the key, which
            // shows that the row moved as a whole when it was sorted.
            ASSERT_EQ(back.rows[i][16].toString(), QStringLiteral("regel %1 veld 15").arg(first + i * 7));
        }
    }
}

TEST(ParadoxTableTest, RowsOfEqualKeysKeepTheOrderTheyWereGivenIn)
{
    // Keys of a text and a number, a few hundred of them over many rows given shuffled: large
    // enough that the rows are sorted in parts. Volgnr says where each row came.
    QTemporaryDir dir;
    for (const int rows : {5, 60'000}) {
        SCOPED_TRACE(rows);
        // The 2 makes Rekening and Periode the key. Volgnr stays outside it, so it cannot help the
        // sort put equal keys in order.
        ParadoxRecords records({ParadoxField::alpha("Rekening", 20), ParadoxField::of("Periode", Type::Long),
                                ParadoxField::of("Volgnr", Type::Long)},
                               2);
        std::mt19937 random(rows);
        for (int i = 0; i < rows; ++i) {
            const qsizetype r = records.append();
            // 40 accounts and 9 periods (-4 to 4) give at most 360 keys, so 60,000 rows hold about
            // 167 rows for each key.
            records.setText(r, 0, QStringLiteral("%1").arg(8000 + int(random() % 40)));
            records.setWhole(r, 1, int(random() % 9) - 4);
            records.setWhole(r, 2, i);
        }
        const QString path = dir.filePath(QStringLiteral("Gelijk%1.db").arg(rows));
        ParadoxTable::writeRecords(path, records);

        const ParadoxContents back = ParadoxTable::read(path);
        ASSERT_EQ(back.rows.size(), rows);
        for (int i = 1; i < rows; ++i) {
            const QVariantList &a = back.rows[i - 1], &b = back.rows[i];
            const auto key = [](const QVariantList &row) {
                return std::pair(row[0].toString(), row[1].toInt());
            };
            // Either the key rises, or it is equal and Volgnr rises; two equal keys that changed
            // places fail on the second part.
            ASSERT_TRUE(key(a) < key(b) || (key(a) == key(b) && a[2].toInt() < b[2].toInt())) << i;
        }
    }
}

TEST(ParadoxTableTest, AnIndexOfAnotherTableIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Deb.db"));
    const QString other = dir.filePath(QStringLiteral("Ander.db"));
    ParadoxTable::write(path, wideTable(40, 1));
    ParadoxTable::write(other, wideTable(2, 1));
    // QFile::copy() does not overwrite an existing file, so the table's own index has to go first.
    QFile::remove(ParadoxTable::indexPath(path));
    QFile::copy(ParadoxTable::indexPath(other), ParadoxTable::indexPath(path));
    try {
        ParadoxTable::read(path);
        FAIL() << "read an index of another table";
    } catch (const ParadoxError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(ParadoxTable::indexPath(path)))) << e.what();
    }
}

TEST(ParadoxTableTest, TheIndexFileTakesTheCaseOfTheTablesSuffix)
{
    // The case of the suffix decides, not that of the name. Where the suffix is not db, as in the
    // last case, .px is added behind the whole name.
    EXPECT_EQ(ParadoxTable::indexPath(QStringLiteral("/d/DoorbGbr.db")), QStringLiteral("/d/DoorbGbr.px"));
    EXPECT_EQ(ParadoxTable::indexPath(QStringLiteral("/d/DOORBDEB.DB")), QStringLiteral("/d/DOORBDEB.PX"));
    EXPECT_EQ(ParadoxTable::indexPath(QStringLiteral("/d/DoorbGbr.db.nieuw")), QStringLiteral("/d/DoorbGbr.db.nieuw.px"));
}

} // namespace
