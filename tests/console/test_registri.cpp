// The console's rows: events (texts by letter and vote kind, fixed widths,
// superseded closings, deleting the last event, laws-mode status) and votes
// (kind groups, officers and tellers, requesters, notes, superseding), and
// "Salvataggio Fallito" exactly when a row was not stored.
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>

#include "console/Registri.h"
#include "platform/Database.h"
#include "platform/Testo.h"
#include "shell/Campi.h"
#include "shell/Globali.h"
#include "shell/VotoInCorso.h"
#include "support/BancoConsole.h"

namespace obx::test {
namespace {

// Reads every row of the votes table cTabelle[4] through its TAG_A index, one map of field name to
// value per row; the tests take back() as the vote just saved and [1] as the second one, so they
// rely on TAG_A giving rows in the order stored.
std::vector<QVariantMap> Voti()
{
    std::vector<QVariantMap> v;
    Recordset rs = dbArchivio.OpenTable(cTabelle[4], QStringLiteral("TAG_A"));
    // An empty table returns at once, before any move on the recordset.
    if (rs.RecordCount() == 0) return v;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QVariantMap m;
        for (const QString& n : rs.FieldNames()) m[n] = rs.Field(n);
        v.push_back(m);
    }
    return v;
}

// Makes the archive refuse one kind of statement on a table, as a full or
// locked disk would.
void Rifiuta(const QString& tabella, const char* operazione)
{
    // Bound to the archive's own connection, so the trigger lands in the database the console
    // writes to.
    QSqlQuery q(dbArchivio.Connessione());
    // The trigger is named after table and statement, so each pair can be refused once per test; a
    // second CREATE with the same name fails and trips the assertion. RAISE(ABORT) stops the
    // statement before it changes any row, and the trigger stays for the rest of the test, so an
    // earlier refusal still holds when a later one is added.
    const QString sql = QStringLiteral("CREATE TRIGGER rifiuta_%1_%2 BEFORE %2 ON %1 BEGIN "
                                       "SELECT RAISE(ABORT, 'disco pieno'); END")
                            .arg(tabella, QString::fromLatin1(operazione));
    // An ASSERT in a void helper leaves only the helper; the calling test goes on.
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
}

// Apre() and Eventi() come from BancoConsole; RegistriLeggi below overrides Tipo() to change the
// assembly.
class Registri : public BancoConsole {
protected:
    frmCons* Console()
    {
        // EXPECT rather than ASSERT, so a null console is reported and still returned; each test
        // then stops itself with ASSERT_NE.
        frmCons* f = Apre();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Logs an event of a check of the legal number while the check is in
    // hand (its opening, what happens while it runs, its closing).
    static void DellaVerifica(frmCons* f, const QString& lettera)
    {
        // The check's flags hold only around this one SalvaEvento, so that event sees a check in
        // progress and later events do not.
        oVoto.Apre(kVotoReale | kVotoNumeroLegale);
        f->SalvaEvento(lettera, QString());
        oVoto.Chiude();
    }
    // A sitting on item 12 of type "D" with a closed vote of kind tipo.
    void Voto(const QString& tipo, int presenti, int si, int no, int astenuti)
    {
        // Each call resets item, kind and counts, so a test that needs another iDelibera or
        // iFlagQuorum sets it after Voto; requesters, notes and seats are left as the test put
        // them.
        iDelibera = 12;
        cTipoArg = QStringLiteral("D");
        cArgomento[4] = QStringLiteral("Bilancio");
        cTipoVoto = tipo;
        iPresenti = presenti;
        iFavorevoli = si;
        iContrari = no;
        iAstenuti = astenuti;
        // Index 3 prints as "Quorum" and index 4 as "Quorum I.E." in a closing's details: with
        // these values a P closing reads "Quorum=6  Quorum I.E.=7".
        iQuorum[3] = 6;
        iQuorum[4] = 7;
        // 0 keeps the vote an ordinary one; kQuorumVotoImmEsec makes it the
        // immediate-executability vote.
        iFlagQuorum = 0;
        dInizioVoto = servizi->clock.Adesso();
        // The vote lasts 40 seconds on the bench clock, and both ends are stored in the vote row.
        dFineVoto = servizi->clock.Adesso().addSecs(40);
    }
};

TEST_F(Registri, TestiDellaChiusuraDiUnVoto)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    // Worked totals: 10 present and 6+2+1 = 9 votes, so the closing adds NoV=1 for the one present
    // who did not vote.
    Voto(QStringLiteral("P"), 10, 6, 2, 1);
    lCodVoto = 41;
    f->SalvaEvento(QStringLiteral("T"), QString());
    auto ev = Eventi();
    ASSERT_EQ(ev.size(), 1u);
    // Each text column has a fixed width, padded on the right: description 20, name 30, details
    // 90.
    EXPECT_EQ(ev[0].descrizione, QStringLiteral("Chiusura Votazione").leftJustified(20));
    EXPECT_EQ(ev[0].nome, QStringLiteral("Fav=6  Con=2  Ast=1  NoV=1").leftJustified(30));
    EXPECT_EQ(ev[0].extra, QStringLiteral("Quorum=6  Quorum I.E.=7").leftJustified(90));
    EXPECT_EQ(ev[0].presenti, 10);
    EXPECT_EQ(ev[0].delibera, 12);
    EXPECT_EQ(ev[0].tipoArg, QStringLiteral("D"));
    EXPECT_EQ(ev[0].codVoto, 41);

