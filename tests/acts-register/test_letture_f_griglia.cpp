// The table grid when its filter cannot be read to the end: an expression
// that fails on a row in the middle is an error shown to the operator, and
// the grid keeps the rows it showed; one long call of a scanning function
// (LIKE, GLOB, instr, replace, the trims) past the grid's limit is stopped
// as any other heavy expression.
#include <QPointer>

#include "platform/GrigliaDati.h"
#include "platform/Testo.h"
#include "registers/Registri.h"
#include "registers/frmDataGrid.h"

using namespace obx;
using namespace obx::test;

namespace {

class GrigliaLetture : public RegistroProva {
protected:
    void SetUp() override
    {
        RegistroProva::SetUp();
        servizi = std::make_unique<FakeServices>();
        for (int i = 0; i < 20; ++i)
            dbArchivio.Execute(QStringLiteral("INSERT INTO EVENTI (cNomeEV, iPresentiEV) VALUES (?, ?)"),
                               {QStringLiteral("e%1").arg(i), i});
        cTabellaGriglia = cTabelle[3];
        w = new frmDataGrid;
        w->show();
    }
    void TearDown() override
    {
        GrigliaDati::ImpostaLimiteCalcolo(3000);
        RegistroProva::TearDown();
        servizi.reset();
    }
    void ChiudeFinestre() override
    {
        if (w) Chiude(w);
        w = nullptr;
    }
    GrigliaDati* G() { return w->grdDataGrid; }
    QStringList Nomi()
    {
        const int c = int(G()->Campi().indexOf(QStringLiteral("cNomeEV")));
        QStringList out;
        for (int r = 0; r < G()->Righe(); ++r) out << TrimSpazi(G()->TestoCella(r, c));
        return out;
    }
    void Filtra(const QString& filtro, const QString& messaggio = QString())
    {
        (*ui)->AttendiInput(QStringLiteral("Filtro:"), filtro);
        if (!messaggio.isNull()) (*ui)->AttendiMsg(messaggio, vbOK, true);
        w->cmdFilter_Click();
    }

    std::unique_ptr<FakeServices> servizi;
    QPointer<frmDataGrid> w;
};

// A filter whose expression fails on the row named (the rows before it pass).
QString FiltroGuasto(const QString& riga, const QString& guasto)
{
    return QStringLiteral("IIf(cNomeEV = '%1', %2, 1) > 0").arg(riga, guasto);
}

const QString kOverflow = QStringLiteral("Abs(-9223372036854775807 - 1 + 0 * iPresentiEV)");
const QString kMsgOverflow = QStringLiteral("Errore: 3000 Errore dell'archivio: integer overflow");

}  // namespace

