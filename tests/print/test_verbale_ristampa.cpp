// The minutes of votes run at the console and stored by it, printed again
// from the archive: an annulled vote lists nobody beside its counts of
// zero, while a valid one with the same keys lists its voters; and the
// regional check of the legal number lists its requester, present by
// asking, where the console's own print and the count have him.
#include <map>
#include <set>

#include "BancoVotoStampa.h"
#include "reports/VerbaleVoto.h"

using namespace obx;
using namespace obx::test;

namespace {

// The column each seat's name starts in among the three name columns of
// the minutes (5, 29, 53); -1 where it is in none of them.
std::map<int, int> ColonneNomi(const Pdf& pdf)
{
    const Griglia g = Griglia::DellaStampante();
    std::map<int, int> colonne;
    for (size_t i = 1; i < aPosti.size(); ++i) {
        int& c = colonne[int(i)];
        c = -1;
        for (const ParolaPdf& w : pdf.Trova(RTrimSpazi(aPosti[i].cNomeAN)))
            if (const int x = g.Colonna(w); x == 5 || x == 29 || x == 53) c = x;
    }
    return colonne;
}

std::string Testo(const std::map<int, int>& m)
{
    std::string s;
    for (const auto& [posto, colonna] : m) s += std::to_string(posto) + ":" + std::to_string(colonna) + " ";
    return s;
}

class Ristampa : public BancoVotoStampa {
protected:
    // The stored vote of the given position in key order, printed alone
    // from the archive as the vote list's "Stampa" does.
    Pdf RistampaVoto(int n)
    {
        Recordset rs = dbArchivio.OpenTable(cTabelle[4], QStringLiteral("TAG_A"));
        rs.MoveFirst();
        for (int i = 0; i < n; ++i) rs.MoveNext();
        const QString segnalibro = QString::number(rs.Bookmark());
        rs.Close();
        (*ui)->AttendiStampante(true);
        AttendeFile();
        StampaVerbaleVoto(true, segnalibro);
        return Pdf(FileStampa());
    }

    // A vote of the kind whose keys come from the central in one round;
    // then "Annulla" or "Chiusura".
    void Vota(const QString& tipo, const QString& tasti, int voti, bool annulla)
    {
        cTipoVoto = tipo;
        ASSERT_TRUE(GiocaTurni({{tasti, voti}}, [&] { ChiudeOAnnulla(f, annulla); }));
    }
};

TEST_F(Ristampa, AnAnnulledVoteListsNoNamesWhereAValidOneWithTheSameKeysDoes)
{
    struct Caso {
        const char* tipo;
        const char* tasti;
        std::map<int, int> valida;  // seat -> column of the valid vote's minutes
        const char* totale;         // a line of the totals, all zero when annulled
    };
    const Caso casi[] = {
        // Yes, no, abstain by key.
        {"P", "key 3 yes 4 no 5 abstain 6 yes", {{3, 5}, {4, 29}, {5, 53}, {6, 5}}, "Favorevoli: 000"},
        // Present by key, two columns, the others absent.
        {"V",
         "key 3 yes 4 yes 5 yes",
         {{1, 53}, {2, 53}, {3, 5}, {4, 29}, {5, 5}, {6, 53}, {7, 53}, {8, 53}},
         "Presenti: 000"},
    };
    int riga = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        Vota(QString::fromLatin1(c.tipo), QString::fromLatin1(c.tasti), 3, true);
        Vota(QString::fromLatin1(c.tipo), QString::fromLatin1(c.tasti), 3, false);
        // The annulled row keeps the keys, with no count.
        const auto righe = Voti();
        ASSERT_EQ(righe.size(), size_t(riga + 2));
        EXPECT_EQ(righe[size_t(riga)].voti, righe[size_t(riga) + 1].voti);
        EXPECT_EQ(righe[size_t(riga)].favorevoli, 0);
        EXPECT_GT(righe[size_t(riga) + 1].favorevoli, 0);

        const Pdf nulla = RistampaVoto(riga);
        ASSERT_TRUE(nulla.Valido());
        EXPECT_FALSE(nulla.Trova(QStringLiteral("Votazione Nulla")).empty()) << nulla.Tutto().toStdString();
        EXPECT_FALSE(nulla.Trova(QString::fromLatin1(c.totale)).empty()) << nulla.Tutto().toStdString();
        std::map<int, int> nessuno;
        for (int p = 1; p <= 8; ++p) nessuno[p] = -1;
        EXPECT_EQ(ColonneNomi(nulla), nessuno) << Testo(ColonneNomi(nulla)) << "\n" << nulla.Tutto().toStdString();

        const Pdf valida = RistampaVoto(riga + 1);
        ASSERT_TRUE(valida.Valido());
        std::map<int, int> attese = nessuno;
        for (const auto& [p, col] : c.valida) attese[p] = col;
        EXPECT_EQ(ColonneNomi(valida), attese) << Testo(ColonneNomi(valida)) << "\n" << valida.Tutto().toStdString();
        EXPECT_TRUE(valida.Trova(QString::fromLatin1(c.totale)).empty()) << valida.Tutto().toStdString();
        riga += 2;
    }
}

