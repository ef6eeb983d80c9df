/*
 * Gives staff tests a fresh SQLite database in a temporary folder, with helpers that insert staff
 * and rights and read the results back. SetUp has to run before any helper, since they all work
 * through the one connection it opens. The PrintTo overloads let failed comparisons show readable
 * text.
 */
#pragma once

#include "platform/db/Database.h"
#include "shell/Passwords.h"
#include "shell/ShellModule.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// A data folder of its own with empty PERSONL and TOEGANG tables.
class StaffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // createTable is given only a name, so the module declares its tables first.
        ShellModule::declare();
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        db->createTable(QStringLiteral("PERSONL"));
        db->createTable(QStringLiteral("TOEGANG"));
    }

    void addStaff(int nummer, const QString &naam, const QString &login = QString(),
                  const QString &password = QString())
    {
        QString typed = password;
        // Without a password a null value is stored, not the hash of an empty text.
        const QString hashed = password.isEmpty() ? QString() : Passwords::hash(typed);
        // The values are bound, so a name such as O'Brien needs no escaping.
        db->exec(QStringLiteral("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\", \"Login\", \"Paswoord\", "
                                "\"SOFINummer\") VALUES (?, ?, ?, ?, ?)"),
                 {nummer, naam, login, hashed, QStringLiteral("123456782")});
    }

    void grant(const QString &user, const QString &right)
    {
        db->exec(QStringLiteral("INSERT INTO \"TOEGANG\" (\"User\", \"ProgNaam\") VALUES (?, ?)"),
                 {user, right});
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db->selectValue(sql, params);
    }
    int count(const QString &table)
    {
        // A table name cannot be bound as a parameter, so it is placed in the SQL text between
        // quotes.
        return value(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
    // Gives each right as "user:right", sorted by user and then by right, so that a test can
    // compare the whole table with one list whatever the insertion order.
    QStringList rightsRows()
    {
        QStringList rows;
        for (const SqlRow &row :
             db->select(QStringLiteral("SELECT \"User\", \"ProgNaam\" FROM \"TOEGANG\" ORDER BY 1, 2")))
            rows << row.value(0).toString() + QLatin1Char(':') + row.value(1).toString();
        return rows;
    }

    // Declared before db, so it is destroyed after it: the connection closes before the folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

// GoogleTest finds these overloads by the type of their argument, so they stay in the global
// namespace, where QString lives.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
