/*
 * Prints a table of how many of the stored votes each seat took part in, with a count and a
 * percentage per seat. After the printer is set up, every seat's counter is reset, and the votes
 * table is read once. Each vote that has an outcome raises the counter of each seat whose code
 * appears in that vote's voter string. The progress dialog can stop the run, which cancels the
 * print. Otherwise the rows are printed under a header that repeats on each new page.
 */
#include "reports/Statistica.h"

#include <QLocale>
#include <exception>

#include "platform/Avanzamento.h"
#include "platform/Database.h"
#include "platform/Dialoghi.h"
#include "platform/Testo.h"
#include "reports/PassiStampa.h"
#include "reports/Stampa.h"
#include "shell/Anagrafe.h"
#include "shell/Globali.h"
#include "shell/NotaVoto.h"

namespace obx {

namespace {

constexpr int kBase = 7;  // base column of the table

// "##0.00" with the platform's decimal separator.
QString Percentuale(double valore)
{
    // Two decimals, then the point is swapped for the locale's separator: 12.5 gives "12.50", or
    // "12,50" in an Italian locale.
    QString t = QString::number(valore, 'f', 2);
    t.replace(u'.', QLocale().decimalPoint());
    return t;
}

void Intestazione(int iVotazioni)
{
    StampaXY(1, 10, cConsiglio);
    StampaXY(3, 25, QStringLiteral(" - Statistica di Partecipazione al Voto -"));
    StampaXY(5, 10, QStringLiteral("Numero totale Votazioni") + Str(iVotazioni));
    StampaXY(7, kBase + 1, QStringLiteral("Consigliere"));
    StampaXY(7, kBase + 42, QStringLiteral("N. Voti"));
    StampaXY(7, kBase + 52, QStringLiteral(" % Voti"));
    StampaXY(8, kBase + 1, QString(40, u'-'));
    StampaXY(8, kBase + 42, QString(7, u'-'));
    StampaXY(8, kBase + 52, QString(7, u'-'));
    // Rows 1 to 8 hold the header, so seat rows start at row 9.
    iRigaStampa = 9;
}

}  // namespace

void StampaStatistica()
{
    PassiStampa passi;
    auto prova = [&passi](auto&& f) { passi.Prova(f); };

    if (!ImpostaStampante(0, QStringLiteral("Statistica_Votazioni"))) return;
    // An open console holds the sitting's seats: they are not reloaded.
    if (!bConsoleAperta) GestisceAnagrafe(true);

    // Index 0 of aPosti holds no seat, so every loop over seats starts at 1.
    for (size_t i = 1; i < aPosti.size(); ++i) aPosti[i].iConteggio = 0;
    int votazioni = 0;
    bool fermata = false;
    Recordset rs;
    prova([&] {
        rs = dbArchivio.OpenTable(cTabelle[4], QStringLiteral("TAG_A"));
        // An empty table leaves votazioni at 0, and that case is handled further down.
        if (rs.Eof() && rs.Bof()) return;
        Avanzamento avanzamento(QStringLiteral("Statistica di Partecipazione al Voto"), rs.RecordCount());
        int letti = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // A test or an annulled vote is no vote anybody took part in.
            if (!VotoSenzaEsito(rs.Field(QStringLiteral("cNotaVotoVT")).toString())) {
                const QString votanti = rs.Field(QStringLiteral("cVotantiVT")).toString();
                for (size_t i = 1; i < aPosti.size(); ++i) {
                    // Only the codes that own a place in the per-seat strings:
                    // the fillers would match a code 0 in every vote.
                    const int codice = aPosti[i].bCodiceAN;
                    if (StringaPosti::Valido(codice) && votanti.contains(QChar(codice))) ++aPosti[i].iConteggio;
                }
                // Only votes with an outcome count, so they are also the divisor of every
                // percentage.
                ++votazioni;
            }
            avanzamento.Passo(++letti);
            if (avanzamento.Fermato()) {
                fermata = true;
                return;
            }
        }
    });
    // This runs after a stop as well, because the stop only returns from the reading lambda.
    prova([&] { rs.Close(); });
    if (fermata) {
        InterrompeStampa();
        return;
    }

    // This check also keeps the percentage below from dividing by zero.
    if (votazioni == 0) {
        FineStampa();
        UI().MsgBox(QStringLiteral("Nessuna Votazione Disponibile"), vbOKOnly);
        return;
    }

    prova([&] {
        Intestazione(votazioni);
        for (size_t i = 1; i < aPosti.size(); ++i) {
            // A page ends only when another seat is to follow it.
            if (iRigaStampa > iRighePagina) {
                NuovaPagina();
                iRigaStampa = 0;
                ++iPaginaStampa;
                Intestazione(votazioni);
            }
            const Posto& p = aPosti[i];
            StampaXY(iRigaStampa, kBase + 1, RTrimSpazi(p.cNomeAN));
            // The count is right-aligned in 7 characters: 5 becomes six blanks and "5".
            StampaXY(iRigaStampa, kBase + 42, (QString(7, u' ') + Str(p.iConteggio)).right(7));
            // For example, 3 of 12 votes gives 25.0, printed as " 25.00%". A seat in every vote
            // gives "100.00%", which fills all 6 characters.
            const double pc = double(p.iConteggio) / votazioni * 100.0;
            StampaXY(iRigaStampa, kBase + 52, (QString(6, u' ') + Percentuale(pc)).right(6) + u'%');
            ++iRigaStampa;
        }
    });
    FineStampa();
}

}  // namespace obx
