// The readers of "VOTI" besides the recall: a test vote's row and an
// annulled vote's row (marked in their note as the console stores them)
// are no vote of the item for the participation statistics, and their
// minutes give no outcome; a superseded vote still counts as before.
#include <QStringList>

#include "print/BancoStampa.h"
#include "reports/Statistica.h"
#include "reports/VerbaleVoto.h"
#include "shell/NotaVoto.h"

using namespace obx;
using namespace obx::test;

namespace {

struct Posato {
    int riga, colonna;
    QString testo;
};

class RoadsBLettori : public BancoStampa {
protected:
    void SetUp() override
    {
        BancoStampa::SetUp();
        ImpostaOsservatoreStampa([this](int, int r, int c, const QString& t) { posati.push_back({r, c, t}); });
        Archivio(1);
        Registro(5);
    }
    bool Posato_(const QString& testo) const
    {
        for (const Posato& p : posati)
            if (p.testo == testo) return true;
        return false;
    }
    int Volte(const QString& testo) const
    {
        int n = 0;
        for (const Posato& p : posati) n += p.testo == testo;
        return n;
    }
    // The count printed on the row of the person's name.
    QString Conta(const QString& nome) const
    {
        for (const Posato& p : posati)
            if (p.colonna == 8 && p.testo == nome)
                for (const Posato& q : posati)
                    if (q.riga == p.riga && q.colonna == 49) return q.testo.trimmed();
        return QStringLiteral("<nulla>");
    }

    std::vector<Posato> posati;
};

// One stored row: who keyed yes, and its note.
struct Riga {
    std::initializer_list<int> codici;
    QString nota;
};

}  // namespace

TEST_F(RoadsBLettori, TestAndAnnulledRowsAreNoVoteOfTheItem)
{
    const Riga righe[] = {
        {{1, 2, 3}, QString()},
        {{1, 4}, NotaSecondoEsito(QString(120, u' '), 114, GenereVoto::Prova)},
        {{1, 5}, NotaSecondoEsito(QString(120, u' '), 114, GenereVoto::Nullo)},
        {{1, 3}, QStringLiteral("Votazione Annullata")},  // superseded: counted as before
    };
    for (const Riga& r : righe) {
        VotoProva v;
        for (int c : r.codici) v.tasti[c] = u'3';
        v.nota = r.nota;
        MemorizzaVoto(v);
    }

    // Statistics: two votes, nobody took part in the test or annulled one.
    AttendeFile();
    StampaStatistica();
    EXPECT_TRUE(Posato_(QStringLiteral("Numero totale Votazioni 2")));
    struct Attesa {
        int persona;
        const char* conta;
    };
    for (const Attesa& a : {Attesa{1, "2"}, Attesa{3, "2"}, Attesa{4, "0"}, Attesa{5, "0"}})
        EXPECT_EQ(Conta(Nome(a.persona)), QString::fromLatin1(a.conta)) << a.persona;

    // Minutes of every stored vote: the test and the annulled one say what
    // they were where the outcome stands (in nine characters outside the
    // regional assembly).
    posati.clear();
    (*ui)->AttendiStampante(true);
    AttendeFile();
    StampaVerbaleVoto(true, QString());
    EXPECT_EQ(Volte(QStringLiteral("PROVA")), 1);
    EXPECT_EQ(Volte(QStringLiteral("NULLA")), 1);
    EXPECT_EQ(Volte(QStringLiteral("APPROVATO")), 2);
}