    // A counter-proof keeps the blanks; a check of the legal number counts
    // those present and stores 0 present.
    Voto(QStringLiteral("C"), 10, 6, 2, 1);
    // This counter-proof closing becomes ev[1], the one checked below for blank details.
    f->SalvaEvento(QStringLiteral("T"), QString());
    // With 9 favourable and none against, the check's row prints Presenti=9 from the favourable
    // count, not the 10 of iPresenti.
    Voto(QStringLiteral("V"), 10, 9, 0, 0);
    DellaVerifica(f, QStringLiteral("L"));
    ev = Eventi();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].extra, QString(90, u' '));
    EXPECT_EQ(ev[2].lettera, QStringLiteral("L"));
    EXPECT_EQ(ev[2].nome.trimmed(), QStringLiteral("Presenti=9"));
    EXPECT_EQ(ev[2].extra.trimmed(), QStringLiteral("Quorum=6"));
    EXPECT_EQ(ev[2].presenti, 0);
    EXPECT_EQ(ev[2].delibera, 12);
}

TEST_F(Registri, UnaNuovaChiusuraAnnullaLePrecedentiDelloStessoArgomento)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    // First closing on item 12; only a later "T" on the same item can annul it.
    Voto(QStringLiteral("H"), 10, 6, 2, 1);
    f->SalvaEvento(QStringLiteral("T"), QString());
    // Same kind on item 13, so this closing leaves the item-12 row as it is.
    iDelibera = 13;
    f->SalvaEvento(QStringLiteral("T"), QString());  // another item
    // Voto puts iDelibera back to 12, so the "L" below and the last "T" are on the first item
    // again.
    Voto(QStringLiteral("H"), 10, 7, 2, 1);
    f->SalvaEvento(QStringLiteral("L"), QString());  // "L" marks nothing
    auto ev = Eventi();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_NE(ev[0].extra.trimmed(), QStringLiteral("Votazione Annullata"));

    // Fourth row, again a closing on item 12.
    f->SalvaEvento(QStringLiteral("T"), QString());
    ev = Eventi();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].extra.trimmed(), QStringLiteral("Votazione Annullata"));
    EXPECT_NE(ev[1].extra.trimmed(), QStringLiteral("Votazione Annullata"));  // item 13
    EXPECT_NE(ev[2].extra.trimmed(), QStringLiteral("Votazione Annullata"));  // an "L"
    EXPECT_NE(ev[3].extra.trimmed(), QStringLiteral("Votazione Annullata"));  // itself
}

TEST_F(Registri, LettereNomiELarghezzeFisse)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    cTipoVoto = QStringLiteral("-");
    iPresenti = 7;
    // Item 0 means no item; the row stores 0.
    iDelibera = 0;
    cTipoArg = QStringLiteral("D");
    // cSegretari[0] is the one a "J" substitution reports as replaced.
    cSegretari = {QStringLiteral("Giulia Neri"), QStringLiteral("Vittorio Gialli")};
    // The 48-character name is cut to the 30 of the name column: "Un nome molto lungo che supera".
    f->SalvaEvento(QStringLiteral("E"), QStringLiteral("Un nome molto lungo che supera i trenta caratteri"));
    f->SalvaEvento(QStringLiteral("J"), QStringLiteral("Vittorio Gialli"));
    // An unknown letter is still stored under its own letter, with "----" and the given name
    // dropped to 30 blanks.
    f->SalvaEvento(QStringLiteral("Z"), QStringLiteral("ignorato"));
    cTipoVoto = QStringLiteral("V");
    // During a check, "Verifica Numero Legale" (22 characters) is cut at 20 to "Verifica Numero
    // Lega", with a blank type letter and 0 present.
    DellaVerifica(f, QStringLiteral("V"));

    // An exit during a vote is dated just before the vote's opening.
    cTipoVoto = QStringLiteral("P");
    // A fixed opening time lets the exit's date be bounded against it.
    dInizioVoto = QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0));
    // Given in lower case, the letter is stored as "U".
    f->SalvaEvento(QStringLiteral("u"), QStringLiteral("VERDI A."));

    const auto ev = Eventi();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].nome, QStringLiteral("Un nome molto lungo che supera"));
    EXPECT_EQ(ev[0].descrizione.trimmed(), QStringLiteral("Entra"));
    EXPECT_EQ(ev[0].presenti, 7);
    EXPECT_EQ(ev[0].delibera, 0);
    EXPECT_EQ(ev[1].descrizione.trimmed(), QStringLiteral("Sostituz. Segretario"));
    // Who takes over is named; who was replaced stays in the details.
    EXPECT_EQ(ev[1].nome.trimmed(), QStringLiteral("Vittorio Gialli"));
    EXPECT_EQ(ev[1].extra.trimmed(), QStringLiteral("Giulia Neri"));
    EXPECT_EQ(ev[2].lettera, QStringLiteral("Z"));
    EXPECT_EQ(ev[2].descrizione.trimmed(), QStringLiteral("----"));
    EXPECT_EQ(ev[2].nome, QString(30, u' '));
    EXPECT_EQ(ev[3].descrizione, QStringLiteral("Verifica Numero Lega"));
    EXPECT_EQ(ev[3].presenti, 0);
    EXPECT_EQ(ev[3].tipoArg, QStringLiteral(" "));
    EXPECT_EQ(ev[4].lettera, QStringLiteral("U"));
    EXPECT_EQ(ev[4].descrizione.trimmed(), QStringLiteral("Esce"));
    // Bounds: strictly before dInizioVoto and at most 2 seconds before it.
    EXPECT_LT(ev[4].data, dInizioVoto);
    EXPECT_GE(ev[4].data, dInizioVoto.addSecs(-2));
}

