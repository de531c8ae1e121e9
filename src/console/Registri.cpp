/*
 * Writes the console's rows to the archive and gathers how their failures are reported. A
 * RegistrazioneUnica groups several writes into one transaction through the file-wide
 * g_registrazione. While one is open, failed writes mark it and the error messages and other
 * deferred actions wait in its queue. Conclude then commits or rolls back and runs that queue in
 * order. A row writer such as SalvaVotazione calls ApreTabella and IniziaRiga, sets each field,
 * calls Update, and reads the new code back through CodiceRiga.
 */
#include "console/Registri.h"
#include "console/VotiSuperati.h"

#include "platform/Dialoghi.h"
#include "platform/Servizi.h"
#include "platform/Testo.h"
#include "shell/Campi.h"
#include "shell/Globali.h"

#include <algorithm>
#include <vector>

namespace obx {

namespace {

// The open RegistrazioneUnica: its transaction, what failed in it, and
// what waits for its end.
struct Registrazione {
    // True between the outer constructor and its Conclude or destructor; DopoRegistrazione and the
    // failure reporters check it.
    bool aperta = false;
    bool transazione = false;  // false: the archive refused to begin one
    // Set by ScritturaFallita or SalvataggioFallito while open; Conclude then rolls back instead
    // of committing.
    bool fallita = false;
    // Run in the order they were queued, only by Conclude; the destructor's reset drops them.
    std::vector<std::function<void()>> dopo;
};
// A single instance, so only one registration can be outer at a time; a nested one only reads and
// marks it.
Registrazione g_registrazione;

}  // namespace

void MostraErrore(const Errore& e)
{
    const QString testo = e.Descrizione();
    // The number is formatted with the pattern "#####" after "Errore ", e.g. 3021 gives "Errore
    // 3021".
    const QString titolo = QStringLiteral("Errore ") + Formato(e.Numero(), QStringLiteral("#####"));
    // The text and title are captured by value, so the message still holds them when it runs later
    // from Conclude.
    DopoRegistrazione([testo, titolo] { UI().MsgBox(testo, vbCritical, titolo); });
}

// Differs from MostraErrore only by marking the open registration failed, so its commit becomes a
// rollback.
void ScritturaFallita(const Errore& e)
{
    if (g_registrazione.aperta) g_registrazione.fallita = true;
    MostraErrore(e);
}

void SalvataggioFallito(const QString& cTitolo)
{
    if (g_registrazione.aperta) g_registrazione.fallita = true;
    DopoRegistrazione([cTitolo] { UI().MsgBox(QStringLiteral("Salvataggio Fallito"), vbCritical, cTitolo); });
}

// Outside a registration the action runs at once, so callers must not assume it is deferred.
void DopoRegistrazione(const std::function<void()>& azione)
{
    if (g_registrazione.aperta)
        g_registrazione.dopo.push_back(azione);
    else
        azione();
}

RegistrazioneUnica::RegistrazioneUnica()
{
    // A nested registration takes no transaction of its own; its writes join the outer one and its
    // Conclude commits nothing.
    if (g_registrazione.aperta) {
        m_esterna = true;
        return;
    }
    // Clears what a previous registration may have left before marking this one open.
    g_registrazione = {};
    g_registrazione.aperta = true;
    try {
        // If BeginTrans throws, transazione stays false and the writes go ahead without a
        // transaction.
        dbArchivio.BeginTrans();
        g_registrazione.transazione = true;
    } catch (const Errore& e) {
        // Without a transaction each write stands alone, as it always did;
        // a closed archive fails the writes themselves.
        if (dbArchivio.IsOpen()) MostraErrore(e);
    }
}

RegistrazioneUnica::~RegistrazioneUnica()
{
    if (m_esterna || m_conclusa) return;
    // Reached when Conclude was not called, e.g. an exception left the scope; the transaction is
    // rolled back and any error from that is ignored.
    if (g_registrazione.transazione) {
        try {
            dbArchivio.Rollback();
        } catch (const Errore&) {
        }
    }
    g_registrazione = {};
}

bool RegistrazioneUnica::Conclude(const QString& cTitolo)
{
    // A nested Conclude only reports whether anything has failed so far; the outer one decides
    // what is stored.
    if (m_esterna) return !g_registrazione.fallita;
    m_conclusa = true;
    // The state is moved out and cleared before commit and before the queue runs, so any action
    // that calls DopoRegistrazione runs immediately instead of queueing.
    Registrazione r = std::move(g_registrazione);
    g_registrazione = {};
    bool salvata = !r.fallita;
    if (r.transazione) {
        if (salvata) {
            try {
                dbArchivio.CommitTrans();
            } catch (const Errore& e) {
                salvata = false;
                const QString testo = e.Descrizione();
                const QString titolo = QStringLiteral("Errore ") + Formato(e.Numero(), QStringLiteral("#####"));
                // A failed commit gets the same "Errore" message as a write, queued after those
                // already waiting.
                r.dopo.push_back([testo, titolo] { UI().MsgBox(testo, vbCritical, titolo); });
            }
        }
        // Reached on a failed write or a failed commit; the rollback's own errors are ignored.
        if (!salvata) {
            try {
                dbArchivio.Rollback();
            } catch (const Errore&) {
            }
        }
    }
    // Told once, after the engine's own messages: what was written with
    // the rows that failed is not in the archive either.
    if (!salvata && r.transazione)
        r.dopo.push_back([cTitolo] { UI().MsgBox(QStringLiteral("Salvataggio Fallito"), vbCritical, cTitolo); });
    // Without a transaction, salvata is just !fallita, and the only "Salvataggio Fallito" messages
    // are those the writers queued themselves.
    for (const auto& a : r.dopo) a();
    return salvata;
}

bool ApreTabella(Recordset& rs, int tabella)
{
    // An open record set is reused as it stands; it is not checked against tabella.
    if (rs.IsOpen()) return true;
    try {
        rs = dbArchivio.OpenTable(cTabelle[size_t(tabella)], QStringLiteral("TAG_A"));
        return true;
    } catch (const Errore& e) {
        MostraErrore(e);
    }
    return false;
}

bool IniziaRiga(Recordset& rs, int tabella)
{
    // At most two tries: a reopen is attempted only after the first failure, and only for
    // kDatabaseChiuso.
    for (int prova = 0; prova < 2; ++prova) {
        try {
            rs.AddNew();
            return true;
        } catch (const Errore& e) {
            // Closed under the writer (the archive reopened): open it once
            // more and begin again; anything else is reported.
            if (prova == 0 && e.Numero() == errdb::kDatabaseChiuso) {
                // The dead record set is closed first so that ApreTabella, which returns early for
                // an open one, really reopens it.
                rs.Close();
                if (ApreTabella(rs, tabella)) continue;
                return false;
            }
            MostraErrore(e);
            return false;
        }
    }
    return false;
}

QVariant CodiceRiga(Recordset& rs, const QString& campo, const QVariant& letto)
{
    // A valid, non-null, non-zero code read before Update is kept; otherwise the row just stored
    // is found through LastModified and its field is read.
    if (letto.isValid() && !letto.isNull() && letto.toLongLong() != 0) return letto;
    try {
        rs.SetBookmark(rs.LastModified());
        return rs.Field(campo);
    } catch (const Errore& e) {
        MostraErrore(e);
    }
    // If the lookup fails, the code read before Update comes back unchanged, which may be null or
    // 0.
    return letto;
}

namespace {

const QString kVuoto30(30, u' ');

bool InElenco(const QString& lettera, const char* elenco)
{
    // Empty or multi-character text never matches, so an empty tipo marks nothing as superseded.
    return lettera.size() == 1 && QString::fromLatin1(elenco).contains(lettera);
}

// The texts of the item voted.
QString TestoArgomentoVoto()
{
    // Regional assembly (4): the item's texts 6 and 7 joined, cut or padded to 30.
    if (iTipoAssemblea == 4) return PadTaglia(cArgomento[6] + cArgomento[7], 30);
    return DescriveTipoAtto(30, true);
}

// The keys a secret vote leaves in the archive: "+" (present) for every
// member who keyed, whatever he keyed, so that who took part stays on
// record and how he voted does not.  The tally was taken from the keys in
// memory before.
QString VotiSegreti(const QString& votanti, const QString& voti)
{
    // Position i of votanti holds the character with code i+1 when that seat keyed; only those
    // positions become "+", and the loop stops at the shorter string.
    QString s = voti;
    for (int i = 0; i < s.size() && i < votanti.size(); ++i)
        if (votanti.at(i) == QChar(i + 1)) s[i] = u'+';
    return s;
}

// Two digits, e.g. requester 7 gives "07", so three requesters fill the note's six trailing
// characters.
QString Richiedente(int i) { return Formato(iRichiedenti[size_t(i)], QStringLiteral("00")); }

// What a vote of kind tipo writes before the item's note.
constexpr char kPrefissoSequenza[] = "Mod. Seq. OdG ";
constexpr char kPrefissoUguale[] = "Ripetuta UGUALE";
constexpr char kPrefissoDiversa[] = "Ripetuta DIVERSA";
// Each with a test's or an annulled vote's mark and its blank before it
// (sizeof counts the blank), the longest note still fits the row's text.
constexpr int kMarcaEBlank = int(std::max(sizeof("Prova Votazione"), sizeof("Votazione Nulla")));
// Each sizeof counts the terminator, so both marks give 16, i.e. 15 characters plus a blank. With
// kLunghezzaNotaArgomento 82, "Ripetuta DIVERSA" reaches exactly 16+16+82 = 114.
static_assert(kMarcaEBlank + int(sizeof(kPrefissoSequenza)) - 1 + kLunghezzaNotaArgomento <= 114 &&
                  kMarcaEBlank + int(sizeof(kPrefissoUguale)) - 1 + kLunghezzaNotaArgomento <= 114 &&
                  kMarcaEBlank + int(sizeof(kPrefissoDiversa)) - 1 + kLunghezzaNotaArgomento <= 114,
              "a vote row keeps the whole of the longest note");

QString PrefissoNota(const QString& tipo, bool xUguale)
{
    if (tipo == u"M") return QString::fromLatin1(kPrefissoSequenza);
    if (tipo == u"C") return QString::fromLatin1(xUguale ? kPrefissoUguale : kPrefissoDiversa);
    return {};
}

}  // namespace

// The fields are set one by one; a field that fails is reported and the row is still stored.
void SalvaVotazione(Recordset& rsVoti, bool xUguale, GenereVoto esito)
{
    const QString tipo = cTipoVoto.left(1);
    const bool appello = tipo == u"A";
    const bool verifica = tipo == u"V" || tipo == u"W";
    const bool immEsec = SogliaImmEsec();

    bool iniziata = false;
    bool salvato = false;
    QVariant codice;

    auto campo = [&rsVoti](const char* nome, const QVariant& v) {
        try {
            rsVoti.SetField(QString::fromLatin1(nome), v);
        } catch (const Errore& e) {
            MostraErrore(e);
        }
    };

    // A row is written only through an updatable table-type record set whose AddNew actually put
    // it in add mode; otherwise nothing is stored and lCodVoto is left as it was.
    if (ApreTabella(rsVoti, 4) && rsVoti.Type() == TipoRecordset::Tabella && rsVoti.Updatable() &&
        IniziaRiga(rsVoti, 4) && rsVoti.EditMode() == dbEditAdd) {
        iniziata = true;

        // A start time before 1990 or an invalid one is taken as unset and replaced by the current
        // time.
        if (!dInizioVoto.isValid() || dInizioVoto.date().year() < 1990) dInizioVoto = Clock().Adesso();
        campo("dDataOraIniVT", dInizioVoto);
        campo("cVotantiVT", cTastiRicevuti.Testo());
        campo("dDataOraFinVT", dFineVoto);
        // The first letter of the kind, or "-" when cTipoVoto is empty.
        campo("cPaleseVT", (cTipoVoto + u'-').left(1));

        // Counts and texts by kind group.
        if (appello) {
            campo("iPresentiVT", 0);
            campo("iQuorumVT", 0);
            campo("iDeliberaVT", iDelibera);
            campo("iCodLeggeVT", 0);
            campo("iFavorevoliVT", 0);
            campo("iContrariVT", 0);
            campo("iAstenutiVT", 0);
            campo("cArgomentoVT", PadTaglia(QStringLiteral("Appello"), 30));
            campo("cDettaglioVT", PadTaglia(QStringLiteral("Autocertificazione Presenza"), 30));
            campo("cExtraDetVT", DescriveTipoAtto(30, true));
            campo("cNotaVotoVT", NotaSecondoEsito(QString(120, u' '), 120, esito));
        } else {
            campo("iPresentiVT", iPresenti);
            // With the immediate-executability threshold, iQuorum[4] is stored and the item number
            // is stored negated; iCodLeggeVT always keeps it positive.
            campo("iQuorumVT", (!verifica && immEsec) ? iQuorum[4] : iQuorum[3]);
            campo("iDeliberaVT", (!verifica && immEsec) ? -iDelibera : iDelibera);
            campo("iCodLeggeVT", iDelibera);
            campo("iFavorevoliVT", iFavorevoli);
            campo("iContrariVT", iContrari);
            campo("iAstenutiVT", iAstenuti);
            campo("cArgomentoVT", TestoArgomentoVoto());
            if (verifica) {
                campo("cDettaglioVT", PadTaglia(QStringLiteral("Verifica Numero Legale"), 30));
                campo("cExtraDetVT", DescriveTipoAtto(30, true));
                // 118 blanks plus the first requester's two digits make the 120-character note.
                campo("cNotaVotoVT", NotaSecondoEsito(QString(118, u' ') + Richiedente(1), 118, esito));
            } else {
                // The pending item is cut or padded to 60 and split across the two 30-character
                // fields.
                const QString pendente = PadTaglia(TrimSpazi(cArgomentoPendente), 60);
                campo("cDettaglioVT", pendente.left(30));
                campo("cExtraDetVT", pendente.mid(30, 30));
                const QString prefisso = PrefissoNota(tipo, xUguale);
                const QString richiedenti = (tipo == u"I" || tipo == u"J")
                                                ? Richiedente(1) + Richiedente(2) + Richiedente(3)
                                                : QString(6, u' ');
                // The prefix and note are padded or cut to 114, then the six requester characters
                // make 120; NotaSecondoEsito gets the 114-character text width.
                campo("cNotaVotoVT",
                      NotaSecondoEsito(PadTaglia(PadTaglia(prefisso + cNotaArgomento, 114) + richiedenti, 120), 114,
                                       esito));
            }
        }
        campo("cVotiVT", tipo == u"H" ? VotiSegreti(cTastiRicevuti.Testo(), cVoti.Testo()) : cVoti.Testo());
        StringaPosti ospiti(QChar(0));
        ospiti.Imposta(cOspitiPresenti);
        campo("cPresentiVT", ospiti.Testo());

        // Officers and tellers.
        QString presidente = kVuoto30, sindaco = kVuoto30, segretario = kVuoto30, segretario2 = kVuoto30;
        std::array<QString, 3> scrutatori = {kVuoto30, kVuoto30, kVuoto30};
        int nScrutatori = 0;
        // Seats start at 1. A later seat of kind S or P overwrites an earlier one, and a third
        // regional secretary overwrites the second.
        for (size_t i = 1; i < aPosti.size(); ++i) {
            const Posto& p = aPosti[i];
            const QString nome = PadTaglia(p.cNomeAN, 30);
            if (p.cTipoAN == u"S")
                sindaco = nome;
            else if (p.cTipoAN == u"P")
                presidente = nome;
            else if (p.cTipoAN == u"G" && iTipoAssemblea == 4 && (p.iStato & kPresente)) {
                if (segretario == kVuoto30)
                    segretario = nome;
                else
                    segretario2 = nome;
            }
            // A teller must be present and not declared absent; only the first three in seat order
            // are kept.
            if ((p.iStato & (kPresente | kScrutatore | kAssenteDichiarato)) == (kPresente | kScrutatore) &&
                nScrutatori < 3)
                scrutatori[size_t(nScrutatori++)] = nome;
        }
        // Outside the regional assembly the secretaries come from the guests, and the last guest
        // of each kind wins.
        if (iTipoAssemblea != 4) {
            for (size_t i = 1; i < aOspiti.size(); ++i) {
                const Ospite& o = aOspiti[i];
                if (o.cTipoAN == u"G")
                    segretario = PadTaglia(o.cNomeAN, 30);
                else if (o.cTipoAN == u"V")
                    segretario2 = PadTaglia(o.cNomeAN, 30);
            }
        }
        campo("cPresidenteVT", presidente);
        campo("cSindacoVT", sindaco);
        campo("cSegretarioVT", segretario);
        campo("cSegretario2VT", segretario2);
        campo("cScrutatore1VT", scrutatori[0]);
        campo("cScrutatore2VT", scrutatori[1]);
        campo("cScrutatore3VT", scrutatori[2]);

        // The code is read before Update because some engines assign it when the row is begun;
        // CodiceRiga reads it again if it is still 0 or null.
        try {
            codice = rsVoti.Field(QStringLiteral("lCodiceVT"));
        } catch (const Errore& e) {
            MostraErrore(e);
        }
        try {
            rsVoti.Update();
            salvato = true;
        } catch (const Errore& e) {
            MostraErrore(e);
            // The pending row is cancelled so the record set is not left in add mode; errors from
            // the cancel are ignored.
            try {
                rsVoti.CancelUpdate();
            } catch (const Errore&) {
            }
        }
        if (salvato) codice = CodiceRiga(rsVoti, QStringLiteral("lCodiceVT"), codice);
    }

    if (!salvato) {
        // The code is reset only when a row was begun, so callers read 0 for a vote that was
        // tallied but not stored.
        if (iniziata) lCodVoto = 0;
        SalvataggioFallito(QStringLiteral("Voti"));
        return;
    }
    lCodVoto = codice.toInt();

    // A new vote supersedes the earlier votes of the same kind on the item.
    if (InElenco(tipo, "PHIJRS")) {
        try {
            SegnaVotiSuperati(tipo, iDelibera, lCodVoto);
        } catch (const Errore& e) {
            ScritturaFallita(e);
        }
    }

    // This is reached only after a stored row; the requesters of this vote move to 4..6 and 1..3
    // are cleared for the next vote.
    for (size_t i = 1; i <= 3; ++i) {
        iRichiedenti[i + 3] = iRichiedenti[i];
        iRichiedenti[i] = 0;
    }
}

}  // namespace obx