class RistampaRegionale : public Ristampa {
protected:
    int Tipo() const override { return 4; }
};

TEST_F(RistampaRegionale, TheCheckOfTheLegalNumberListsItsRequesterAmongThePresent)
{
    cTipoVoto = QStringLiteral("V");
    // Seat 6 asks for the check; it keys nothing.
    f->txtAnag_MouseDown(aPosti[6].iPulsanteAN, 32, 10, 0, 0);
    ASSERT_EQ(iRichiedenti[1], 6);
    const QString richiedente = RTrimSpazi(aPosti[6].cNomeAN);

    // Three others key in; the minutes are printed at the close.
    iConfigOBX |= kOpzStampaAutomatica;
    (*ui)->AttendiMsg(QStringLiteral("Abbinare Verifica Numero Legale ad Atto selezionato ?"), vbNo);
    VotaATurni({{QStringLiteral("key 3 yes 4 yes 5 yes"), 3}}, [&] { AttendeFile(); });
    iConfigOBX &= ~kOpzStampaAutomatica;

    // Stored right: four present, his "+" among the keys.
    const auto righe = Voti();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].favorevoli, 4);
    EXPECT_EQ(righe[0].voti.at(Codice(6) - 1), u'+');
    EXPECT_TRUE(righe[0].nota.endsWith(QStringLiteral("06")));

    const Pdf console(FileStampa());
    ASSERT_TRUE(console.Valido());
    const Pdf ristampa = RistampaVoto(0);
    ASSERT_TRUE(ristampa.Valido());

    const std::map<int, int> colonne = ColonneNomi(console);
    for (const Pdf* pdf : {&console, &ristampa}) {
        const std::string tutto = pdf->Tutto().toStdString();
        EXPECT_FALSE(pdf->Trova(QStringLiteral("Richiesto da ") + richiedente).empty()) << tutto;
        EXPECT_FALSE(pdf->Trova(QStringLiteral("Presenti: 004")).empty()) << tutto;
        EXPECT_FALSE(pdf->Trova(QStringLiteral("Assenti: 004")).empty()) << tutto;
        // He stands in a column of the present, beside the three who keyed.
        const std::map<int, int> nomi = ColonneNomi(*pdf);
        const std::set<int> presenti = {3, 4, 5, 6};
        for (const auto& [posto, colonna] : nomi) {
            if (presenti.count(posto))
                EXPECT_TRUE(colonna == 5 || colonna == 29) << posto << " " << Testo(nomi) << "\n" << tutto;
            else
                EXPECT_EQ(colonna, 53) << posto << " " << Testo(nomi) << "\n" << tutto;
        }
    }
    // The reprint is the console's page.
    EXPECT_EQ(ColonneNomi(ristampa), colonne);
}

}  // namespace