TEST_F(Registri, AsteriscoCancellaSoloLUltimoEvento)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    // Three rows A, E, U; the "*" removes U only.
    f->SalvaEvento(QStringLiteral("A"), QString());
    f->SalvaEvento(QStringLiteral("E"), QStringLiteral("ROSSI M."));
    f->SalvaEvento(QStringLiteral("U"), QStringLiteral("ROSSI M."));
    f->SalvaEvento(QStringLiteral("*"), QString());
    auto ev = Eventi();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].lettera, QStringLiteral("E"));
    // Further rows follow the deletion, and "*" on an empty table does nothing.
    f->SalvaEvento(QStringLiteral("R"), QString());
    EXPECT_EQ(Eventi().back().lettera, QStringLiteral("R"));
    // Three deletions empty the table; the fourth "*" meets no row and must neither fail nor add a
    // row.
    for (int i = 0; i < 4; ++i) f->SalvaEvento(QStringLiteral("*"), QString());
    EXPECT_TRUE(Eventi().empty());
}

TEST_F(Registri, RecordsetChiusoVieneRiaperto)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    // The console's recordset is closed before any write, so both savers must reopen it.
    f->ChiudeRecordset();
    f->SalvaEvento(QStringLiteral("A"), QString());
    EXPECT_EQ(Eventi().size(), 1u);
    Voto(QStringLiteral("P"), 8, 5, 2, 1);
    f->SalvaVotazione(false);
    EXPECT_EQ(Voti().size(), 1u);
    // A stored vote sets lCodVoto to the new row's code, here above 0.
    EXPECT_GT(lCodVoto, 0);
}

TEST_F(Registri, SalvataggioFallitoSoloSeLaRigaNonCe)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);

    // The supersede statement fails after the row was stored: its own
    // message only.
    Voto(QStringLiteral("P"), 8, 5, 2, 1);
    // First P closing on item 12, stored normally.
    f->SalvaEvento(QStringLiteral("T"), QString());
    // Only updates of the events table fail: the second closing is inserted but cannot annul the
    // first.
    Rifiuta(cTabelle[3], "UPDATE");
    (*ui)->AttendiMsg(QString(), vbOK, true);
    f->SalvaEvento(QStringLiteral("T"), QString());
    // Two rows: the refusal hit only the update.
    EXPECT_EQ(Eventi().size(), 2u);
    EXPECT_TRUE((*ui)->Storia().back().titolo.startsWith(QStringLiteral("Errore ")));

    // The row itself is refused: its message, then "Salvataggio Fallito".
    Rifiuta(cTabelle[3], "INSERT");
    (*ui)->AttendiMsg(QString(), vbOK, true);
    (*ui)->AttendiMsg(QStringLiteral("Salvataggio Fallito"), vbOK);
    // The UPDATE trigger is still there, but the insert fails first, so the table keeps its two
    // rows.
    f->SalvaEvento(QStringLiteral("E"), QStringLiteral("ROSSI M."));
    EXPECT_EQ(Eventi().size(), 2u);
    const auto& s = (*ui)->Storia();
    ASSERT_FALSE(s.empty());
    // The last message shown is the critical one titled "Eventi", with the error just before it.
    EXPECT_EQ(s.back().titolo, QStringLiteral("Eventi"));
    EXPECT_EQ(s.back().stile, vbCritical);
    EXPECT_TRUE(s[s.size() - 2].titolo.startsWith(QStringLiteral("Errore ")));
}

