// The sitting's vote minutes when the events of an act cannot be read to
// the end: the failure is shown, and none of that act's events are printed
// (never the first ones as if they were all); the other acts are printed.
#include <QSqlQuery>

#include "BancoEventi.h"
#include "reports/VerbaleSeduta.h"

using namespace obx;
using namespace obx::test;

namespace {

class VerbaleLetture : public BancoStampa {
protected:
    void SetUp() override
    {
        BancoStampa::SetUp();
        Archivio(4);
    }
    static void ScriveAtto(int codice, const QString& chiave, const QString& testo)
    {
        Recordset rs = dbArchivio.OpenTable(cTabelle[5], QStringLiteral("TAG_A"));
        rs.AddNew();
        rs.SetField(QStringLiteral("iCodLeggeLG"), codice);
        rs.SetField(QStringLiteral("cParametriLG"), QStringLiteral("BV"));
        rs.SetField(QStringLiteral("cTreeKeyLG"), ChiaveAlbero({chiave}));
        rs.SetField(QStringLiteral("cDescEventoLG"), testo);
        rs.SetField(QStringLiteral("iRadiceLeggeLG"), 1);
        rs.Update();
    }
    static void Ritiro(int atto, int minuto, const QString& nome)
    {
        ScriveEvento({kPrimaSeduta, {9, minuto}, "X", "Ritiro Emend.", nome, 5, "", std::nullopt, atto});
    }
};

TEST_F(VerbaleLetture, EventsThatFailHalfwayAreShownAsAFailureNotPrintedInPart)
{
    ScriveAtto(1, QStringLiteral("B1"), QStringLiteral("PdL 1/2026"));
    ScriveAtto(2, QStringLiteral("B2"), QStringLiteral("PdL 2/2026"));
    Ritiro(1, 1, QStringLiteral("Emendamento 1.1"));
    Ritiro(1, 2, QStringLiteral("Emendamento 1.2"));
    Ritiro(1, 3, QStringLiteral("guasto"));
    Ritiro(1, 4, QStringLiteral("Emendamento 1.4"));
    Ritiro(2, 5, QStringLiteral("Emendamento 2.1"));
    // The third event of act 1 is a row the engine cannot produce: a value
    // computed from it overflows.
    QSqlQuery q(dbArchivio.Connessione());
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE EVENTI ADD COLUMN xGuastoEV AS (CASE WHEN rtrim(cNomeEV) = "
                                      "'guasto' THEN abs(-9223372036854775807 - 1 + 0 * iPresentiEV) END)")));
    q.finish();

    (*ui)->AttendiMsg(QStringLiteral("Errore dell'archivio: integer overflow"), vbOK, true);
    AttendeFile();
    StampaVerbaleSeduta();
    const auto& visti = (*ui)->Storia();
    ASSERT_FALSE(visti.empty());
    EXPECT_EQ(std::count_if(visti.begin(), visti.end(), [](const auto& x) { return x.stile == vbCritical; }), 1);
    ASSERT_EQ(FileStampe().size(), 1);
    const Pdf pdf(FileStampa());
    ASSERT_TRUE(pdf.Valido());
    const QString tutto = pdf.Tutto();
    EXPECT_TRUE(pdf.Trova(QStringLiteral("Emendamento 1.1")).empty()) << tutto.toStdString();
    EXPECT_TRUE(pdf.Trova(QStringLiteral("Emendamento 1.2")).empty()) << tutto.toStdString();
    EXPECT_FALSE(pdf.Trova(QStringLiteral("PdL 1/2026")).empty()) << tutto.toStdString();
    EXPECT_FALSE(pdf.Trova(QStringLiteral("PdL 2/2026")).empty()) << tutto.toStdString();
    EXPECT_FALSE(pdf.Trova(QStringLiteral("Ritiro Emend.: Emendamento 2.1")).empty()) << tutto.toStdString();
}

}  // namespace
