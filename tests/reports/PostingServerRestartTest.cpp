#include "PostingFixture.h"

#include "platform/db/ConnectionLost.h"
#include "reports/AdmFile.h"
#include "reports/InvoicePosting.h"
#include "support/OwnPostgresServer.h"

#include <QFile>

using Moment = OwnPostgresServer::Moment;

namespace
{
const QDate UpTo(2026, 3, 31);

// The posting to the ADM file on a server of the test's own, which stops at the marks' commit.
class PostingServerRestartTest : public OnOwnServer<PostingFixture<PostgresEngine>>
{
protected:
    // A whole run of what is not posted yet, as the form does it after "Ja": what it told.
    QString post(PostingTarget &target)
    {
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db(), UpTo);
        if (lines.isEmpty())
            return QStringLiteral("(niets)");
        try {
            target.prepare(lines);
            PostingRun{}.commit(db(), lines, UpTo, target);
        } catch (const PostingFailure &e) {
            return e.message();
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return {};
    }
    QByteArray admFile() const
    {
        QFile file(dataFolder() + QStringLiteral("/REGEL.ASC"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int unposted(int factuur)
    {
        return db()
            .selectValue("SELECT COUNT(*) FROM \"FACTRGL\" WHERE \"VerkoopNr\" = ? AND \"Boeking\" = 'N'",
                         {factuur})
            .toInt();
    }
    int runs() { return db().selectValue("SELECT COUNT(*) FROM \"DOORBOEK\"").toInt(); }
};

// The server stopped before, during and after the commit of the marks: the user is told in Dutch
// what the tables hold, the ADM file follows them (at once, or when the posting is opened again),
// the next posting on the same connection works, and no invoice is posted twice.
TEST_F(PostingServerRestartTest, APostingIsToldAsItsTablesAreAndNeverDoneTwice)
{
    AdmFile target(AdmFile::Settings{dataFolder() + QStringLiteral("/REGEL.ASC"), {}, {}});
    const struct Case {
        Moment moment;
        QString told;
        bool posted; // by the step
    } cases[] = {
        {Moment::Before, ConnectionLost::messageFor(ConnectionLost::Outcome::NotSaved), false},
        {Moment::During, {}, true},
        {Moment::DuringStaysDown,
         QStringLiteral(
             "De verbinding met de databaseserver is verbroken terwijl de doorboeking naar %1 werd "
             "vastgelegd. Of de factuurregels als geboekt zijn opgeslagen, kan pas worden nagekeken "
             "als de server weer bereikbaar is; de doorboeking wordt dan afgemaakt of ongedaan gemaakt "
             "zodra ze weer wordt geopend.")
             .arg(target.description()),
         true},
        {Moment::After, {}, true},
    };
    int factuur = 9000;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.moment));
        invoice(++factuur);
        part(factuur, 1, 121);
        const QByteArray before = admFile();
        const int runsBefore = runs();
        EXPECT_EQ(server->stopAt(c.moment, db(), "INSERT INTO \"DOORBOEK\"", [&] { return post(target); }),
                  c.told);
        EXPECT_EQ(unposted(factuur), c.posted ? 0 : 1);
        EXPECT_EQ(runs(), runsBefore + (c.posted ? 1 : 0));
        // Opened again: a run left unfinished is finished first, then what is left is posted.
        const QString recovered = target.recover(db());
        EXPECT_EQ(!recovered.isEmpty(), c.moment == Moment::DuringStaysDown) << recovered.toStdString();
        if (c.moment == Moment::Before)
            EXPECT_EQ(admFile(), before);
        EXPECT_EQ(post(target), c.posted ? QStringLiteral("(niets)") : QString());
        EXPECT_TRUE(admFile().startsWith(QByteArray::number(factuur) + "       1   1001"))
            << admFile().constData();
        EXPECT_EQ(unposted(factuur), 0);
        EXPECT_EQ(runs(), runsBefore + 1);
    }
}

} // namespace