TEST_F(Registri, SalvataggioFallitoDiUnVoto)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    Voto(QStringLiteral("P"), 8, 5, 2, 1);
    // A stored vote moves slots 1..3 into slots 4..6 and clears 1..3.
    iRichiedenti = {0, 3, 4, 0, 0, 0, 0};

    // Superseding refused: the vote is stored and the requesters move.
    f->SalvaVotazione(false);
    // Reset, since the first save already moved 3 and 4 into slots 4 and 5.
    iRichiedenti = {0, 3, 4, 0, 0, 0, 0};
    // Updates of the votes table fail: the second P vote on item 12 is inserted but cannot
    // supersede the first.
    Rifiuta(cTabelle[4], "UPDATE");
    (*ui)->AttendiMsg(QString(), vbOK, true);
    f->SalvaVotazione(false);
    ASSERT_EQ(Voti().size(), 2u);
    // lCodVoto takes the second row's code although the superseding failed.
    EXPECT_EQ(lCodVoto, Voti()[1][QStringLiteral("lCodiceVT")].toInt());
    EXPECT_TRUE((*ui)->Storia().back().titolo.startsWith(QStringLiteral("Errore ")));
    // Worked: old slot 1, holding 3, is now slot 4, and slot 1 is 0.
    EXPECT_EQ(iRichiedenti[4], 3);
    EXPECT_EQ(iRichiedenti[1], 0);

    // The row refused: 0 as code, the requesters stay.
    iRichiedenti = {0, 5, 0, 0, 0, 0, 0};
    // Inserts are refused too, so this vote's row is never written.
    Rifiuta(cTabelle[4], "INSERT");
    (*ui)->AttendiMsg(QString(), vbOK, true);
    (*ui)->AttendiMsg(QStringLiteral("Salvataggio Fallito"), vbOK);
    f->SalvaVotazione(false);
    EXPECT_EQ(Voti().size(), 2u);
    // Slot 1 still holds 5, and the last message is titled "Voti".
    EXPECT_EQ(lCodVoto, 0);
    EXPECT_EQ(iRichiedenti[1], 5);
    EXPECT_EQ((*ui)->Storia().back().titolo, QStringLiteral("Voti"));
}