TEST_F(GrigliaLetture, AFilterThatFailsHalfwayIsShownAndTheGridKeepsItsRows)
{
    ASSERT_EQ(G()->Righe(), 20);
    struct Caso {
        QString filtro;
        QString messaggio;
    };
    const Caso casi[] = {
        {FiltroGuasto(QStringLiteral("e5"), kOverflow), kMsgOverflow},
        {FiltroGuasto(QStringLiteral("e1"), kOverflow), kMsgOverflow},
        {FiltroGuasto(QStringLiteral("e19"), kOverflow), kMsgOverflow},
        // A value past what the grid lets an expression make.
        {FiltroGuasto(QStringLiteral("e5"), QStringLiteral("length(replace(hex(zeroblob(3000000)), '0', 'ab'))")),
         QStringLiteral("Errore: 3000 Calcolo interrotto: l'espressione produce un valore di oltre")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.filtro.toStdString());
        Filtra(c.filtro, c.messaggio);
        EXPECT_EQ(G()->Righe(), 20);
        EXPECT_EQ(Nomi().first(), QStringLiteral("e0"));
        EXPECT_EQ(Nomi().last(), QStringLiteral("e19"));
    }
    // After a narrower filter, a failing one leaves that one's rows.
    Filtra(QStringLiteral("iPresentiEV >= 15"));
    ASSERT_EQ(Nomi(), (QStringList{"e15", "e16", "e17", "e18", "e19"}));
    Filtra(FiltroGuasto(QStringLiteral("e17"), kOverflow), kMsgOverflow);
    EXPECT_EQ(Nomi(), (QStringList{"e15", "e16", "e17", "e18", "e19"}));
    // A sort whose key fails on one row.
    (*ui)->AttendiInput(QStringLiteral("Colonna di Ordinamento:"),
                        QStringLiteral("IIf(cNomeEV = 'e18', %1, 0)").arg(kOverflow));
    (*ui)->AttendiMsg(kMsgOverflow, vbOK, true);
    w->cmdSort_Click();
    EXPECT_EQ(Nomi(), (QStringList{"e15", "e16", "e17", "e18", "e19"}));
    // "Aggiorna" reading the source again meets a failure that came in the
    // meantime: it says so and keeps the rows.
    Filtra(QStringLiteral("Abs(iPresentiEV - 100 - 9223372036854775807 - 1) > 0"));
    ASSERT_EQ(Nomi(), (QStringList{"e15", "e16", "e17", "e18", "e19"}));
    dbArchivio.Execute(QStringLiteral("UPDATE EVENTI SET iPresentiEV = 100 WHERE cNomeEV = 'e17'"));
    (*ui)->AttendiMsg(kMsgOverflow, vbOK, true);
    w->cmdRefresh_Click();
    EXPECT_EQ(Nomi(), (QStringList{"e15", "e16", "e17", "e18", "e19"}));
}

TEST_F(GrigliaLetture, OneLongCallOfAScanningFunctionIsStoppedAtTheLimit)
{
    // Each filter spends its time in one call on one row; the limit is
    // made short for the test, so the message, not a clock, tells.
    dbArchivio.Execute(QStringLiteral("INSERT INTO EVENTI (cNomeEV, iPresentiEV) VALUES ('lungo', 99)"));
    Filtra(QStringLiteral("iPresentiEV >= 18"));
    ASSERT_EQ(Nomi(), (QStringList{"e18", "e19", "lungo"}));
    const QString lungo = QStringLiteral("IIf(cNomeEV = 'lungo', printf('%.*c', 400000, 'a'), '')");
    // Patterns that almost match at every place: the pattern matchers
    // compare a character at a time, instr and replace a block at a time.
    const QString modello = QStringLiteral("printf('%.*c', 2000, 'a') || 'b'");
    const QString blocco = QStringLiteral("printf('%.*c', 30000, 'a') || 'b'");
    const QString filtri[] = {
        lungo + QStringLiteral(" LIKE '*' || ") + modello,
        lungo + QStringLiteral(" GLOB '*' || ") + modello,
        QStringLiteral("instr(%1, %2) = 0").arg(lungo, blocco),
        QStringLiteral("length(replace(%1, %2, 'x')) > 0").arg(lungo, blocco),
        QStringLiteral("length(rtrim(%1, printf('%.*c', 30000, 'b') || 'a')) > 0").arg(lungo),
    };
    GrigliaDati::ImpostaLimiteCalcolo(50);
    for (const QString& f : filtri) {
        SCOPED_TRACE(f.toStdString());
        Filtra(f, QStringLiteral("Errore: 3000 Calcolo interrotto: l'espressione richiedeva più di"));
        EXPECT_EQ(Nomi(), (QStringList{"e18", "e19", "lungo"}));
    }
    // With the usual limit the same functions select their rows.
    GrigliaDati::ImpostaLimiteCalcolo(3000);
    Filtra(QStringLiteral("cNomeEV LIKE 'e1*' AND instr(cNomeEV, '9') > 0"));
    EXPECT_EQ(Nomi(), (QStringList{"e19"}));
}
