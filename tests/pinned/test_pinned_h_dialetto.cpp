// The program's SQL dialect as the command files and the code write it: a
// doubled quote inside a text literal, and the hours of the twelve-hour
// clock in a date literal.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/Database.h"
#include "shell/FileComandi.h"
#include "shell/Globali.h"
#include "support/ArchivioProva.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

using namespace obx;
using namespace obx::test;

namespace {

QVariant Campo(const QString& sql, const QString& campo)
{
    Recordset rs = dbArchivio.OpenQuery(sql);
    return rs.Eof() ? QVariant() : rs.Field(campo);
}

}  // namespace

// Each pass writes a command file whose R: line names the group 9.9.9 and whose Q: lines carry
// literals with doubled quotes, runs it, then reads the rows back: 'Sala d''aula' must store Sala
// d'aula, and '''Sala''' must store 'Sala', since the outer quotes only delimit and each doubled
// pair is one quote.
TEST(PinnedHDialetto, ADoubledQuoteInACommandFileIsOneQuoteOfTheText)
{
    EnsureQApp();
    // Both modes of EsegueFileComandi are run; only the manual run is scripted to expect the
    // closing message.
    for (bool automatico : {false, true}) {
        SCOPED_TRACE(automatico ? "automatic run" : "manual run");
        // Each pass builds its own ArchivioProva, so both passes insert keys 1 and 2 into an
        // archive of their own.
        ArchivioProva archivio;
        ASSERT_TRUE(archivio.Valido());
        const QString file = archivio.Cartella() + QStringLiteral("comandi.txt");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("R:9.9.9\n"
                    "Q:INSERT INTO DELIBERE (iDeliberaDE, cTitoloDE) VALUES (1, 'Sala d''aula')\n"
                    "Q:INSERT INTO DELIBERE (iDeliberaDE, cTitoloDE) VALUES (2, '''Sala''')\n"
                    "Q:UPDATE DELIBERE SET cTitolinoDE = 'l''aula' WHERE cTitoloDE = 'Sala d''aula'\n");
        }
        // Set just below the file's 9.9.9, so the group counts as not yet applied and its
        // statements run.
        cLastIDAgg = QStringLiteral("9.9.8");
        ScriptedUI ui;
        // The count is the file's three Q: lines.
        if (!automatico) ui->AttendiMsg(QStringLiteral("eseguite 3 istruzioni"));
        EsegueFileComandi(file, automatico);
        EXPECT_EQ(
            Campo(QStringLiteral("SELECT cTitoloDE FROM DELIBERE WHERE iDeliberaDE = 1"), QStringLiteral("cTitoloDE"))
                .toString(),
            QStringLiteral("Sala d'aula"));
        EXPECT_EQ(
            Campo(QStringLiteral("SELECT cTitoloDE FROM DELIBERE WHERE iDeliberaDE = 2"), QStringLiteral("cTitoloDE"))
                .toString(),
            QStringLiteral("'Sala'"));
        // The literal in the condition means the same text as the stored one.
        EXPECT_EQ(Campo(QStringLiteral("SELECT cTitolinoDE FROM DELIBERE WHERE iDeliberaDE = 1"),
                        QStringLiteral("cTitolinoDE"))
                      .toString()
                      .trimmed(),
                  QStringLiteral("l'aula"));
    }
}

TEST(PinnedHDialetto, TwelveInTheAfternoonIsNoonAndTwelveInTheMorningIsMidnight)
{
    EnsureQApp();
    ArchivioProva archivio;
    ASSERT_TRUE(archivio.Valido());
    struct Caso {
        const char* letterale;
        QDateTime atteso;
    };
    const QDate giorno(2026, 1, 15);
    const QDate zero(1899, 12, 30);  // a time alone
    // 12 PM gives 12:00 and 12 AM gives 00:00, while 1 PM gives 13:00; a lower-case "am" is
    // accepted; a literal with no marker, as in "12:10", is read as a 24-hour time.
    const Caso casi[] = {
        {"1/15/2026 12:00:00 PM", QDateTime(giorno, QTime(12, 0))},
        {"1/15/2026 12:30 PM", QDateTime(giorno, QTime(12, 30))},
        {"1/15/2026 12:00:00 AM", QDateTime(giorno, QTime(0, 0))},
        {"1/15/2026 12:45 am", QDateTime(giorno, QTime(0, 45))},
        {"1/15/2026 1:05 PM", QDateTime(giorno, QTime(13, 5))},
        {"1/15/2026 11:59:30 AM", QDateTime(giorno, QTime(11, 59, 30))},
        {"1/15/2026 12:10", QDateTime(giorno, QTime(12, 10))},
        {"12:00 PM", QDateTime(zero, QTime(12, 0))},
        {"12:20 AM", QDateTime(zero, QTime(0, 20))},
    };
    // n names each row e1, e2 and so on, so each query finds only the row of its own case.
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.letterale);
        ++n;
        // Between # marks the text is the dialect's date literal, in month/day/year order.
        dbArchivio.Execute(QStringLiteral("INSERT INTO EVENTI (dDataOraEV, cNomeEV) VALUES (#%1#, 'e%2')")
                               .arg(QString::fromLatin1(c.letterale))
                               .arg(n));
        EXPECT_EQ(Campo(QStringLiteral("SELECT dDataOraEV FROM EVENTI WHERE cNomeEV = 'e%1'").arg(n),
                        QStringLiteral("dDataOraEV"))
                      .toDateTime(),
                  c.atteso);
        // The same literal in a condition finds the row it stored.
        EXPECT_EQ(Campo(QStringLiteral("SELECT cNomeEV FROM EVENTI WHERE dDataOraEV = #%1#")
                            .arg(QString::fromLatin1(c.letterale)),
                        QStringLiteral("cNomeEV"))
                      .toString()
                      .trimmed(),
                  QStringLiteral("e%1").arg(n));
    }
}