TEST_F(Registri, RigaDiVotoConRichiedentiEUfficio)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    // Present: the chair, the mayor and four tellers (only three are kept).
    aPosti[1].iStato = 9;
    aPosti[2].iStato = 9;
    // Four teller candidates for three fields: seats 3, 4 and 5 fill them in seat order and seat 6
    // is dropped.
    for (int i : {3, 4, 5, 6}) aPosti[size_t(i)].iStato = 8 | 2 | 1;
    aPosti[7].iStato = 8 | 2 | 16 | 1;  // declared absent: no teller
    Voto(QStringLiteral("I"), 6, 4, 1, 1);
    cNotaArgomento = QStringLiteral("Richiesta dei gruppi");
    // Only slots 1..3 go into the note, two digits each: 3, 12, 0 give "031200"; the 9s in slots
    // 4..6 are overwritten by the shift.
    iRichiedenti = {0, 3, 12, 0, 9, 9, 9};
    cVoti.Azzera(u'0');
    cTastiRicevuti.Azzera(QChar(0));
    for (int c : {1, 2, 3, 4, 5, 6}) {
        // Votes by seat code: '3' for codes 1..4, '6' for 5, '5' for 6; code 7 keeps the '0' from
        // Azzera.
        cVoti.Set(c, c == 5 ? u'6' : c == 6 ? u'5' : u'3');
        // cTastiRicevuti holds the code itself as a character, so cVotantiVT index 4 is QChar(5)
        // for code 5.
        cTastiRicevuti.Set(c, QChar(c));
    }
    cVoti.Set(0, u'9');  // codes outside 1..120 never shift the strings
    cVoti.Set(121, u'9');
    f->SalvaVotazione(false);

    const auto v = Voti();
    ASSERT_EQ(v.size(), 1u);
    const QVariantMap& r = v[0];
    EXPECT_EQ(lCodVoto, r[QStringLiteral("lCodiceVT")].toInt());
    EXPECT_EQ(r[QStringLiteral("cPaleseVT")].toString(), QStringLiteral("I"));
    EXPECT_EQ(r[QStringLiteral("iPresentiVT")].toInt(), 6);
    EXPECT_EQ(r[QStringLiteral("iFavorevoliVT")].toInt(), 4);
    EXPECT_EQ(r[QStringLiteral("iContrariVT")].toInt(), 1);
    EXPECT_EQ(r[QStringLiteral("iAstenutiVT")].toInt(), 1);
    EXPECT_EQ(r[QStringLiteral("iQuorumVT")].toInt(), 6);
    EXPECT_EQ(r[QStringLiteral("iDeliberaVT")].toInt(), 12);
    // Outside immediate executability the law code equals the item number, 12.
    EXPECT_EQ(r[QStringLiteral("iCodLeggeVT")].toInt(), 12);
    const QString voti = r[QStringLiteral("cVotiVT")].toString();
    ASSERT_EQ(voti.size(), 120);
    // Index 0 is code 1: "3333" for codes 1..4, then '6', '5', and '0' for code 7, with no '9'
    // from code 0.
    EXPECT_EQ(voti.left(7), QStringLiteral("3333650"));
    const QString votanti = r[QStringLiteral("cVotantiVT")].toString();
    ASSERT_EQ(votanti.size(), 120);
    EXPECT_EQ(votanti.at(4), QChar(5));
    EXPECT_EQ(votanti.at(6), QChar(0));
    // cPresentiVT is never set here and stays 120 NUL characters.
    EXPECT_EQ(r[QStringLiteral("cPresentiVT")].toString(), QString(120, QChar(0)));
    const QString nota = r[QStringLiteral("cNotaVotoVT")].toString();
    ASSERT_EQ(nota.size(), 120);
    EXPECT_EQ(nota.left(20), QStringLiteral("Richiesta dei gruppi"));
    // The last six characters are this vote's requesters as they stood before the save shifted
    // them.
    EXPECT_EQ(nota.right(6), QStringLiteral("031200"));
    EXPECT_EQ(r[QStringLiteral("cPresidenteVT")].toString(), QStringLiteral("Mario Rossi").leftJustified(30));
    EXPECT_EQ(r[QStringLiteral("cSindacoVT")].toString(), QStringLiteral("Laura Bianchi").leftJustified(30));
    EXPECT_EQ(r[QStringLiteral("cScrutatore1VT")].toString().trimmed(), QStringLiteral("Anna Verdi"));
    EXPECT_EQ(r[QStringLiteral("cScrutatore2VT")].toString().trimmed(), QStringLiteral("Giorgio Esposito"));
    EXPECT_EQ(r[QStringLiteral("cScrutatore3VT")].toString().trimmed(), QStringLiteral("Franca Romano"));
    // Secretary and vice-secretary come from the persons without a seat.
    EXPECT_EQ(r[QStringLiteral("cSegretarioVT")].toString().trimmed(), QStringLiteral("Giulia Neri"));
    EXPECT_EQ(r[QStringLiteral("cSegretario2VT")].toString().trimmed(), QStringLiteral("Vittorio Gialli"));
    EXPECT_EQ(r[QStringLiteral("cArgomentoVT")].toString(), DescriveTipoAtto(30, true));
    // No pending sub-item here, so the detail is 30 blanks.
    EXPECT_EQ(r[QStringLiteral("cDettaglioVT")].toString(), QString(30, u' '));
    EXPECT_EQ(r[QStringLiteral("dDataOraIniVT")].toDateTime(), dInizioVoto);
    EXPECT_EQ(r[QStringLiteral("dDataOraFinVT")].toDateTime(), dFineVoto);

    // The requesters of this vote became those of the previous one.
    EXPECT_EQ(iRichiedenti[1], 0);
    EXPECT_EQ(iRichiedenti[2], 0);
    EXPECT_EQ(iRichiedenti[3], 0);
    // Old slots 1, 2, 3 (3, 12, 0) are now slots 4, 5, 6.
    EXPECT_EQ(iRichiedenti[4], 3);
    EXPECT_EQ(iRichiedenti[5], 12);
    EXPECT_EQ(iRichiedenti[6], 0);
}

TEST_F(Registri, GruppiDiTipoDiVoto)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    // 47 characters: the first 30 fill the detail field, and for kind M the remaining 17, "le
    // spese correnti", go to cExtraDetVT.
    cArgomentoPendente = QStringLiteral("Emendamento 3 sul capitolo delle spese correnti");  // 47
    struct Caso {
        const char* tipo;
        bool uguale;
        int presenti, quorum, codLegge;
        const char* argomento;
        const char* dettaglio;
        const char* inizioNota;
        const char* fineNota;
    };
    // Every case but the roll call stores the 8 present, iQuorum[3] and the item as law code; the
    // roll call stores 0, 0, 0 and its own texts.
    const Caso casi[] = {
        {"A", true, 0, 0, 0, "Appello", "Autocertificazione Presenza", "", ""},
        {"V", false, 8, 6, 12, nullptr, "Verifica Numero Legale", "", "05"},
        {"M", false, 8, 6, 12, nullptr, "Emendamento 3 sul capitolo del", "Mod. Seq. OdG Nota", "      "},
        {"C", true, 8, 6, 12, nullptr, "Emendamento 3 sul capitolo del", "Ripetuta UGUALENota", "      "},
        {"C", false, 8, 6, 12, nullptr, "Emendamento 3 sul capitolo del", "Ripetuta DIVERSANota", "      "},
        // The nominal votes end their note with their requesters.
        {"I", false, 8, 6, 12, nullptr, "Emendamento 3 sul capitolo del", "Nota", "050000"},
        {"J", false, 8, 6, 12, nullptr, "Emendamento 3 sul capitolo del", "Nota", "050000"},
        {"P", false, 8, 6, 12, nullptr, "Emendamento 3 sul capitolo del", "Nota", "      "},
    };
    for (const Caso& c : casi) {
        Voto(QString::fromLatin1(c.tipo), 8, 5, 2, 1);
        cNotaArgomento = QStringLiteral("Nota");
        // Reset every pass because each stored vote shifts the requesters out of slot 1.
        iRichiedenti = {0, 5, 0, 0, 0, 0, 0};
        // The flag tells a repeated vote equal from different: the two C cases give "Ripetuta
        // UGUALE" and "Ripetuta DIVERSA".
        f->SalvaVotazione(c.uguale);
        const QVariantMap r = Voti().back();
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(r[QStringLiteral("cPaleseVT")].toString(), QString::fromLatin1(c.tipo));
        EXPECT_EQ(r[QStringLiteral("iPresentiVT")].toInt(), c.presenti);
        EXPECT_EQ(r[QStringLiteral("iQuorumVT")].toInt(), c.quorum);
        EXPECT_EQ(r[QStringLiteral("iCodLeggeVT")].toInt(), c.codLegge);
        EXPECT_EQ(r[QStringLiteral("iDeliberaVT")].toInt(), 12);
        if (c.argomento)
            EXPECT_EQ(r[QStringLiteral("cArgomentoVT")].toString(), QString::fromLatin1(c.argomento).leftJustified(30));
        EXPECT_EQ(r[QStringLiteral("cDettaglioVT")].toString(), QString::fromLatin1(c.dettaglio).leftJustified(30));
        const QString nota = r[QStringLiteral("cNotaVotoVT")].toString();
        ASSERT_EQ(nota.size(), 120);
        EXPECT_TRUE(nota.startsWith(QString::fromLatin1(c.inizioNota)));
        EXPECT_TRUE(nota.endsWith(QString::fromLatin1(c.fineNota)));
        if (QLatin1String(c.tipo) == QLatin1String("A")) {
            // The roll call keeps nothing of the note and stores 0 favourable, though iFavorevoli
            // is 5.
            EXPECT_EQ(nota, QString(120, u' '));
            EXPECT_EQ(r[QStringLiteral("iFavorevoliVT")].toInt(), 0);
        }
        if (QLatin1String(c.tipo) == QLatin1String("M"))
            EXPECT_EQ(r[QStringLiteral("cExtraDetVT")].toString(),
                      QStringLiteral("le spese correnti").leftJustified(30));
    }
    // Each kind is stored once: none of them supersedes another.
    for (const auto& r : Voti())
        EXPECT_NE(r[QStringLiteral("cNotaVotoVT")].toString(), QStringLiteral("Votazione Annullata"));
}

// A note pasted whole into the note editor: the editor keeps no more than
// a vote row keeps, and every row keeps the whole of what it showed, after
// the kind's prefix and a test's or an annulled vote's mark, before the
// requesters.
TEST_F(Registri, LaNotaMostrataArrivaInteraNellaRigaDiOgniVoto)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    QString incollata;
    // 120 letters a..z over and over, as many as a whole note field.
    for (int i = 0; i < 120; ++i) incollata += QChar(u'a' + i % 26);
    // The first click opens the note editor; the second closes it and stores its text in
    // cNotaArgomento.
    f->cmdArgo_Click(0);
    f->getTesto(0)->insertPlainText(incollata);
    // What the editor kept may be shorter than the paste; only this shown text is expected in the
    // rows.
    const QString mostrata = f->getTesto(0)->toPlainText();
    f->cmdArgo_Click(0);
    ASSERT_EQ(cNotaArgomento, mostrata);
    ASSERT_FALSE(mostrata.isEmpty());
    // The editor keeps a leading part of the paste, not a reordered or altered one.
    EXPECT_TRUE(incollata.startsWith(mostrata));

    struct Caso {
        const char* tipo;
        bool uguale;
        GenereVoto esito;
        const char* prima;  // what stands before the note
        const char* richiedenti;
    };
    const Caso casi[] = {
        {"P", false, GenereVoto::Valido, "", "      "},
        {"I", false, GenereVoto::Valido, "", "031200"},
        {"M", false, GenereVoto::Valido, "Mod. Seq. OdG ", "      "},
        {"C", true, GenereVoto::Valido, "Ripetuta UGUALE", "      "},
        {"C", false, GenereVoto::Valido, "Ripetuta DIVERSA", "      "},
        {"J", false, GenereVoto::Prova, "Prova Votazione ", "031200"},
        {"M", false, GenereVoto::Prova, "Prova Votazione Mod. Seq. OdG ", "      "},
        // The longest: the row's text is full, and still holds it all.
        {"C", false, GenereVoto::Nullo, "Votazione Nulla Ripetuta DIVERSA", "      "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::Message() << c.tipo << " " << int(c.esito));
        Voto(QString::fromLatin1(c.tipo), 8, 5, 2, 1);
        iRichiedenti = {0, 3, 12, 0, 0, 0, 0};
        // The third argument picks a valid vote, a test or a null vote; test and null add their
        // mark before the kind's prefix.
        f->SalvaVotazione(c.uguale, c.esito);
        const QString nota = Voti().back()[QStringLiteral("cNotaVotoVT")].toString();
        ASSERT_EQ(nota.size(), 120);
        // The first 114 characters are prefix plus shown note, cut or padded by PadTaglia; the
        // last 6 are the requesters, 114 + 6 = 120.
        EXPECT_EQ(nota.left(114), PadTaglia(QString::fromLatin1(c.prima) + mostrata, 114));
        EXPECT_TRUE(nota.left(114).contains(mostrata));
        EXPECT_EQ(nota.right(6), QString::fromLatin1(c.richiedenti));
        // The outcome can be read back from the stored note alone.
        EXPECT_EQ(GenereDaNota(nota), c.esito);
    }
    // Worked: the longest prefix is 32 characters, so the shown note is 114 - 32 = 82 and fills
    // the row exactly.
    EXPECT_EQ(QString::fromLatin1("Votazione Nulla Ripetuta DIVERSA").size() + mostrata.size(), 114)
        << "the editor takes all the row can keep";
}

TEST_F(Registri, SovrapposizioneEImmediataEsecutivita)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    Voto(QStringLiteral("P"), 8, 5, 2, 1);
    iDelibera = 7;
    // Three rows to tell apart by kind and item before the immediate-executability vote.
    f->SalvaVotazione(false);  // 1: P on item 7
    Voto(QStringLiteral("H"), 8, 5, 2, 1);
    iDelibera = 7;
    f->SalvaVotazione(false);  // 2: H on item 7
    Voto(QStringLiteral("P"), 8, 5, 2, 1);
    iDelibera = 9;
    f->SalvaVotazione(false);  // 3: P on item 9

    // The vote on immediate executability of item 7, kind P.
    Voto(QStringLiteral("P"), 8, 6, 1, 1);
    iDelibera = 7;
    // Set after Voto, which would put it back to 0.
    iFlagQuorum = kQuorumVotoImmEsec;
    f->SalvaVotazione(false);  // 4
    const auto v = Voti();
    ASSERT_EQ(v.size(), 4u);
    // The row stores the item as -7, keeps 7 as law code and takes its quorum from iQuorum[4], 7.
    EXPECT_EQ(v[3][QStringLiteral("iDeliberaVT")].toInt(), -7);
    EXPECT_EQ(v[3][QStringLiteral("iCodLeggeVT")].toInt(), 7);
    EXPECT_EQ(v[3][QStringLiteral("iQuorumVT")].toInt(), 7);
    // Only the P vote on item 7 is annulled; the H on item 7, the P on item 9 and the new row are
    // not.
    EXPECT_EQ(v[0][QStringLiteral("cNotaVotoVT")].toString(), QStringLiteral("Votazione Annullata"));
    EXPECT_NE(v[1][QStringLiteral("cNotaVotoVT")].toString(), QStringLiteral("Votazione Annullata"));
    EXPECT_NE(v[2][QStringLiteral("cNotaVotoVT")].toString(), QStringLiteral("Votazione Annullata"));
    EXPECT_NE(v[3][QStringLiteral("cNotaVotoVT")].toString(), QStringLiteral("Votazione Annullata"));
}

TEST_F(Registri, VotoSenzaOraDiAperturaPrendeLOraAttuale)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    Voto(QStringLiteral("P"), 8, 5, 2, 1);
    // An invalid QDateTime stands for a vote with no recorded opening.
    dInizioVoto = QDateTime();
    f->SalvaVotazione(false);
    // The global and the row both take the clock's current time; the check needs the bench clock
    // to give the same instant on each call.
    EXPECT_EQ(dInizioVoto, servizi->clock.Adesso());
    EXPECT_EQ(Voti()[0][QStringLiteral("dDataOraIniVT")].toDateTime(), servizi->clock.Adesso());
}

class RegistriLeggi : public Registri {
protected:
    // Tipo() 4 gives the laws mode, in which closings and status changes also write the act's row
    // in cTabelle[5].
    int Tipo() const override { return 4; }
};

TEST_F(RegistriLeggi, StatoDellAttoESegretari)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    // A closing marks the act voted; a status change sets the chosen status.
    Voto(QStringLiteral("P"), 8, 5, 2, 1);
    iDelibera = 2;
    f->SalvaEvento(QStringLiteral("T"), QString());
    iDelibera = 3;
    // The status change reads the status's name from cArgomento[3].
    cArgomento[3] = QStringLiteral("Ritirato");
    f->SalvaEvento(QStringLiteral("X"), QString());
    Recordset rs = dbArchivio.OpenTable(cTabelle[5], QStringLiteral("TAG_A"));
    // Acts are looked up by number on TAG_A; NoMatch would mean no row for that act.
    rs.Seek(QStringLiteral("="), 2);
    ASSERT_FALSE(rs.NoMatch());
    // Only three characters are checked: "JVB" for act 2 and "ERB" for act 3, whose middle letters
    // V and R match the status letters that a closing and "Ritirato" give.
    EXPECT_EQ(rs.Field(QStringLiteral("cParametriLG")).toString().left(3), QStringLiteral("JVB"));
    rs.Seek(QStringLiteral("="), 3);
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Field(QStringLiteral("cParametriLG")).toString().left(3), QStringLiteral("ERB"));
    const auto ev = Eventi();
    ASSERT_EQ(ev.size(), 2u);
    // In laws mode the closing's details carry the quorum without the immediate-executability
    // threshold.
    EXPECT_EQ(ev[0].extra.trimmed(), QStringLiteral("Quorum=6"));
    EXPECT_EQ(ev[1].descrizione.trimmed(), QStringLiteral("Argomento Ritirato"));

    // Secretaries in the regional assembly are seats of role "G" present.
    aPosti[3].cTipoAN = QStringLiteral("G");
    // Seats 3 and 5 are present secretaries, seat 4 is not, so the row takes seats 3 and 5.
    aPosti[3].iStato = 1;
    aPosti[4].cTipoAN = QStringLiteral("G");
    aPosti[4].iStato = 0;
    aPosti[5].cTipoAN = QStringLiteral("G");
    aPosti[5].iStato = 1;
    // The act's name in the row is cArgomento[6] followed by cArgomento[7], padded to 30.
    cArgomento[6] = QStringLiteral("PdL 12/2026");
    cArgomento[7] = QStringLiteral(" art. 3");
    f->SalvaVotazione(false);
    const QVariantMap r = Voti().back();
    EXPECT_EQ(r[QStringLiteral("cSegretarioVT")].toString().trimmed(), QStringLiteral("Anna Verdi"));
    EXPECT_EQ(r[QStringLiteral("cSegretario2VT")].toString().trimmed(), QStringLiteral("Franca Romano"));
    EXPECT_EQ(r[QStringLiteral("cArgomentoVT")].toString(), QStringLiteral("PdL 12/2026 art. 3").leftJustified(30));
}

TEST_F(RegistriLeggi, SegretarioAssenteNonFirmaIlVoto)
{
    frmCons* f = Console();
    ASSERT_NE(f, nullptr);
    Voto(QStringLiteral("P"), 8, 5, 2, 1);
    // Two councillor-secretaries, seats 3 and 4: the row names only those
    // in the chamber, in seat order, and leaves blank what nobody fills.
    struct Caso {
        const char* chi;
        int stato3, stato4;
        const char* segretario;
        const char* segretario2;
    };
    const Caso casi[] = {
        {"il primo assente", 8, 9, "Giorgio Esposito", ""},
        {"il secondo assente", 9, 8, "Anna Verdi", ""},
        {"entrambi presenti", 9, 9, "Anna Verdi", "Giorgio Esposito"},
        {"entrambi assenti", 8, 8, "", ""},
    };
    // Both seats are secretaries in every case; only their states change.
    aPosti[3].cTipoAN = QStringLiteral("G");
    aPosti[4].cTipoAN = QStringLiteral("G");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chi);
        // 9 counts as in the chamber and 8 does not; when seat 4 alone is present it fills
        // cSegretarioVT, not the second field.
        aPosti[3].iStato = c.stato3;
        aPosti[4].iStato = c.stato4;
        // A new row per case; only the last one is read.
        f->SalvaVotazione(false);
        const QVariantMap r = Voti().back();
        // Compared as std::string so a failure prints both texts.
        EXPECT_EQ(r[QStringLiteral("cSegretarioVT")].toString().toStdString(),
                  QString::fromLatin1(c.segretario).leftJustified(30).toStdString());
        EXPECT_EQ(r[QStringLiteral("cSegretario2VT")].toString().toStdString(),
                  QString::fromLatin1(c.segretario2).leftJustified(30).toStdString());
    }
}

}  // namespace
}  // namespace obx::test
